/*
 * Merges two edited versions of a record list against the base list both are compared with. Each
 * side is aligned with the base, and one walk over the base builds the result: first the records
 * added before base record g, OURS's ahead of THEIRS's, then record g as the two sides left it.
 * Where both sides changed a part differently, or one changed a record the other deleted, the
 * onConflict side wins and a conflict is noted. Along the way the sides' records are given their
 * numbers in the merged list.
 */
#include "document/spritelistmerge.h"

#include "document/recordalignment.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace qx {

namespace {

using What = SpriteConflict::What;
constexpr std::int32_t None = RecordAlignment::None;

// A side's added records, each with the gap it stands in: gap g lies before base record g
// (gap base.size() after the last).
struct Added {
    std::size_t gap;
    std::size_t record;
};

// The gap is the one after the last matched record seen. For baseOfSide {0, None, 2, None}, record
// 1 is added in gap 1 and record 3 in gap 3. The walk in run counts on the gaps ascending, so
// matched base numbers have to ascend as well.
std::vector<Added> addedRecords(const RecordAlignment& alignment) {
    std::vector<Added> added;
    std::size_t gap = 0;
    for (std::size_t j = 0; j < alignment.baseOfSide.size(); ++j) {
        const std::int32_t from = alignment.baseOfSide[j];
        if (from == None)
            added.push_back({gap, j});
        else
            gap = static_cast<std::size_t>(from) + 1;
    }
    return added;
}

// Keeps references to the three lists, which must outlive it, and serves for a single run, since
// run moves the result out.
class ListMerger {
public:
    ListMerger(const SpriteList& base, const SpriteList& ours, const SpriteList& theirs,
               MergeSide onConflict)
        : base_(base), ours_(ours), theirs_(theirs), onConflict_(onConflict),
          oursAlignment_(alignRecords(base, ours)), theirsAlignment_(alignRecords(base, theirs)) {
        // A record keeps None when it does not get into the merged list, as when the other side's
        // deletion wins.
        out_.oursNumbers.assign(ours.size(), None);
        out_.theirsNumbers.assign(theirs.size(), None);
        // Room for the larger side, so that the merged list grows without moving.
        out_.merged.reserve(std::max(ours.size(), theirs.size()),
                            std::max(nodeCount(ours), nodeCount(theirs)));
    }

    SpriteListMerge run() {
        const std::vector<Added> oursAdded = addedRecords(oursAlignment_);
        const std::vector<Added> theirsAdded = addedRecords(theirsAlignment_);
        std::size_t o = 0, t = 0;
        // One round more than there are base records, for what was added after the last one; with
        // an empty base that round does the whole merge.
        for (std::size_t gap = 0; gap <= base_.size(); ++gap) {
            const std::size_t oEnd = gapEnd(oursAdded, o, gap), tEnd = gapEnd(theirsAdded, t, gap);
            if (o < oEnd || t < tEnd)
                takeAdded(oursAdded, o, oEnd, theirsAdded, t, tEnd);
            o = oEnd;
            t = tEnd;
            if (gap < base_.size())
                resolve(gap);
        }
        return std::move(out_);
    }

private:
    static std::size_t nodeCount(const SpriteList& list) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
            count += list.nodes(i).size();
        return count;
    }

    // Returns the end of the run of records in this gap, or `from` itself when there is none.
    // `from` must be where the previous gap ended.
    static std::size_t gapEnd(const std::vector<Added>& added, std::size_t from, std::size_t gap) {
        while (from < added.size() && added[from].gap == gap)
            ++from;
        return from;
    }

    std::int32_t append(const SpriteList& list, std::size_t i) {
        // The size before the append is the number the new record gets.
        const auto number = static_cast<std::int32_t>(out_.merged.size());
        out_.merged.append(list[i], list.nodes(i));
        return number;
    }

    // OURS's records added in one gap, then those of THEIRS that OURS did not add too.
    void takeAdded(const std::vector<Added>& oursAdded, std::size_t o0, std::size_t o1,
                   const std::vector<Added>& theirsAdded, std::size_t t0, std::size_t t1) {
        std::unordered_multimap<std::uint64_t, std::size_t> unmatched; // OURS's, by hash
        for (std::size_t k = o0; k < o1; ++k) {
            const std::size_t j = oursAdded[k].record;
            out_.oursNumbers[j] = append(ours_, j);
            // Hashes are needed only when THEIRS added something in this gap too.
            if (t0 < t1)
                unmatched.emplace(recordHash(ours_, j), j);
        }
        for (std::size_t k = t0; k < t1; ++k) {
            const std::size_t j = theirsAdded[k].record;
            auto [first, last] = unmatched.equal_range(recordHash(theirs_, j));
            // Equal hashes do not prove equal records, so each candidate is compared in full.
            while (first != last && !sameRecord(ours_, first->second, theirs_, j))
                ++first;
            if (first != last) {
                out_.theirsNumbers[j] = out_.oursNumbers[first->second];
                // Each of OURS's records pairs off once: if OURS added a record once and THEIRS
                // added it twice, the second one is appended and the merged list holds two.
                unmatched.erase(first);
            } else {
                out_.theirsNumbers[j] = append(theirs_, j);
            }
        }
    }

