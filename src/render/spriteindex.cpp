#include "render/spriteindex.h"

#include "render/blockrenderer.h"
#include "render/linewalk.h"
#include "render/parallelbands.h"
#include "render/pixeltarget.h"

#include <QRegion>
#include <algorithm>
#include <atomic>
#include <optional>
#include <span>

namespace {

constexpr int Bucket = SpriteIndex::BucketPixels;
constexpr int Grid = SpriteIndex::GridBuckets;
// The least rows of a band when every item is drawn in every band: the items' lines, not
// the band's pixels, are the work.
constexpr int UnbucketedBandRows = 64;
// Bucket entries to draw that are worth several threads: some 20 000 items clipped and
// walked cost a millisecond or more, waking the threads a tenth of that.
constexpr std::size_t ManyEntries = 20000;
// Bucket entries worth several threads when every one is renumbered: a million take a
// millisecond or so.
constexpr std::size_t ManyEntriesToRenumber = 1000000;
constexpr QPoint Centre(BlockRenderer::BlockSize / 2, BlockRenderer::BlockSize / 2);
constexpr QRgb PathPixel = BlockRenderer::PathColour | 0xFF000000u;

// Replaying costs at most a pass over the buckets a change, where a rebuild walks every
// line again; past this many changed records it is no longer worth it.
constexpr std::size_t MostRecordsPutInAnew = 16;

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

std::size_t bucketIndex(int row, int column) {
    return static_cast<std::size_t>(row) * Grid + static_cast<std::size_t>(column);
}

// The items numbered `firstItem` and later of a bucket, in drawing order.
std::span<const std::uint32_t> itemsFrom(const std::vector<std::uint32_t>& bucket,
                                         std::uint32_t firstItem) {
    const auto from = std::lower_bound(bucket.begin(), bucket.end(), firstItem);
    return {from, bucket.end()};
}

// The items of buckets `range` (bucket columns and rows), each clipped to its bucket's
// part of `inGrid` (map pixels).
void drawBuckets(const std::vector<std::vector<std::uint32_t>>& buckets, ItemPainter& painter,
                 const QRect& range, const QRect& inGrid, QPoint origin, std::uint32_t firstItem) {
    for (int row = range.top(); row <= range.bottom(); ++row)
        for (int column = range.left(); column <= range.right(); ++column) {
            const auto items = itemsFrom(buckets[bucketIndex(row, column)], firstItem);
            if (items.empty())
                continue;
            const QRect part =
                (QRect(column * Bucket, row * Bucket, Bucket, Bucket) & inGrid).translated(origin);
            for (const std::uint32_t item : items)
                painter.draw(item, part);
        }
}

// Items are mostly added after all others; a record put in anew goes among them.
void insertInOrder(std::vector<std::uint32_t>& bucket, std::uint32_t item) {
    if (bucket.empty() || bucket.back() < item)
        bucket.push_back(item);
    else
        bucket.insert(std::lower_bound(bucket.begin(), bucket.end(), item), item);
}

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
    const auto changes = templates.changesSince(stamp_);
    const std::optional<std::size_t> replayed =
        changes ? replay(templates, *changes) : std::nullopt;
    if (!replayed) {
        rebuild(templates);
        return 0;
    }
    stamp_ = templates.layoutStamp();
    const std::uint32_t first = *replayed == 0 ? itemCount_ : 0;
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

// Replays `changes` on what the index has seen, then puts in anew the records that are not
// as seen. Returns how many changes and records that took, or nothing when the index has
// to be rebuilt.
std::optional<std::size_t> SpriteIndex::replay(const qx::SpriteList& templates,
                                               std::span<const Change> changes) {
    const bool onlyNodesMoved =
        !changes.empty() && std::all_of(changes.begin(), changes.end(), [](const Change& c) {
            return c.kind == Change::Kind::NodeMoved;
        });
    if (onlyNodesMoved) {
        for (const Change& change : changes)
            if (!putInMovedNode(templates, change.a, change.b))
                return std::nullopt;
        return putInChangedRecords(templates);
    }
    for (const Change& change : changes) {
        // Among other changes the record a node belongs to may have moved since.
        if (change.kind == Change::Kind::NodeMoved)
            return std::nullopt;
        replayOne(change);
    }
    const std::optional<std::size_t> putIn = putInChangedRecords(templates);
    if (!putIn)
        return std::nullopt;
    return changes.size() + *putIn;
}

// The index holds the first seen_.size() records of the list, each with its nodes or, for
// a record that was last when seen, the first of them: the list may have records and
// nodes past those, appended since, which a change may move, remove or bring among the
// seen ones.
void SpriteIndex::replayOne(const Change& change) {
    const std::size_t seen = seen_.size();
    switch (change.kind) {
    case Change::Kind::Removed:
        if (change.a < seen)
            removeRecord(change.a);
        break;
    case Change::Kind::Inserted:
        if (change.a < seen)
            insertPending(change.a);
        break;
    case Change::Kind::Swapped: {
        const auto [low, high] = std::minmax(change.a, change.b);
        if (high < seen) {
            swapRecords(low, high);
        } else if (low < seen) {
            // A seen record leaves for the unseen ones and an unseen one takes its place.
            removeRecord(low);
            insertPending(low);
        }
        break;
    }
    case Change::Kind::LastNodeRemoved:
        if (change.a < seen)
            removeLastSeenNode(change.a, change.nodesBefore);
        break;
    case Change::Kind::NodeMoved:
        break; // replay() puts moved nodes in itself
    }
}

// The two segments that meet at node k of record t leave the buckets and go in again as
// the list has them now. False when the index has not seen that node as it is.
bool SpriteIndex::putInMovedNode(const qx::SpriteList& templates, std::size_t t, std::size_t k) {
    if (t >= seen_.size() || seen_[t].pending || k >= seen_[t].nodes ||
        templates.nodes(t).size() < seen_[t].nodes)
        return false;
    const std::span<const qx::PathNode> nodes = templates.nodes(t);
    const std::size_t last = std::min<std::size_t>(k + 1, seen_[t].nodes - 1);
    const std::uint32_t first = firstItems_[t] + 1 + static_cast<std::uint32_t>(k);
    const auto count = static_cast<std::uint32_t>(last - k + 1);
    replaceItems(first, count, count);
    for (std::size_t j = k; j <= last; ++j) {
        const Segment s = segmentOf(templates[t], nodes, j);
        addSegment(firstItems_[t] + 1 + static_cast<std::uint32_t>(j), s.from, s.to);
    }
    return true;
}

void SpriteIndex::removeRecord(std::size_t t) {
    resizeItemsOf(t, 0, 0);
    seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(t));
    firstItems_.erase(firstItems_.begin() + static_cast<std::ptrdiff_t>(t));
}

