#pragma once

#include "document/spritelist.h"

#include <QPoint>
#include <QRect>

class QPainter;

namespace pathnodes {

// Draws, in the sprite layer, the nodes of each template's path as small squares over the
// picture: the start (the template's own place) green and larger, every later node white,
// each with a dark rim, and an arrowhead at the middle of each segment pointing the way
// the sprite travels. Points are block centres, as the path's lines are drawn. Map pixel
// `origin` is at the painter's origin; a map pixel is `blockPixels` / 16 painter pixels.
// Only segments and nodes that meet `shown` (painter pixels) are drawn.
void draw(QPainter& painter, const qx::SpriteList& templates, QPoint origin, int blockPixels,
          const QRect& shown);

// The square drawn for a node at painter pixel `at`.
QRect nodeRect(QPoint at, bool start);

} // namespace pathnodes
