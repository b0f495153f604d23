#pragma once

#include "document/spriterecord.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

namespace qx {

// The sprite templates or the active sprites: the records in list order, and the paths of
// all of them in one node buffer. The buffer holds record 0's nodes, then record 1's and
// so on without gaps, so a list costs two allocations to read or copy, and two lists
// holding the same records and paths are equal member for member however they were built.
//
// Operations that take an index check it (std::out_of_range) unless they say otherwise.
class SpriteList {
public:
    // Record numbers and counts are signed 16-bit values in the document and the map
    // file, so the editor's operations let a list grow to this many records and no more.
    static constexpr std::size_t MaxRecords = 32767;
    // Node indexes are signed 16-bit as well, and the map file reader takes no longer path.
    static constexpr std::size_t MaxNodes = 32767;
    SpriteList() = default;
    // A copy or a move gives the lists involved new layout stamps.
    SpriteList(const SpriteList& other);
    SpriteList(SpriteList&& other) noexcept;
    SpriteList& operator=(const SpriteList& other);
    SpriteList& operator=(SpriteList&& other) noexcept;
    ~SpriteList() = default;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    bool full() const { return entries_.size() >= MaxRecords; }

    // Record i, unchecked.
    SpriteRecord& operator[](std::size_t i) { return entries_[i].record; }
    const SpriteRecord& operator[](std::size_t i) const { return entries_[i].record; }
    SpriteRecord& at(std::size_t i) { return entries_.at(i).record; }
    const SpriteRecord& at(std::size_t i) const { return entries_.at(i).record; }

    // The path of record i, unchecked (nodes) and checked (nodesAt); good until the list
    // next changes.
    std::span<const PathNode> nodes(std::size_t i) const {
        return std::span(nodes_).subspan(entries_[i].nodeOffset, entries_[i].nodeCount);
    }
    std::span<const PathNode> nodesAt(std::size_t i) const {
        const Entry& entry = entries_.at(i);
        return std::span(nodes_).subspan(entry.nodeOffset, entry.nodeCount);
    }

    // The paths of all records, one after the other in record order; good until the list
    // next changes.
    std::span<const PathNode> allNodes() const { return nodes_; }

    // Appends a record with a copy of `path`, which may be a path of this list.
    void append(const SpriteRecord& record, std::span<const PathNode> path = {});
    // Appends a record whose path has `nodeCount` nodes at (0, 0) and returns them to be
    // filled in; the span is good until the list next changes. Inline, as the map file
    // reader calls it for every record.
    std::span<PathNode> appendWithNodes(const SpriteRecord& record, std::size_t nodeCount) {
        const std::size_t offset = nodes_.size();
        entries_.push_back(Entry{record, static_cast<std::uint32_t>(offset),
                                 static_cast<std::uint32_t>(nodeCount)});
        nodes_.resize(offset + nodeCount);
        return std::span(nodes_).subspan(offset);
    }
    // Appends a record whose path is the nodes laid out in `stored` as the map file keeps
    // them: X then Y, two little-endian i16 each, four bytes a node (a last part shorter
    // than a node is left out). Each node is written once, straight from the bytes: a
    // path of gigabytes is not first cleared to zero. Inline, as the map file reader
    // calls it for every record.
    void appendStoredPath(const SpriteRecord& record, std::span<const std::uint8_t> stored) {
        const std::size_t count = stored.size() / sizeof(PathNode);
        entries_.push_back(Entry{record, static_cast<std::uint32_t>(nodes_.size()),
                                 static_cast<std::uint32_t>(count)});
        nodes_.insert(nodes_.end(), StoredNodes(stored.data()),
                      StoredNodes(stored.data() + count * sizeof(PathNode)));
    }
    // Inserts a record with a copy of `path` before record i (i may be size()).
    void insert(std::size_t i, const SpriteRecord& record, std::span<const PathNode> path);
    // Appends a node to the end of record i's path.
    void appendNode(std::size_t i, PathNode node);
    // Removes the last node of record i's path, which must have one.
    void removeLastNode(std::size_t i);
    // Puts node k of record i's path at `node`. The path draws elsewhere: a recorded
    // change of the layout.
    void setNode(std::size_t i, std::size_t k, PathNode node);
    // Removes record i and its path.
    void remove(std::size_t i);
    // Swaps records a and b, each keeping its own path.
    void swap(std::size_t a, std::size_t b);

    void clear();
    // Drops the records from `count` on, or appends zero records without nodes up to it.
    void resize(std::size_t count);
    void reserve(std::size_t records, std::size_t nodes);

