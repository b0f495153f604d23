#pragma once

#include "document/mergeside.h"
#include "document/spritelist.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qx {

// A record both sides changed in ways that do not go together.
struct SpriteConflict {
    enum class What : std::uint8_t {
        Kind,              // both changed the kind, each differently
        Start,             // both moved the start, each differently
        Path,              // both changed the path, each differently
        ChangedAndDeleted, // OURS changed the record, THEIRS deleted it
        DeletedAndChanged, // OURS deleted the record, THEIRS changed it
    };
    What what = What::Kind;
    // The record's number in the merged list, or, when the merge left it out, in BASE.
    std::size_t number = 0;
    bool inMerged = true;
    // The record as each side has it; a side that deleted it has the base record here.
    SpriteRecord ours, theirs;
    std::size_t oursNodes = 0, theirsNodes = 0;

    friend bool operator==(const SpriteConflict&, const SpriteConflict&) = default;
};

struct SpriteListMerge {
    SpriteList merged;
    std::vector<SpriteConflict> conflicts;
    // For each record of OURS and of THEIRS, its number in the merged list, or -1 when
    // the merge left it out.
    std::vector<std::int32_t> oursNumbers, theirsNumbers;
};

// Merges two changed copies of a sprite list (templates or active sprites) with their
// common base, record by record as matched by alignRecords:
//  - a record one side left alone takes what the other side did to it (changed, kept or
//    deleted), so a record deleted on one side and left alone on the other is deleted;
//  - a record both sides changed is merged part by part (kind, start, path): a part
//    changed on one side takes that side, the same change on both is taken once, two
//    different changes of a part are a conflict;
//  - a record changed on one side and deleted on the other is a conflict;
//  - records added on either side are all kept, in place, OURS's before THEIRS's; a
//    record both sides added at the same place is kept once.
// A conflict takes `onConflict`'s version of the part or the record.
SpriteListMerge mergeSpriteLists(const SpriteList& base, const SpriteList& ours,
                                 const SpriteList& theirs, MergeSide onConflict);

} // namespace qx