void SpriteIndex::insertPending(std::size_t t) {
    seen_.insert(seen_.begin() + static_cast<std::ptrdiff_t>(t), Seen{0, 0, 0, 0, true});
    firstItems_.insert(firstItems_.begin() + static_cast<std::ptrdiff_t>(t), firstItems_[t]);
}

// Buckets are independent of each other: on a map whose lists are at their limit a
// change renumbers tens of millions of entries, shared out over the cores.
template <typename Edit> void SpriteIndex::forEachBucket(Edit&& edit) {
    const int buckets = static_cast<int>(buckets_.size());
    ParallelBands::run(buckets, entries_ >= ManyEntriesToRenumber ? 1 : buckets,
                       [&](int first, int count) {
                           for (int b = first; b < first + count; ++b)
                               edit(buckets_[static_cast<std::size_t>(b)]);
                       });
}

// The items run [a's][between][b's] and become [b's][between][a's], each group keeping
// its order: in every bucket the same three runs are renumbered and reversed.
void SpriteIndex::swapRecords(std::size_t a, std::size_t b) {
    const std::uint32_t aFirst = firstItems_[a];
    const std::uint32_t aEnd = firstItems_[a + 1];
    const std::uint32_t bFirst = firstItems_[b];
    const std::uint32_t bEnd = firstItems_[b + 1];
    const std::uint32_t aCount = aEnd - aFirst;
    const std::uint32_t bCount = bEnd - bFirst;
    // Unsigned shifts: the sums wrap to the right numbers.
    const std::uint32_t bShift = aFirst - bFirst;
    const std::uint32_t betweenShift = bCount - aCount;
    const std::uint32_t aShift = (bFirst - aFirst) + (bCount - aCount);
    forEachBucket([&](std::vector<std::uint32_t>& bucket) {
        const auto low = std::lower_bound(bucket.begin(), bucket.end(), aFirst);
        if (low == bucket.end() || *low >= bEnd)
            return;
        const auto aRunEnd = std::lower_bound(low, bucket.end(), aEnd);
        const auto bRun = std::lower_bound(aRunEnd, bucket.end(), bFirst);
        const auto high = std::lower_bound(bRun, bucket.end(), bEnd);
        for (auto i = low; i != aRunEnd; ++i)
            *i += aShift;
        for (auto i = aRunEnd; i != bRun; ++i)
            *i += betweenShift;
        for (auto i = bRun; i != high; ++i)
            *i += bShift;
        const auto aRunLength = aRunEnd - low;
        std::rotate(low, aRunEnd, high);
        std::rotate(low, low + (bRun - aRunEnd), high - aRunLength);
    });
    std::swap(seen_[a], seen_[b]);
    for (std::size_t t = a + 1; t <= b; ++t)
        firstItems_[t] += betweenShift;
}

