/*
 * Turns changes of a sprite template list into the rectangles to draw again, by keeping a snapshot
 * of each template's last drawing in seen_ and the list's layout stamp in stamp_. follow works in
 * a fixed order: replay applies the remembered layout changes so that indices in seen_ and in the
 * list agree, catchUp then compares record by record, and records past the end of seen_ are taken
 * as new. If any step of the replay fails, rebuild takes the whole snapshot afresh and the damage
 * gathered so far is dropped.
 */
#include "view/templatedamage.h"

#include "render/blockrenderer.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int Block = BlockRenderer::BlockSize;

// The cells at both ends of a path segment, which hold the line between their centres.
QRect segmentCells(QPoint from, QPoint to) {
    // QRect's | gives the bounding rectangle, so a slanting segment covers the cells between its
    // ends too: from cell (0, 0) to cell (2, 1) it spans three cells by two.
    return QRect(from, QSize(Block, Block)) | QRect(to, QSize(Block, Block));
}

QPoint placeOf(const qx::PathNode& node) {
    return {node.X, node.Y};
}

} // namespace

TemplateDamage::Seen TemplateDamage::seenOf(const qx::SpriteList& templates, std::size_t t) {
    const qx::SpriteRecord& record = templates[t];
    const auto path = templates.nodes(t);
    Seen seen;
    seen.kind = record.Kind;
    seen.start = QPoint(record.X, record.Y);
    seen.nodes = static_cast<std::uint32_t>(path.size());
    seen.last = path.empty() ? seen.start : placeOf(path.back());
    // With three nodes the last segment runs from node 1 to node 2; with one node it runs from the
    // start to node 0; with none both ends are the start.
    seen.beforeLast = path.size() < 2 ? seen.start : placeOf(path[path.size() - 2]);
    seen.bounds = BlockRenderer::spriteBounds(QPoint(0, 0), record, path);
    return seen;
}

void TemplateDamage::clear() {
    seen_.clear();
    stamp_.reset();
}

void TemplateDamage::rebuild(const qx::SpriteList& templates) {
    seen_.clear();
    seen_.reserve(templates.size());
    for (std::size_t t = 0; t < templates.size(); ++t)
        seen_.push_back(seenOf(templates, t));
    stamp_ = templates.layoutStamp();
}

std::optional<std::vector<QRect>> TemplateDamage::follow(const qx::SpriteList& templates) {
    std::vector<QRect> damage;
    bool followed = stamp_.has_value();
    // Equal stamps leave nothing to replay, but the steps below still run, since a record's own
    // fields may have changed.
    if (followed && *stamp_ != templates.layoutStamp()) {
        const auto changes = templates.changesSince(*stamp_);
        followed = changes.has_value();
        for (std::size_t i = 0; followed && i < changes->size(); ++i)
            followed = replay((*changes)[i], damage);
    }
    // A snapshot longer than the list cannot belong to it, and catchUp would read past the list's
    // end. A shorter one is normal: the rest was appended.
    followed = followed && seen_.size() <= templates.size();
    if (!followed) {
        rebuild(templates);
        return std::nullopt;
    }
    for (std::size_t t = 0; t < seen_.size(); ++t)
        catchUp(templates, t, damage);
    // Records appended since: drawn where they draw.
    for (std::size_t t = seen_.size(); t < templates.size(); ++t) {
        // The loop took its first t from seen_.size() once, so each push lands at index t.
        seen_.push_back(seenOf(templates, t));
        damage.push_back(seen_.back().bounds);
    }
    stamp_ = templates.layoutStamp();
    return damage;
}

// A change numbers records as the list had them then: records past seen_ were appended
// after the last call, and nothing of them was drawn yet.
bool TemplateDamage::replay(const qx::SpriteList::LayoutChange& change,
                            std::vector<QRect>& damage) {
    using Kind = qx::SpriteList::LayoutChange::Kind;
    const std::size_t a = change.a;
    switch (change.kind) {
    case Kind::Removed:
        if (a < seen_.size()) {
            // The bounds are saved before the erase. Erasing shifts the later entries down, which
            // the indices of the following changes count on.
            damage.push_back(seen_[a].bounds);
            seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(a));
        }
        return true;
    case Kind::Inserted:
        // The end itself counts: with 3 entries, an insertion at 3 gets a placeholder, while one
        // at 5 lies among the appended records and is read with them. The placeholder has empty
        // bounds until catchUp fills it in.
        if (a <= seen_.size())
            seen_.insert(seen_.begin() + static_cast<std::ptrdiff_t>(a),
                         Seen{.pending = Pending::Inserted});
        return true;
    case Kind::Swapped: {
        const std::size_t b = change.b;
        if (a >= seen_.size() && b >= seen_.size())
            return true;
        if (a >= seen_.size() || b >= seen_.size())
            return false; // a record drawn changed places with one not yet drawn
        // Their order of drawing changes where they overlap.
        damage.push_back(seen_[a].bounds);
        damage.push_back(seen_[b].bounds);
        // The whole entries change places, pending marks included, so that each mark stays with
        // its record.
        std::swap(seen_[a], seen_[b]);
        return true;
    }
    case Kind::LastNodeRemoved:
        if (a >= seen_.size())
            return true;
        // The stored last segment is the removed one only if the snapshot still matches the path's
        // end. Seen with 4 nodes and cut from 4, the segment is enough; after a second removal, or
        // with a fifth node appended unseen, the entry's whole bounds are taken instead.
        if (Seen& seen = seen_[a]; seen.pending == Pending::No && seen.nodes == change.nodesBefore)
            damage.push_back(segmentCells(seen.beforeLast, seen.last));
        else
            damage.push_back(seen.bounds);
        // An inserted record keeps its mark, because catchUp must still report where it draws.
        if (seen_[a].pending != Pending::Inserted)
            seen_[a].pending = Pending::NodeRemoved;
        return true;
    }
    return false;
}

// Record t as the list holds it now, against what was seen of it.
void TemplateDamage::catchUp(const qx::SpriteList& templates, std::size_t t,
                             std::vector<QRect>& damage) {
    Seen& seen = seen_[t];
    const qx::SpriteRecord& record = templates[t];
    const auto path = templates.nodes(t);
    if (seen.pending != Pending::No) {
        // Read before the assignment below, which resets pending to No.
        const bool inserted = seen.pending == Pending::Inserted;
        seen = seenOf(templates, t);
        if (inserted)
            damage.push_back(seen.bounds);
        return;
    }
    if (record.Kind != seen.kind || QPoint(record.X, record.Y) != seen.start ||
        path.size() < seen.nodes) {
        // Old bounds go in before the snapshot is overwritten, new ones after, so both the place
        // left and the place taken are drawn again.
        damage.push_back(seen.bounds);
        seen = seenOf(templates, t);
        damage.push_back(seen.bounds);
        return;
    }
    // Nodes appended to the path: the segments from its old end on.
    for (std::size_t n = seen.nodes; n < path.size(); ++n) {
        // If the path ended at A and gained B and C, this yields the segments A to B and B to C,
        // and leaves B and C as the ends of the last segment for a later removal.
        const QPoint next = placeOf(path[n]);
        damage.push_back(segmentCells(seen.last, next));
        seen.bounds |= QRect(next, QSize(Block, Block));
        seen.beforeLast = seen.last;
        seen.last = next;
    }
    seen.nodes = static_cast<std::uint32_t>(path.size());
}