    // Changes whenever a record or a node already in the list may have moved, gone or been
    // replaced: remove, swap, clear, a shrinking resize, a node added to a record other
    // than the last, a node moved, a copy or a move. Appending records at the end, or nodes to the
    // last record, leaves it as it is. No two lists of the program are ever given the same stamp,
    // so a list whose stamp is as it was holds the same records in the same places as then, each
    // with the same path or that path with nodes appended to the last one. Changes to a record's
    // own fields through operator[] or at() leave it alone: whoever relies on the stamp compares
    // those fields itself.
    std::uint64_t layoutStamp() const { return layoutStamp_; }

    // One change that renewed the layout stamp, kept so that whoever follows the list (the
    // map view's index of where templates draw) can replay a few of them instead of
    // starting over. Appends made before a change are not recorded: a follower that has
    // not seen them finds the records and nodes past what it knows.
    struct LayoutChange {
        enum class Kind : std::uint8_t {
            Removed,         // record `a` removed
            Inserted,        // a record inserted before record `a`, which it now is
            Swapped,         // records `a` and `b` swapped
            LastNodeRemoved, // the last node of record `a`'s path removed
            NodeMoved,       // node `b` of record `a`'s path put elsewhere
        };
        Kind kind;
        std::uint32_t a = 0;
        std::uint32_t b = 0;
        // LastNodeRemoved: the nodes record `a` had before.
        std::uint32_t nodesBefore = 0;
        std::uint64_t stampBefore = 0;

        friend bool operator==(const LayoutChange&, const LayoutChange&) = default;
    };
    // The list remembers its last few changes; a clear, a copy, a move, a shrinking
    // resize of many records or a node added to a record other than the last forget them.
    static constexpr std::size_t ChangeLogSize = 16;
    // The changes, oldest first, that took the list from layout stamp `stamp` to its
    // present one: empty when the stamp is the present one, nothing when the list no
    // longer remembers them all (or never had that stamp).
    std::optional<std::span<const LayoutChange>> changesSince(std::uint64_t stamp) const;

    // Records and paths; the stamps are left out.
    friend bool operator==(const SpriteList& a, const SpriteList& b) {
        return a.entries_ == b.entries_ && a.nodes_ == b.nodes_;
    }

private:
    // Reads the nodes of a stored path one by one from bytes of any alignment; random
    // access, so that the vector makes room for all of them at once.
    class StoredNodes {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = PathNode;
        using difference_type = std::ptrdiff_t;
        using pointer = const PathNode*;
        using reference = PathNode;

        StoredNodes() = default;
        explicit StoredNodes(const std::uint8_t* at) : at_(at) {}
        PathNode operator*() const {
            PathNode node;
            std::memcpy(&node, at_, sizeof node); // the file and the machine are little-endian
            return node;
        }
        PathNode operator[](difference_type n) const { return *(*this + n); }
        StoredNodes& operator++() { return *this += 1; }
        StoredNodes operator++(int) {
            StoredNodes was = *this;
            ++*this;
            return was;
        }
        StoredNodes& operator--() { return *this -= 1; }
        StoredNodes operator--(int) {
            StoredNodes was = *this;
            --*this;
            return was;
        }
        StoredNodes& operator+=(difference_type n) {
            at_ += n * static_cast<difference_type>(sizeof(PathNode));
            return *this;
        }
        StoredNodes& operator-=(difference_type n) { return *this += -n; }
        friend StoredNodes operator+(StoredNodes i, difference_type n) { return i += n; }
        friend StoredNodes operator+(difference_type n, StoredNodes i) { return i += n; }
        friend StoredNodes operator-(StoredNodes i, difference_type n) { return i -= n; }
        friend difference_type operator-(StoredNodes a, StoredNodes b) {
            return (a.at_ - b.at_) / static_cast<difference_type>(sizeof(PathNode));
        }
        friend auto operator<=>(StoredNodes, StoredNodes) = default;

    private:
        const std::uint8_t* at_ = nullptr;
    };

    struct Entry {
        SpriteRecord record;
        std::uint32_t nodeOffset = 0; // where the path starts in nodes_
        std::uint32_t nodeCount = 0;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    bool holds(std::span<const PathNode> path) const;
    void moveLaterPaths(std::size_t from, std::int64_t change);
    // A change that is not recorded: the changes before it can no longer be replayed.
    void restamp() {
        changes_.clear();
        layoutStamp_ = freshStamp();
    }
    void logChange(LayoutChange change);
    static std::uint64_t freshStamp();

    std::vector<Entry> entries_;
    std::vector<PathNode> nodes_;
    std::uint64_t layoutStamp_ = freshStamp();
    std::vector<LayoutChange> changes_; // at most ChangeLogSize, oldest first
};

} // namespace qx
