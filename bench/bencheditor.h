#pragma once

// The editor as a designer uses it on a large screen: the largest map open and the map
// view laid out to a drawing area of 120 x 68 blocks (1920 x 1088 pixels), shown on the
// offscreen platform so that paint events really run.

#include "app/frmmain.h"
#include "benchprompter.h"
#include "document/qxrked.h"
#include "largestmap.h"
#include "support/teststate.h"
#include "view/frmmapedit.h"
#include "view/mappicture.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <utility>

class BenchEditor {
public:
    static constexpr int ViewColumns = 120;
    static constexpr int ViewRows = 68;

    explicit BenchEditor(qx::MapDocument doc = largestMap()) {
        main.setQuitHandler([] {});
        main.resize(2200, 1400);
        main.show();
        setUp().doc = std::move(doc);
        main.InitView();
        // The layout gives a drawing area of whole blocks: outer width W makes
        // (W - 40) / 16 columns, outer height H makes (H - 70) / 16 rows.
        frame().resize(ViewColumns * 16 + 40, ViewRows * 16 + 70);
        view().DoResize();
        deliverPendingEvents();
    }

    frmMapEdit& view() { return main.mapEdit(); }
    QMdiSubWindow& frame() { return *main.frameOf(&view()); }
    MapPicture& picture() { return *view().picMap; }

    // Lets the platform deliver what is pending, paint events above all.
    static void deliverPendingEvents() { QApplication::processEvents(); }

    // The state written by hand, for set-ups (see TestState).
    qx::Qxrked& setUp() { return TestState::of(main.document()); }

    // A pointer event at a drawing-area position, sent to the picture as the window
    // system would.
    void mouse(QEvent::Type type, QPoint areaPosition, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
        const QPointF local =
            QPointF(areaPosition) + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
        QMouseEvent event(type, local, picture().mapToGlobal(local), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&picture(), &event);
    }

    BenchPrompter prompter;
    frmMain main{prompter};
    const qx::Qxrked& state = main.state();
};