void SpriteIndex::removeLastSeenNode(std::size_t t, std::uint32_t nodesBefore) {
    Seen& s = seen_[t];
    // Nodes are appended at the end of a path, so one the index has not seen goes first.
    if (s.pending || s.nodes != nodesBefore)
        return;
    --s.nodes;
    resizeItemsOf(t, 1 + s.nodes, 1 + s.nodes);
}
// The records inserted, and those whose fields or nodes are not as seen (a field changed
// in place, a path that had nodes appended when last and was moved since), are put in from
// the list as it is.
std::optional<std::size_t> SpriteIndex::putInChangedRecords(const qx::SpriteList& templates) {
    if (templates.size() < seen_.size())
        return std::nullopt;
    std::vector<std::size_t> changed;
    for (std::size_t t = 0; t < seen_.size(); ++t) {
        const qx::SpriteRecord& r = templates[t];
        const Seen& s = seen_[t];
        const std::size_t nodes = templates.nodes(t).size();
        if (s.pending || r.Kind != s.kind || r.X != s.x || r.Y != s.y ||
            (t + 1 < seen_.size() ? nodes != s.nodes : nodes < s.nodes)) {
            if (changed.size() == MostRecordsPutInAnew)
                return std::nullopt;
            changed.push_back(t);
        }
    }
    for (const std::size_t t : changed)
        putInAnew(templates, t);
    return changed.size();
}

void SpriteIndex::putInAnew(const qx::SpriteList& templates, std::size_t t) {
    const qx::SpriteRecord& r = templates[t];
    const std::span<const qx::PathNode> nodes = templates.nodes(t);
    const auto count = static_cast<std::uint32_t>(1 + nodes.size());
    resizeItemsOf(t, 0, count);
    seen_[t] = {r.Kind, r.X, r.Y, count - 1};
    setBudget(itemCount_);
    const std::uint32_t first = firstItems_[t];
    addMarker(first, markerOf(r).rect);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Segment s = segmentOf(r, nodes, k);
        addSegment(first + 1 + static_cast<std::uint32_t>(k), s.from, s.to);
    }
}