    // Base record g, as the two sides left it.
    void resolve(std::size_t g) {
        const std::int32_t o = oursAlignment_.sideOfBase[g], t = theirsAlignment_.sideOfBase[g];
        // Deleted on both sides: they agree, so nothing is kept and no conflict arises.
        if (o == None && t == None)
            return;
        if (o == None)
            resolveDeleted(g, MergeSide::Theirs, static_cast<std::size_t>(t));
        else if (t == None)
            resolveDeleted(g, MergeSide::Ours, static_cast<std::size_t>(o));
        else if (oursAlignment_.unchanged[g])
            takeRecord(MergeSide::Theirs, static_cast<std::size_t>(o), static_cast<std::size_t>(t));
        else if (theirsAlignment_.unchanged[g])
            takeRecord(MergeSide::Ours, static_cast<std::size_t>(o), static_cast<std::size_t>(t));
        else
            mergeParts(g, static_cast<std::size_t>(o), static_cast<std::size_t>(t));
    }

    const SpriteList& list(MergeSide side) const {
        return side == MergeSide::Ours ? ours_ : theirs_;
    }

    // Both sides have the base record, as OURS's record o and THEIRS's record t: takes
    // `side`'s.
    void takeRecord(MergeSide side, std::size_t o, std::size_t t) {
        const std::int32_t number = append(list(side), side == MergeSide::Ours ? o : t);
        out_.oursNumbers[o] = number;
        out_.theirsNumbers[t] = number;
    }

    // Base record g is deleted on one side and record j on `kept`.
    void resolveDeleted(std::size_t g, MergeSide kept, std::size_t j) {
        const bool oursKept = kept == MergeSide::Ours;
        if ((oursKept ? oursAlignment_ : theirsAlignment_).unchanged[g])
            return; // left alone there, deleted here
        const SpriteList& keeping = list(kept);
        // The changed record survives only if the side that kept it is also the one conflicts go
        // to; otherwise the deletion wins.
        const bool keep = kept == onConflict_;
        SpriteConflict conflict;
        conflict.what = oursKept ? What::ChangedAndDeleted : What::DeletedAndChanged;
        conflict.inMerged = keep;
        // For a kept record this is its number in the merged list, so it must be read before the
        // append below; for a dropped one it is the base number.
        conflict.number = keep ? out_.merged.size() : g;
        // The side that deleted the record has nothing to show, so the base record and its node
        // count stand in for it.
        conflict.ours = oursKept ? keeping[j] : base_[g];
        conflict.oursNodes = oursKept ? keeping.nodes(j).size() : base_.nodes(g).size();
        conflict.theirs = oursKept ? base_[g] : keeping[j];
        conflict.theirsNodes = oursKept ? base_.nodes(g).size() : keeping.nodes(j).size();
        if (keep)
            (oursKept ? out_.oursNumbers : out_.theirsNumbers)[j] = append(keeping, j);
        out_.conflicts.push_back(conflict);
    }

    // Which side one part of a record both sides have comes from.
    MergeSide choose(bool oursChanged, bool theirsChanged, bool sidesAgree, What part,
                     std::vector<What>& conflicts) const {
        // Also covers a part neither side changed, and one both changed alike; neither is a
        // conflict.
        if (!theirsChanged || sidesAgree)
            return MergeSide::Ours;
        if (!oursChanged)
            return MergeSide::Theirs;
        conflicts.push_back(part);
        return onConflict_;
    }

    // Kind, start and path are chosen separately: if OURS changed only the kind and THEIRS only
    // the start, the merged record has both changes and there is no conflict.
    void mergeParts(std::size_t g, std::size_t o, std::size_t t) {
        const SpriteRecord &b = base_[g], &ro = ours_[o], &rt = theirs_[t];
        std::vector<What> conflicts;
        const MergeSide kind =
            choose(ro.Kind != b.Kind, rt.Kind != b.Kind, ro.Kind == rt.Kind, What::Kind, conflicts);
        // X and Y count as one part: OURS changing only X and THEIRS only Y is a conflict, not a
        // mix of the two.
        const auto moved = [&](const SpriteRecord& r) { return r.X != b.X || r.Y != b.Y; };
        const MergeSide start =
            choose(moved(ro), moved(rt), ro.X == rt.X && ro.Y == rt.Y, What::Start, conflicts);
        const MergeSide path =
            choose(!samePath(base_, g, ours_, o), !samePath(base_, g, theirs_, t),
                   samePath(ours_, o, theirs_, t), What::Path, conflicts);
        const auto from = [&](MergeSide side) -> const SpriteRecord& {
            return side == MergeSide::Ours ? ro : rt;
        };
        // The two node storage fields come from the side whose path is taken, so that they stay
        // with its nodes.
        const SpriteRecord record{from(kind).Kind, from(start).X, from(start).Y,
                                  from(path).hasNodeStorage, from(path).nodeLowerBound};
        const auto number = static_cast<std::int32_t>(out_.merged.size());
        out_.merged.append(record, list(path).nodes(path == MergeSide::Ours ? o : t));
        out_.oursNumbers[o] = number;
        out_.theirsNumbers[t] = number;
        // One record can yield up to three conflicts, all with the same number and each showing
        // both sides' whole records. They wait until here because the number is known only now.
        for (What part : conflicts)
            out_.conflicts.push_back({part, static_cast<std::size_t>(number), true, ro, rt,
                                      ours_.nodes(o).size(), theirs_.nodes(t).size()});
    }

    const SpriteList& base_;
    const SpriteList& ours_;
    const SpriteList& theirs_;
    MergeSide onConflict_;
    RecordAlignment oursAlignment_, theirsAlignment_;
    SpriteListMerge out_;
};

} // namespace

SpriteListMerge mergeSpriteLists(const SpriteList& base, const SpriteList& ours,
                                 const SpriteList& theirs, MergeSide onConflict) {
    // The merger lives only for this call, so the references it holds stay valid throughout.
    return ListMerger(base, ours, theirs, onConflict).run();
}

} // namespace qx
