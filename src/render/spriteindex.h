#pragma once

#include "document/spritelist.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// Where the sprite templates draw on the map, so that the map view draws only what it
// shows. BlockRenderer::drawSprites draws the templates in list order, each its picture
// and then the segments of its path; those pictures and segments are the items, numbered
// in that order. The map is cut into buckets of BucketBlocks x BucketBlocks blocks, and
// each bucket lists, in order, the items that draw a pixel inside it. Drawing a rectangle
// draws bucket by bucket the items of the buckets it meets, each clipped to that bucket's
// part of the rectangle: every pixel gets the items that cover it in drawSprites' order,
// so the pixels are drawSprites' own, and the cost follows the area drawn instead of the
// number of templates on the map.
class SpriteIndex {
public:
    static constexpr int BucketBlocks = 4;
    static constexpr int BucketPixels = BucketBlocks * 16;
    // The buckets cover map pixels 0..GridPixels - 1 across and down, every pixel a map of
    // 255 x 255 blocks can show; a drawing that reaches outside draws its outside part
    // from the whole list.
    static constexpr int GridBuckets = 64;
    static constexpr int GridPixels = GridBuckets * BucketPixels;

    // The buckets hold at most about four entries an item, and never less than
    // `leastBudget` entries in all. Paths whose segments run across much of the map (a
    // map file may hold any) would need many entries each: past the budget the index
    // keeps no buckets, and drawing tries every item, as drawSprites does.
    explicit SpriteIndex(std::size_t leastBudget = std::size_t{1} << 22);

    // Brings the index up to date with `templates`. Templates appended at the end and
    // nodes appended to the last template are added to their buckets. The changes the
    // list remembers (a record removed, inserted or swapped, the last node of a path
    // removed) are replayed on the buckets, and a template whose own fields were changed
    // in place has its items put in anew; anything else rebuilds the index. Returns the
    // number of the first item that was not in the index before: itemCount() when nothing
    // was added, 0 when anything but appends changed (the drawing as a whole is new). Nodes
    // moved in place, and nothing else, have their segments put in anew and count as
    // nothing added: whoever moved them draws again where they drew and draw.
    std::uint32_t sync(const qx::SpriteList& templates);
    // Empties the index, as for an empty list.
    void clear();
    // The index was synchronised with a copy of a list whose layout stamp was `stamp` then
    // (a copy has stamps of its own): from here on it follows that list, the next sync
    // taking up the changes the list made since.
    void followFrom(std::uint64_t stamp) { stamp_ = stamp; }

    std::uint32_t itemCount() const { return itemCount_; }
    // False when the buckets went over their budget.
    bool bucketed() const { return bucketed_; }
    // How many times the index was built anew from the whole list.
    std::uint64_t rebuilds() const { return rebuilds_; }

    // Draws the pixels that the items numbered `firstItem` and later draw inside `clip`
    // (target pixels), map pixel (0, 0) at `origin` of `target`, as drawSprites would
    // draw them. `templates` is the list the index was last synchronised with.
    void draw(QImage& target, QPoint origin, QRect clip, const qx::SpriteList& templates,
              std::uint32_t firstItem = 0) const;

    // Every pixel the items numbered `firstItem` and later may draw, map pixels; one
    // rectangle an item.
    std::vector<QRect> itemBounds(const qx::SpriteList& templates, std::uint32_t firstItem) const;

private:
    // What the index has seen of each template: the fields that place its items.
    // A record inserted by a replayed change is pending until it is put in from the list
    // as it is now.
    struct Seen {
        std::uint8_t kind;
        std::int16_t x;
        std::int16_t y;
        std::uint32_t nodes;
        bool pending = false;
    };
    using Change = qx::SpriteList::LayoutChange;

    std::optional<std::size_t> replay(const qx::SpriteList& templates,
                                      std::span<const Change> changes);
    void replayOne(const Change& change);
    bool putInMovedNode(const qx::SpriteList& templates, std::size_t t, std::size_t k);
    void removeRecord(std::size_t t);
    void insertPending(std::size_t t);
    void swapRecords(std::size_t a, std::size_t b);
    void removeLastSeenNode(std::size_t t, std::uint32_t nodesBefore);
    std::optional<std::size_t> putInChangedRecords(const qx::SpriteList& templates);
    void putInAnew(const qx::SpriteList& templates, std::size_t t);
    void replaceItems(std::uint32_t first, std::uint32_t count, std::uint32_t newCount);
    template <typename Edit> void forEachBucket(Edit&& edit);
    void resizeItemsOf(std::size_t t, std::uint32_t kept, std::uint32_t newCount);
    void rebuild(const qx::SpriteList& templates);
    void addTemplate(const qx::SpriteList& templates, std::size_t t);
    void addNodes(const qx::SpriteList& templates, std::size_t t, std::uint32_t firstNode);
    void addMarker(std::uint32_t item, const QRect& rect);
    void addSegment(std::uint32_t item, QPoint from, QPoint to);
    void addToBuckets(std::uint32_t item, int firstColumn, int lastColumn, int firstRow,
                      int lastRow);
    void setBudget(std::size_t items);
    // The entries of items numbered `firstItem` and later in buckets `range` (bucket
    // columns and rows).
    std::size_t entriesIn(const QRect& range, std::uint32_t firstItem) const;
    void dropBuckets();

    std::vector<std::vector<std::uint32_t>> buckets_ =
        std::vector<std::vector<std::uint32_t>>(GridBuckets * GridBuckets);
    std::vector<Seen> seen_;
    // The number of each template's picture item, and one past the last item at the end.
    std::vector<std::uint32_t> firstItems_{0};
    std::uint32_t itemCount_ = 0;
    std::uint64_t stamp_ = 0;
    std::size_t leastBudget_;
    std::size_t budget_ = 0; // entries allowed for the items expected
    std::size_t entries_ = 0;
    bool bucketed_ = true;
    std::uint64_t rebuilds_ = 0;
};
