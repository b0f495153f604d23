#include "view/spriteindex.h"

#include "view/blockrenderer.h"
#include "view/linewalk.h"

#include <QRegion>
#include <algorithm>

namespace {

constexpr int Bucket = SpriteIndex::BucketPixels;
constexpr int Grid = SpriteIndex::GridBuckets;
constexpr QPoint Centre(BlockRenderer::BlockSize / 2, BlockRenderer::BlockSize / 2);
constexpr QRgb PathPixel = BlockRenderer::PathColour | 0xFF000000u;

// The bucket column (row) of map pixel column (row) `pixel`: -1 left of (above) the grid,
// Grid right of (below) it.
int bucketOf(int pixel) {
    if (pixel < 0)
        return -1;
    return std::min(pixel / Bucket, Grid);
}

QPoint pointOf(const qx::PathNode& node) {
    return {node.X, node.Y};
}

// Where a template's picture goes, map pixels, as BlockRenderer::copyPicture places it.
struct Marker {
    BlockRenderer::SpritePicture picture;
    QRect source; // the part of the picture's image copied
    QRect rect;   // where it goes
};

Marker markerOf(const qx::SpriteRecord& t) {
    const BlockRenderer::SpritePicture picture = BlockRenderer::spritePicture(t.Kind);
    const QRect source = picture.rect & picture.image->rect();
    const QPoint at = QPoint(t.X, t.Y) + (source.topLeft() - picture.rect.topLeft());
    return {picture, source, QRect(at, source.size())};
}

// Segment `k` of template t's path, ending at node k; map pixels.
struct Segment {
    QPoint from;
    QPoint to;
};

Segment segmentOf(const qx::SpriteRecord& t, std::span<const qx::PathNode> nodes, std::size_t k) {
    const QPoint from = k == 0 ? QPoint(t.X, t.Y) : pointOf(nodes[k - 1]);
    return {from + Centre, pointOf(nodes[k]) + Centre};
}

QRect boundsOf(const Segment& s) {
    return {QPoint(std::min(s.from.x(), s.to.x()), std::min(s.from.y(), s.to.y())),
            QPoint(std::max(s.from.x(), s.to.x()), std::max(s.from.y(), s.to.y()))};
}

bool isPixelFormat(const QImage& image) {
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

// Draws items into one target, its pixels fetched once.
class ItemPainter {
public:
    ItemPainter(QImage& target, QPoint origin, const qx::SpriteList& templates,
                const std::vector<std::uint32_t>& firstItems)
        : target_(target), bits_(reinterpret_cast<QRgb*>(target.bits())),
          stride_(target.bytesPerLine() / qsizetype{sizeof(QRgb)}), origin_(origin),
          templates_(templates), firstItems_(firstItems) {}

    // Item `item` clipped to `clip`, a rectangle of the target.
    void draw(std::uint32_t item, const QRect& clip) {
        const std::size_t t = templateOf(item);
        const qx::SpriteRecord& record = templates_[t];
        const std::uint32_t local = item - firstItems_[t];
        if (local == 0) {
            drawMarker(markerOf(record), clip);
            return;
        }
        const Segment s = segmentOf(record, templates_.nodes(t), local - 1);
        const LineWalk line(s.from + origin_, s.to + origin_);
        line.walk(line.rangeIn(clip), [this](int x, int y) { bits_[y * stride_ + x] = PathPixel; });
    }

private:
    // Consecutive items mostly belong to one template, so the last one found is tried
    // first.
    std::size_t templateOf(std::uint32_t item) {
        if (item < firstItems_[hint_] || item >= firstItems_[hint_ + 1]) {
            const auto after = std::upper_bound(firstItems_.begin(), firstItems_.end(), item);
            hint_ = static_cast<std::size_t>(after - firstItems_.begin()) - 1;
        }
        return hint_;
    }

    void drawMarker(const Marker& marker, const QRect& clip) {
        const QRect at = marker.rect.translated(origin_);
        const QRect shown = at & clip;
        if (shown.isEmpty())
            return;
        const QRect source(marker.source.topLeft() + (shown.topLeft() - at.topLeft()),
                           shown.size());
        BlockRenderer::copyPicture(target_, shown.topLeft(), *marker.picture.image, source);
    }

    QImage& target_;
    QRgb* bits_;
    qsizetype stride_;
    QPoint origin_;
    const qx::SpriteList& templates_;
    const std::vector<std::uint32_t>& firstItems_;
    std::size_t hint_ = 0;
};

// Every template's picture and every node's segment.
std::size_t itemsOf(const qx::SpriteList& templates) {
    std::size_t items = templates.size();
    for (std::size_t t = 0; t < templates.size(); ++t)
        items += templates.nodes(t).size();
    return items;
}

} // namespace

SpriteIndex::SpriteIndex(std::size_t leastBudget) : leastBudget_(leastBudget) {
    setBudget(0);
}

void SpriteIndex::clear() {
    buckets_.assign(Grid * Grid, {});
    seen_.clear();
    firstItems_.assign(1, 0);
    itemCount_ = 0;
    stamp_ = 0;
    entries_ = 0;
    bucketed_ = true;
    setBudget(0);
}

void SpriteIndex::setBudget(std::size_t items) {
    budget_ = std::max(4 * items, leastBudget_);
}

// Past the budget the buckets are given up at once, before they grow any further.
void SpriteIndex::dropBuckets() {
    bucketed_ = false;
    buckets_.assign(Grid * Grid, {});
    buckets_.shrink_to_fit();
    entries_ = 0;
}

std::uint32_t SpriteIndex::sync(const qx::SpriteList& templates) {
    if (templates.layoutStamp() != stamp_ || !holdsSameRecords(templates)) {
        rebuild(templates);
        return 0;
    }
    const std::uint32_t first = itemCount_;
    // Only the appended items are counted: a count of all would cost a walk over the list
    // at every drawing.
    std::size_t appended = 0;
    if (!seen_.empty())
        appended += templates.nodes(seen_.size() - 1).size() - seen_.back().nodes;
    for (std::size_t t = seen_.size(); t < templates.size(); ++t)
        appended += 1 + templates.nodes(t).size();
    setBudget(itemCount_ + appended);
    if (!seen_.empty()) {
        const std::size_t last = seen_.size() - 1;
        if (templates.nodes(last).size() > seen_[last].nodes)
            addNodes(templates, last, seen_[last].nodes);
    }
    for (std::size_t t = seen_.size(); t < templates.size(); ++t)
        addTemplate(templates, t);
    return first;
}

// The records seen are still there, each placed as then, with the same nodes but for
// those appended to the last one. The layout stamp vouches for the nodes; the records'
// fields can be changed in place without it.
bool SpriteIndex::holdsSameRecords(const qx::SpriteList& templates) const {
    if (templates.size() < seen_.size())
        return false;
    for (std::size_t t = 0; t < seen_.size(); ++t) {
        const qx::SpriteRecord& r = templates[t];
        const Seen& s = seen_[t];
        const std::size_t nodes = templates.nodes(t).size();
        if (r.Kind != s.kind || r.X != s.x || r.Y != s.y ||
            (t + 1 < seen_.size() ? nodes != s.nodes : nodes < s.nodes))
            return false;
    }
    return true;
}

void SpriteIndex::rebuild(const qx::SpriteList& templates) {
    clear();
    setBudget(itemsOf(templates));
    stamp_ = templates.layoutStamp();
    seen_.reserve(templates.size());
    firstItems_.reserve(templates.size() + 1);
    for (std::size_t t = 0; t < templates.size(); ++t)
        addTemplate(templates, t);
    // The buckets grew by doubling; what they hold now is most of what they will hold.
    for (std::vector<std::uint32_t>& bucket : buckets_)
        bucket.shrink_to_fit();
}

void SpriteIndex::addTemplate(const qx::SpriteList& templates, std::size_t t) {
    const qx::SpriteRecord& r = templates[t];
    seen_.push_back({r.Kind, r.X, r.Y, 0});
    addMarker(itemCount_++, markerOf(r).rect);
    firstItems_.push_back(itemCount_);
    addNodes(templates, t, 0);
}

void SpriteIndex::addNodes(const qx::SpriteList& templates, std::size_t t,
                           std::uint32_t firstNode) {
    const std::span<const qx::PathNode> nodes = templates.nodes(t);
    for (std::size_t k = firstNode; k < nodes.size(); ++k) {
        const Segment s = segmentOf(templates[t], nodes, k);
        addSegment(itemCount_++, s.from, s.to);
    }
    seen_[t].nodes = static_cast<std::uint32_t>(nodes.size());
    firstItems_.back() = itemCount_;
}

void SpriteIndex::addMarker(std::uint32_t item, const QRect& rect) {
    if (rect.isEmpty())
        return;
    addToBuckets(item, bucketOf(rect.left()), bucketOf(rect.right()), bucketOf(rect.top()),
                 bucketOf(rect.bottom()));
}

void SpriteIndex::addSegment(std::uint32_t item, QPoint from, QPoint to) {
    const QRect box = boundsOf({from, to});
    const int firstColumn = bucketOf(box.left());
    const int lastColumn = bucketOf(box.right());
    const int firstRow = bucketOf(box.top());
    const int lastRow = bucketOf(box.bottom());
    // A line has a point in every column and every row between its ends, so a segment
    // within one line of buckets meets each of them.
    if (firstColumn == lastColumn || firstRow == lastRow) {
        addToBuckets(item, firstColumn, lastColumn, firstRow, lastRow);
        return;
    }
    // Otherwise, along the longer axis, the steps in each line of buckets run between two
    // points, which give the buckets they meet across.
    const LineWalk line(from, to);
    const bool xMajor = line.xMajor();
    const int first = xMajor ? firstColumn : firstRow;
    const int last = xMajor ? lastColumn : lastRow;
    for (int b = std::max(first, 0); b <= std::min(last, Grid - 1); ++b) {
        const LineWalk::Range steps = line.majorRange(b * Bucket, b * Bucket + Bucket - 1);
        if (steps.first > steps.last)
            continue;
        const QPoint a = line.point(steps.first);
        const QPoint z = line.point(steps.last);
        if (xMajor)
            addToBuckets(item, b, b, bucketOf(std::min(a.y(), z.y())),
                         bucketOf(std::max(a.y(), z.y())));
        else
            addToBuckets(item, bucketOf(std::min(a.x(), z.x())), bucketOf(std::max(a.x(), z.x())),
                         b, b);
    }
}

void SpriteIndex::addToBuckets(std::uint32_t item, int firstColumn, int lastColumn, int firstRow,
                               int lastRow) {
    if (!bucketed_)
        return;
    const auto count = [](int first, int last) {
        return static_cast<std::size_t>(
            std::max(std::min(last, Grid - 1) - std::max(first, 0) + 1, 0));
    };
    entries_ += count(firstColumn, lastColumn) * count(firstRow, lastRow);
    if (entries_ > budget_) {
        dropBuckets();
        return;
    }
    for (int row = std::max(firstRow, 0); row <= std::min(lastRow, Grid - 1); ++row)
        for (int column = std::max(firstColumn, 0); column <= std::min(lastColumn, Grid - 1);
             ++column)
            buckets_[static_cast<std::size_t>(row) * Grid + column].push_back(item);
}

void SpriteIndex::draw(QImage& target, QPoint origin, QRect clip, const qx::SpriteList& templates,
                       std::uint32_t firstItem) const {
    if (firstItem >= itemCount_ || target.isNull())
        return;
    if (!isPixelFormat(target))
        target = target.convertToFormat(QImage::Format_RGB32);
    clip &= target.rect();
    if (clip.isEmpty())
        return;
    ItemPainter painter(target, origin, templates, firstItems_);
    if (!bucketed_) {
        for (std::uint32_t item = firstItem; item < itemCount_; ++item)
            painter.draw(item, clip);
        return;
    }
    const QRect grid(0, 0, GridPixels, GridPixels);
    const QRect mapClip = clip.translated(-origin);
    const QRect inGrid = mapClip & grid;
    if (!inGrid.isEmpty()) {
        for (int row = bucketOf(inGrid.top()); row <= bucketOf(inGrid.bottom()); ++row)
            for (int column = bucketOf(inGrid.left()); column <= bucketOf(inGrid.right());
                 ++column) {
                const auto& items = buckets_[static_cast<std::size_t>(row) * Grid + column];
                const auto from = std::lower_bound(items.begin(), items.end(), firstItem);
                if (from == items.end())
                    continue;
                const QRect part = (QRect(column * Bucket, row * Bucket, Bucket, Bucket) & inGrid)
                                       .translated(origin);
                for (auto i = from; i != items.end(); ++i)
                    painter.draw(*i, part);
            }
    }
    if (grid.contains(mapClip))
        return;
    // Outside the grid (never in the map view), every item is tried.
    for (const QRect& rest : QRegion(mapClip).subtracted(QRegion(grid))) {
        const QRect part = rest.translated(origin);
        for (std::uint32_t item = firstItem; item < itemCount_; ++item)
            painter.draw(item, part);
    }
}

std::vector<QRect> SpriteIndex::itemBounds(const qx::SpriteList& templates,
                                           std::uint32_t firstItem) const {
    std::vector<QRect> bounds;
    if (firstItem >= itemCount_)
        return bounds;
    const auto after = std::upper_bound(firstItems_.begin(), firstItems_.end(), firstItem);
    for (auto t = static_cast<std::size_t>(after - firstItems_.begin()) - 1; t < seen_.size();
         ++t) {
        const qx::SpriteRecord& r = templates[t];
        const std::span<const qx::PathNode> nodes = templates.nodes(t);
        for (std::uint32_t local = 0; local <= nodes.size(); ++local) {
            if (firstItems_[t] + local < firstItem)
                continue;
            bounds.push_back(local == 0 ? markerOf(r).rect
                                        : boundsOf(segmentOf(r, nodes, local - 1)));
        }
    }
    return bounds;
}
