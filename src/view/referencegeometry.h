#pragma once

#include "document/functionreference.h"

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

// What the reference overlay draws of one function block, as lines and outlines in
// drawing-area pixels at the view's zoom. Each kind of reference has its colour (the help's
// legend names them); the part of a reference that leaves the map is drawn to the map's edge
// in the warning colour. Everything is clipped to the view: a reference to a block out of
// view is drawn to the view's edge.
enum class ReferenceColour : std::uint8_t {
    Teleport, // absolute and relative teleports
    CopyIcon, // "Copy icon" to and from another block
    Nearby,   // "Set icon of nearby block" and the block above
    Area,     // the block of icons of "Define dimensions"
    Move,     // the stretch of a "Copy/move block"
    Outside,  // a destination or area outside the map
};

struct ReferenceLine {
    QLine line; // one device pixel wide, p1 to p2
    ReferenceColour colour;
    friend bool operator==(const ReferenceLine&, const ReferenceLine&) = default;
};

struct ReferenceBox {
    QRect rect; // the outline runs on the rectangle's outermost pixels
    ReferenceColour colour;
    friend bool operator==(const ReferenceBox&, const ReferenceBox&) = default;
};

struct ReferenceShapes {
    std::vector<ReferenceLine> lines; // the arrows' shafts and the strokes of their heads
    std::vector<ReferenceBox> boxes;
    QRect bounds = QRect(); // the pixels the shapes cover, kept as they are added

    bool empty() const { return lines.empty() && boxes.empty(); }
    void add(const ReferenceLine& line);
    void add(const ReferenceBox& box);
    // Adds the shapes of `part` after these.
    void append(const ReferenceShapes& part);
    // The cheap tests first: a scroll or a zoom changes the bounds or the counts.
    friend bool operator==(const ReferenceShapes& a, const ReferenceShapes& b) {
        return a.bounds == b.bounds && a.lines.size() == b.lines.size() &&
               a.boxes.size() == b.boxes.size() && a.lines == b.lines && a.boxes == b.boxes;
    }

private:
    void cover(int left, int top, int right, int bottom);
};

// Where the view stands: its top-left block, a block's size on screen, its size in pixels,
// and the map's size in blocks.
struct ReferenceView {
    QPoint firstBlock;
    int blockPixels = 16;
    QSize areaPixels;
    QSize mapBlocks;
};

// Pixels an arrowhead's strokes run back from its tip.
constexpr int ArrowHeadLength = 5;

// Adds the shapes of `reference`, the reference of the block at `at`, to `shapes`.
void addReferenceShapes(ReferenceShapes& shapes, const qx::FunctionReference& reference,
                        qx::BlockPosition at, const ReferenceView& view);