// Record t keeps its first `kept` items and will have `newCount`: the rest of its items
// leave the buckets, and the items after it are renumbered.
void SpriteIndex::resizeItemsOf(std::size_t t, std::uint32_t kept, std::uint32_t newCount) {
    const std::uint32_t count = firstItems_[t + 1] - firstItems_[t];
    replaceItems(firstItems_[t] + kept, count - kept, newCount - kept);
    const std::uint32_t shift = newCount - count; // wraps for a shrink
    for (std::size_t j = t + 1; j < firstItems_.size(); ++j)
        firstItems_[j] += shift;
    itemCount_ += shift;
}

// Items first..first + count - 1 leave every bucket, and those after them are renumbered as
// if `newCount` items stood there instead.
void SpriteIndex::replaceItems(std::uint32_t first, std::uint32_t count, std::uint32_t newCount) {
    const std::uint32_t shift = newCount - count;
    std::atomic<std::size_t> removed{0};
    forEachBucket([&](std::vector<std::uint32_t>& bucket) {
        const auto from = std::lower_bound(bucket.begin(), bucket.end(), first);
        if (from == bucket.end())
            return;
        const auto after = std::lower_bound(from, bucket.end(), first + count);
        removed.fetch_add(static_cast<std::size_t>(after - from), std::memory_order_relaxed);
        const auto end = std::transform(after, bucket.end(), from,
                                        [shift](std::uint32_t item) { return item + shift; });
        bucket.erase(end, bucket.end());
    });
    entries_ -= removed.load();
}

void SpriteIndex::rebuild(const qx::SpriteList& templates) {
    ++rebuilds_;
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
            insertInOrder(buckets_[bucketIndex(row, column)], item);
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
    if (!bucketed_) {
        // Paths long enough to overflow the buckets cross the view with hundreds of
        // pixels a segment: every item is tried in each band of rows, a thread a band.
        ParallelBands::runOver(
            target, clip.height(), UnbucketedBandRows, [&](QImage& band, int first, int count) {
                ItemPainter bandPainter(band, origin, templates, firstItems_);
                const QRect part(clip.left(), clip.top() + first, clip.width(), count);
                for (std::uint32_t item = firstItem; item < itemCount_; ++item)
                    bandPainter.draw(item, part);
            });
        return;
    }
    ItemPainter painter(target, origin, templates, firstItems_);
    const QRect grid(0, 0, GridPixels, GridPixels);
    const QRect mapClip = clip.translated(-origin);
    const QRect inGrid = mapClip & grid;
    if (!inGrid.isEmpty()) {
        // The buckets cut into bands along their longer side, a thread a band (the bands'
        // pixels do not overlap), when they hold enough items to be worth waking the
        // threads for.
        const QRect range(QPoint(bucketOf(inGrid.left()), bucketOf(inGrid.top())),
                          QPoint(bucketOf(inGrid.right()), bucketOf(inGrid.bottom())));
        const bool across = range.width() > range.height();
        const int lines = across ? range.width() : range.height();
        ParallelBands::runOver(
            target, lines, entriesIn(range, firstItem) >= ManyEntries ? 1 : lines,
            [&](QImage& band, int first, int count) {
                ItemPainter bandPainter(band, origin, templates, firstItems_);
                const QRect part =
                    across ? QRect(range.left() + first, range.top(), count, range.height())
                           : QRect(range.left(), range.top() + first, range.width(), count);
                drawBuckets(buckets_, bandPainter, part, inGrid, origin, firstItem);
            });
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

std::size_t SpriteIndex::entriesIn(const QRect& range, std::uint32_t firstItem) const {
    std::size_t entries = 0;
    for (int row = range.top(); row <= range.bottom(); ++row)
        for (int column = range.left(); column <= range.right(); ++column) {
            entries += itemsFrom(buckets_[bucketIndex(row, column)], firstItem).size();
        }
    return entries;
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
