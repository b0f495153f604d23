/*
 * Keeps the records and one shared, gapless node buffer in step: an operation that changes a
 * path's length also shifts the offsets of the records behind it. Edits that disturb the existing
 * layout either log a replayable change or drop the log, and both renew the layout stamp.
 * changesSince hands the logged changes to a follower that remembers an earlier stamp.
 */
#include "document/spritelist.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <utility>

namespace qx {

std::uint64_t SpriteList::freshStamp() {
    // Atomic, so that lists made on different threads still get different stamps; relaxed order is
    // enough, since only uniqueness matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// The stamp and the log are left to their default initializers, so the copy starts with a fresh
// stamp and no changes to replay.
SpriteList::SpriteList(const SpriteList& other) : entries_(other.entries_), nodes_(other.nodes_) {}

SpriteList::SpriteList(SpriteList&& other) noexcept
    : entries_(std::move(other.entries_)), nodes_(std::move(other.nodes_)) {
    other.entries_.clear();
    other.nodes_.clear();
    // The source has lost its records, so its old stamp must not match any more.
    other.restamp();
}

SpriteList& SpriteList::operator=(const SpriteList& other) {
    if (this != &other) {
        entries_ = other.entries_;
        nodes_ = other.nodes_;
        restamp();
    }
    return *this;
}

SpriteList& SpriteList::operator=(SpriteList&& other) noexcept {
    // Assigning a list to itself keeps its records, stamp and log; without the test the clears
    // below would empty it.
    if (this != &other) {
        entries_ = std::move(other.entries_);
        nodes_ = std::move(other.nodes_);
        other.entries_.clear();
        other.nodes_.clear();
        restamp();
        other.restamp();
    }
    return *this;
}

void SpriteList::append(const SpriteRecord& record, std::span<const PathNode> path) {
    if (holds(path)) {
        // Growing the buffer could move the path before it is copied.
        const std::vector<PathNode> copy(path.begin(), path.end());
        // The copy lies outside the buffer, so this second call goes straight to the appending.
        append(record, copy);
        return;
    }
    const auto added = appendWithNodes(record, path.size());
    std::copy(path.begin(), path.end(), added.begin());
}

void SpriteList::appendNode(std::size_t i, PathNode node) {
    Entry& entry = entries_.at(i);
    nodes_.insert(nodes_.begin() + entry.nodeOffset + entry.nodeCount, node);
    ++entry.nodeCount;
    // Nodes added to the last record move nothing. For an earlier record the later paths shift,
    // and as LayoutChange has no kind for an added node, the log is dropped.
    if (i + 1 < entries_.size())
        restamp();
    moveLaterPaths(i + 1, 1);
}

void SpriteList::insert(std::size_t i, const SpriteRecord& record, std::span<const PathNode> path) {
    if (i > entries_.size())
        throw std::out_of_range("SpriteList::insert");
    if (holds(path)) {
        const std::vector<PathNode> copy(path.begin(), path.end());
        insert(i, record, copy);
        return;
    }
    // The new path starts where record i's did. With paths of 3 and 2 nodes, inserting 4 nodes at
    // record 1 puts them at offset 3, and the old record 1 moves on to offset 7.
    const std::uint32_t offset =
        i < entries_.size() ? entries_[i].nodeOffset : static_cast<std::uint32_t>(nodes_.size());
    nodes_.insert(nodes_.begin() + offset, path.begin(), path.end());
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(i),
                    Entry{record, offset, static_cast<std::uint32_t>(path.size())});
    moveLaterPaths(i + 1, static_cast<std::int64_t>(path.size()));
    // False when the record went in at the end, which is an append and leaves the stamp alone.
    if (i + 1 < entries_.size())
        logChange({LayoutChange::Kind::Inserted, static_cast<std::uint32_t>(i)});
}

void SpriteList::removeLastNode(std::size_t i) {
    Entry& entry = entries_.at(i);
    if (entry.nodeCount == 0)
        throw std::out_of_range("SpriteList::removeLastNode");
    nodes_.erase(nodes_.begin() + entry.nodeOffset + entry.nodeCount - 1);
    --entry.nodeCount;
    moveLaterPaths(i + 1, -1);
    // nodeCount is already lowered, so one is added to give the count from before.
    logChange({LayoutChange::Kind::LastNodeRemoved, static_cast<std::uint32_t>(i), 0,
               entry.nodeCount + 1});
}

void SpriteList::setNode(std::size_t i, std::size_t k, PathNode node) {
    const Entry& entry = entries_.at(i);
    if (k >= entry.nodeCount)
        throw std::out_of_range("SpriteList::setNode");
    nodes_[entry.nodeOffset + k] = node;
    logChange({LayoutChange::Kind::NodeMoved, static_cast<std::uint32_t>(i),
               static_cast<std::uint32_t>(k)});
}

void SpriteList::remove(std::size_t i) {
    // A copy, not a reference: the erase below overwrites the entry, and its node count is still
    // needed afterwards.
    const Entry removed = entries_.at(i);
    const auto first = nodes_.begin() + removed.nodeOffset;
    nodes_.erase(first, first + removed.nodeCount);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    // Starts at i, not i + 1, because the erase has moved the next record into place i.
    moveLaterPaths(i, -static_cast<std::int64_t>(removed.nodeCount));
    logChange({LayoutChange::Kind::Removed, static_cast<std::uint32_t>(i)});
}

void SpriteList::swap(std::size_t a, std::size_t b) {
    (void)entries_.at(a);
    (void)entries_.at(b);
    if (a == b)
        return;
    logChange({LayoutChange::Kind::Swapped, static_cast<std::uint32_t>(a),
               static_cast<std::uint32_t>(b)});
    const auto [low, high] = std::minmax(a, b);
    Entry& first = entries_[low];
    Entry& second = entries_[high];
    // The paths lie as [first][between][second]; two rotations make that
    // [second][between][first], and the records from low to high get their new offsets.
    const std::uint32_t start = first.nodeOffset;
    const auto begin = nodes_.begin() + start;
    const auto end = nodes_.begin() + second.nodeOffset + second.nodeCount;
    const std::uint32_t between = second.nodeOffset - start - first.nodeCount;
    // With paths of 2, 3 and 1 nodes, AAMMMB becomes MMMBAA here, and the next rotation, which
    // leaves the last two nodes alone, makes it BMMMAA.
    std::rotate(begin, begin + first.nodeCount, end);
    std::rotate(begin, begin + between, end - first.nodeCount);
    std::swap(first, second);
    std::uint32_t offset = start;
    // Records outside low to high keep their offsets, since the swapped stretch is as long as
    // before.
    for (std::size_t j = low; j <= high; ++j) {
        entries_[j].nodeOffset = offset;
        offset += entries_[j].nodeCount;
    }
}

void SpriteList::clear() {
    entries_.clear();
    nodes_.clear();
    restamp();
}

void SpriteList::resize(std::size_t count) {
    if (count < entries_.size()) {
        // Dropping a few records from the end is recorded as their removals, last first.
        const std::size_t dropped = entries_.size() - count;
        // The first dropped record's offset is where the kept paths end; it has to be read before
        // the entries are cut.
        nodes_.resize(entries_[count].nodeOffset);
        entries_.resize(count);
        // More removals than the log holds could not be replayed in full anyway.
        if (dropped > ChangeLogSize) {
            restamp();
            return;
        }
        // Going from 10 records to 7 logs the removal of 9, 8 and 7, so that each number is valid
        // when a follower replays it.
        for (std::size_t i = count + dropped; i-- > count;)
            logChange({LayoutChange::Kind::Removed, static_cast<std::uint32_t>(i)});
        return;
    }
    // The new records have empty paths at the end of the buffer; as with an append, the stamp
    // stays. An unchanged count also ends here and does nothing.
    entries_.resize(count, Entry{SpriteRecord{}, static_cast<std::uint32_t>(nodes_.size()), 0});
}

void SpriteList::reserve(std::size_t records, std::size_t nodes) {
    entries_.reserve(records);
    nodes_.reserve(nodes);
}

std::optional<std::span<const SpriteList::LayoutChange>>
SpriteList::changesSince(std::uint64_t stamp) const {
    const std::span<const LayoutChange> all(changes_);
    if (stamp == layoutStamp_)
        return all.subspan(all.size());
    // Each change's stampBefore is the stamp the change before it left, so everything from the
    // match on leads to the present layout.
    const auto from = std::find_if(
        all.begin(), all.end(), [stamp](const LayoutChange& c) { return c.stampBefore == stamp; });
    if (from == all.end())
        return std::nullopt;
    return all.subspan(static_cast<std::size_t>(from - all.begin()));
}

void SpriteList::logChange(LayoutChange change) {
    if (changes_.size() == ChangeLogSize)
        changes_.erase(changes_.begin());
    // Taken before the stamp is renewed, or the chain that changesSince follows would break.
    change.stampBefore = layoutStamp_;
    changes_.push_back(change);
    layoutStamp_ = freshStamp();
}

bool SpriteList::holds(std::span<const PathNode> path) const {
    // std::less orders pointers into different arrays consistently, which the built-in < does not
    // promise.
    const std::less<const PathNode*> before;
    return !path.empty() && !before(path.data(), nodes_.data()) &&
           before(path.data(), nodes_.data() + nodes_.size());
}

void SpriteList::moveLaterPaths(std::size_t from, std::int64_t change) {
    // The sum is made in 64 signed bits, so a negative change moves the offsets down.
    for (std::size_t j = from; j < entries_.size(); ++j)
        entries_[j].nodeOffset = static_cast<std::uint32_t>(entries_[j].nodeOffset + change);
}

} // namespace qx
