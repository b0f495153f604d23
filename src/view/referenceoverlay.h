#pragma once

#include "document/blockgeometry.h"
#include "view/referencegeometry.h"

#include <QImage>
#include <QRgb>
#include <optional>

class QRect;

namespace qx {
struct MapDocument;
}

// The references of the function layer drawn over the map view's picture, never into it:
// what the block under the pointer acts on, or with Ctrl+L what every function block in
// view acts on. Only the blocks in view are visited.
namespace referenceoverlay {

// The colour each kind of reference is drawn in; the help's legend names them.
QRgb colourOf(ReferenceColour colour);

// The shapes of the blocks in view that have a reference: of `pointer` alone (when it is
// a map block in view), or of every block in view when `all`.
ReferenceShapes shapesInView(const qx::MapDocument& map, const ReferenceView& view,
                             std::optional<qx::BlockPosition> pointer, bool all);

// The shapes' pixels in `region` (drawing-area pixels; the shapes' bounds for all of them)
// drawn with one-pixel lines, without smoothing, into a see-through image of the region's
// size, to be painted over the picture at the region's top left. Many shapes are drawn in
// bands of rows shared out over the cores, each band visiting only the lines that meet it.
QImage render(const ReferenceShapes& shapes, const QRect& region);

} // namespace referenceoverlay
