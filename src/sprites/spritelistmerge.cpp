#include "sprites/spritelistmerge.h"

#include "sprites/recordalignment.h"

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

class ListMerger {
public:
    ListMerger(const SpriteList& base, const SpriteList& ours, const SpriteList& theirs,
               MergeSide onConflict)
        : base_(base), ours_(ours), theirs_(theirs), onConflict_(onConflict),
          oursAlignment_(alignRecords(base, ours)), theirsAlignment_(alignRecords(base, theirs)) {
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

    static std::size_t gapEnd(const std::vector<Added>& added, std::size_t from, std::size_t gap) {
        while (from < added.size() && added[from].gap == gap)
            ++from;
        return from;
    }

    std::int32_t append(const SpriteList& list, std::size_t i) {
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
            if (t0 < t1)
                unmatched.emplace(recordHash(ours_, j), j);
        }
        for (std::size_t k = t0; k < t1; ++k) {
            const std::size_t j = theirsAdded[k].record;
            auto [first, last] = unmatched.equal_range(recordHash(theirs_, j));
            while (first != last && !sameRecord(ours_, first->second, theirs_, j))
                ++first;
            if (first != last) {
                out_.theirsNumbers[j] = out_.oursNumbers[first->second];
                unmatched.erase(first);
            } else {
                out_.theirsNumbers[j] = append(theirs_, j);
            }
        }
    }

    // Base record g, as the two sides left it.
    void resolve(std::size_t g) {
        const std::int32_t o = oursAlignment_.sideOfBase[g], t = theirsAlignment_.sideOfBase[g];
        if (o == None && t == None)
            return;
        if (o == None)
            resolveDeleted(g, t, theirs_, out_.theirsNumbers, What::DeletedAndChanged);
        else if (t == None)
            resolveDeleted(g, o, ours_, out_.oursNumbers, What::ChangedAndDeleted);
        else if (oursAlignment_.unchanged[g])
            takeBoth(theirs_, static_cast<std::size_t>(t), static_cast<std::size_t>(o));
        else if (theirsAlignment_.unchanged[g])
            takeBoth(ours_, static_cast<std::size_t>(o), static_cast<std::size_t>(t));
        else
            mergeParts(g, static_cast<std::size_t>(o), static_cast<std::size_t>(t));
    }

    // Both sides have the base record, one of them as it was: the other side's record.
    void takeBoth(const SpriteList& list, std::size_t i, std::size_t other) {
        const std::int32_t number = append(list, i);
        const bool fromOurs = &list == &ours_;
        out_.oursNumbers[fromOurs ? i : other] = number;
        out_.theirsNumbers[fromOurs ? other : i] = number;
    }

    // One side deleted base record g; the other has it as record `kept` of `list`.
    void resolveDeleted(std::size_t g, std::int32_t kept, const SpriteList& list,
                        std::vector<std::int32_t>& numbers, What what) {
        const auto j = static_cast<std::size_t>(kept);
        const RecordAlignment& keeping = &list == &ours_ ? oursAlignment_ : theirsAlignment_;
        if (keeping.unchanged[g])
            return; // left alone there, deleted here
        const bool keep = (what == What::ChangedAndDeleted) == (onConflict_ == MergeSide::Ours);
        SpriteConflict conflict;
        conflict.what = what;
        conflict.inMerged = keep;
        conflict.number = keep ? out_.merged.size() : g;
        const bool oursChanged = what == What::ChangedAndDeleted;
        conflict.ours = oursChanged ? list[j] : base_[g];
        conflict.oursNodes = oursChanged ? list.nodes(j).size() : base_.nodes(g).size();
        conflict.theirs = oursChanged ? base_[g] : list[j];
        conflict.theirsNodes = oursChanged ? base_.nodes(g).size() : list.nodes(j).size();
        if (keep)
            numbers[j] = append(list, j);
        out_.conflicts.push_back(conflict);
    }

    // Which side one part of a record both sides have comes from.
    const SpriteList* choose(bool oursChanged, bool theirsChanged, bool sidesAgree, What part,
                             std::vector<What>& conflicts) const {
        if (!theirsChanged || sidesAgree)
            return &ours_;
        if (!oursChanged)
            return &theirs_;
        conflicts.push_back(part);
        return onConflict_ == MergeSide::Ours ? &ours_ : &theirs_;
    }

    void mergeParts(std::size_t g, std::size_t o, std::size_t t) {
        const SpriteRecord &b = base_[g], &ro = ours_[o], &rt = theirs_[t];
        std::vector<What> conflicts;
        const SpriteList* kind =
            choose(ro.Kind != b.Kind, rt.Kind != b.Kind, ro.Kind == rt.Kind, What::Kind, conflicts);
        const auto moved = [&](const SpriteRecord& r) { return r.X != b.X || r.Y != b.Y; };
        const SpriteList* start =
            choose(moved(ro), moved(rt), ro.X == rt.X && ro.Y == rt.Y, What::Start, conflicts);
        const SpriteList* path =
            choose(!samePath(base_, g, ours_, o), !samePath(base_, g, theirs_, t),
                   samePath(ours_, o, theirs_, t), What::Path, conflicts);
        const auto index = [&](const SpriteList* list) { return list == &ours_ ? o : t; };
        const SpriteRecord& pathRecord = (*path)[index(path)];
        SpriteRecord record{(*kind)[index(kind)].Kind, (*start)[index(start)].X,
                            (*start)[index(start)].Y, pathRecord.hasNodeStorage,
                            pathRecord.nodeLowerBound};
        const auto number = static_cast<std::int32_t>(out_.merged.size());
        out_.merged.append(record, path->nodes(index(path)));
        out_.oursNumbers[o] = number;
        out_.theirsNumbers[t] = number;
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
    return ListMerger(base, ours, theirs, onConflict).run();
}

} // namespace qx
