#pragma once

#include "document/blockgeometry.h"
#include "view/viewzoom.h"

#include <QPoint>
#include <QString>
#include <optional>

class MapPicture;
class QHelpEvent;
class QPainter;
class QRect;

namespace qx {
struct Qxrked;
}

// What the map view shows of the map's logic over its picture, in the layer shown: a
// block's tool tip, the marks of the event options and the path nodes, and where function
// blocks lead (the block under the pointer, or every block in view). Nothing of it is
// drawn into the picture.
class MapLogicView {
public:
    // Where the view stands: its top-left block and its zoom.
    struct Place {
        QPoint scroll;
        ViewZoom zoom;
    };

    MapLogicView(const qx::Qxrked& state, MapPicture& picture) : state_(state), picture_(picture) {}

    // Shows the tool tip for the picture's help event, or hides it off the map.
    void showToolTip(const QHelpEvent& help, const Place& place) const;
    // The tool tip for drawing-area pixel `areaPixel`.
    QString toolTipAt(QPoint areaPixel, const Place& place) const;
    // The flag marks in the function layer, the path nodes in the sprite layer; only what
    // is in `shown`.
    void paint(QPainter& painter, const QRect& shown, const Place& place) const;

    // In the function layer, what every function block in view acts on, off at first;
    // otherwise only the block under the pointer (when there is one) shows it.
    bool referencesShown() const { return referencesShown_; }
    void setReferencesShown(bool shown) { referencesShown_ = shown; }
    void updateReferences(const Place& place, std::optional<qx::BlockPosition> pointer);

private:
    const qx::Qxrked& state_;
    MapPicture& picture_;
    bool referencesShown_ = false;
};
