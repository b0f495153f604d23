#pragma once

// Shared set-up of the map view tests: an editor with a map, its view, and ways to drive
// the pointer and read the drawing area.

#include "app/frmmain.h"
#include "document/qxrked.h"
#include "render/artwork.h"
#include "support/editorfixture.h"
#include "view/frmmapedit.h"
#include "view/mappicture.h"

#include <QCoreApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScrollBar>
#include <random>
#include <vector>

namespace viewtest {

// An editor whose map view shows a new map of the given size in a frame of the given
// outer size.
struct Editor : EditorFixture {

    explicit Editor(int mapWidth = 100, int mapHeight = 100, QSize frameSize = {312, 216}) {
        setUpNewMap(main.document(), mapWidth, mapHeight);
        main.InitView();
        if (frameSize != QSize(312, 216))
            resizeFrame(frameSize);
    }

    frmMapEdit& view() { return main.mapEdit(); }
    QMdiSubWindow* frame() { return main.frameOf(&view()); }
    // The drawing area's picture, in the area's own order.
    QImage image() { return view().picMap->viewImage(); }
    // Fills the stored image, as if everything had been drawn in one colour.
    void fillImage(QRgb colour) { view().picMap->image().fill(colour); }
    void setAreaPixel(QPoint areaPixel, QRgb colour) {
        MapPicture& picture = *view().picMap;
        picture.image().setPixel(picture.imagePosition(areaPixel), colour);
    }

    void resizeFrame(QSize size) {
        frame()->resize(size);
        view().DoResize();
    }

    void scrollTo(int h, int v) {
        view().HScroll->setValue(h);
        view().VScroll->setValue(v);
    }

    // What a full repaint draws at the current scroll values. The view's image then
    // holds exactly that, too.
    QImage fullRepaint() {
        view().refresh();
        return image();
    }
};

// Pointer events at drawing-area positions, sent to the picture as the window system
// would.
inline void mouse(frmMapEdit& view, QEvent::Type type, QPointF areaPosition, Qt::MouseButton button,
                  Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local = areaPosition + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
    QMouseEvent event(type, local, view.picMap->mapToGlobal(local), button, buttons, modifiers);
    QCoreApplication::sendEvent(view.picMap, &event);
}
inline void press(frmMapEdit& view, QPointF at, Qt::MouseButton button,
                  Qt::MouseButtons held = {}) {
    mouse(view, QEvent::MouseButtonPress, at, button, held | button);
}
inline void move(frmMapEdit& view, QPointF to, Qt::MouseButtons held) {
    mouse(view, QEvent::MouseMove, to, Qt::NoButton, held);
}
inline void release(frmMapEdit& view, QPointF at, Qt::MouseButton button,
                    Qt::MouseButtons stillHeld = {}) {
    mouse(view, QEvent::MouseButtonRelease, at, button, stillHeld);
}
// A click in the middle of view block (vx, vy).
inline QPointF blockCentre(int vx, int vy) {
    return {vx * 16 + 8.0, vy * 16 + 8.0};
}
inline void click(frmMapEdit& view, int vx, int vy, Qt::MouseButton button = Qt::LeftButton) {
    press(view, blockCentre(vx, vy), button);
    release(view, blockCentre(vx, vy), button);
}

// A picture as the renderer copies it: every pixel opaque.
inline QImage opaque(const QImage& picture) {
    QImage out(picture.size(), QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            out.setPixel(x, y, picture.pixel(x, y) | 0xFF000000u);
    return out;
}
inline QImage iconCell(int icon) {
    return opaque(Artwork::instance().blocks.cell(icon));
}
inline QImage shapeCell(int shape) {
    return opaque(Artwork::instance().shapes.cell(shape));
}
inline QImage functionCell(int index) {
    return opaque(Artwork::instance().functions.cell(index));
}
inline QImage spriteCell(int kind) {
    return opaque(Artwork::instance().sprites.cell(kind - 1));
}

// The red exclusive-or outline of a foreground block, over a 16 x 16 picture.
inline QImage withMark(QImage cell) {
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x == 0 || y == 0 || x == 15 || y == 15)
                cell.setPixel(x, y, cell.pixel(x, y) ^ 0x00FF0000u);
    return cell;
}

inline QImage blockAt(const QImage& image, int vx, int vy) {
    return image.copy(vx * 16, vy * 16, 16, 16);
}

// A map of every kind of block: icons on and off the sheet, all attribute bits, function
// codes with and without a palette entry; and templates of every kind, some with paths
// that run far outside the map.
inline void fillRandomly(qx::MapDocument& doc, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (qx::Block& b : doc.blocks) {
        b.icon = static_cast<std::uint8_t>(byte(random) < 230 ? byte(random) % 160 : byte(random));
        b.AttributeByte = static_cast<std::uint8_t>(byte(random));
        b.FunctionByte = static_cast<std::uint8_t>(byte(random));
        b.Param1 = static_cast<std::uint8_t>(byte(random));
        b.Param2 = static_cast<std::uint8_t>(byte(random));
    }
    std::uniform_int_distribution<int> kind(0, 14);
    std::uniform_int_distribution<int> column(-2, doc.MapWidth + 1);
    std::uniform_int_distribution<int> row(-2, doc.MapHeight + 1);
    std::uniform_int_distribution<int> nodes(0, 4);
    doc.SpriteTemplates.clear();
    for (int t = 0; t < 25; ++t) {
        qx::SpriteRecord record;
        record.Kind = static_cast<std::uint8_t>(kind(random));
        record.X = static_cast<std::int16_t>(column(random) * 16);
        record.Y = static_cast<std::int16_t>(row(random) * 16);
        std::vector<qx::PathNode> path;
        for (int n = nodes(random); n > 0; --n)
            path.push_back({static_cast<std::int16_t>(column(random) * 16),
                            static_cast<std::int16_t>(row(random) * 16)});
        doc.SpriteTemplates.append(record, path);
    }
}

} // namespace viewtest
