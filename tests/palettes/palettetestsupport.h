#pragma once

// What the palette and tool bar tests share: an editor with a 20 x 20 map on show, a
// watch on the map view refreshes that a change of tool asks for, and mouse events sent
// straight to a widget.

#include "app/frmmain.h"
#include "document/qxrked.h"
#include "editor/editordocument.h"
#include "palettes/frmblocks.h"
#include "palettes/toolselection.h"
#include "support/editorfixture.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

struct Editor : EditorFixture {

    Editor() {
        setUpNewMap(main.document(), 20, 20);
        main.InitView();
        // As the map view does when it loads.
        main.blocks().setEnabled(true);
    }
};

// Counts the map view refreshes that changes of tool ask for through the document.
class RefreshCounter {
public:
    explicit RefreshCounter(EditorDocument& document) {
        connection_ =
            QObject::connect(&document, &EditorDocument::toolModeChanged, [this] { ++count_; });
    }
    ~RefreshCounter() { QObject::disconnect(connection_); }
    RefreshCounter(const RefreshCounter&) = delete;
    RefreshCounter& operator=(const RefreshCounter&) = delete;

    int count() const { return count_; }

private:
    QMetaObject::Connection connection_;
    int count_ = 0;
};

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void release(QWidget* widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, pos, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

inline void moveTo(QWidget* widget, QPoint pos, Qt::MouseButtons buttons = Qt::NoButton) {
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

inline QImage premultiplied(const QImage& image) {
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    copy.setDevicePixelRatio(1);
    return copy;
}

// The picture the tool bar shows, at its logical size: on a high-density screen the
// pixmap holds each picture pixel several times, and taking every n-th gives it back.
inline QImage toolPicture(const frmMain& main) {
    const QPixmap pixmap = main.imgCurBlock->pixmap();
    const QSize logical = pixmap.deviceIndependentSize().toSize();
    return premultiplied(
        pixmap.toImage().scaled(logical, Qt::IgnoreAspectRatio, Qt::FastTransformation));
}
