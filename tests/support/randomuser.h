#pragma once

// A random user of the editor. Each step is one 32-bit number: it seeds the generator
// from which the step draws what it does (a menu command, a click in a palette, a press,
// move or release of a mouse button in or outside the map view, a whole drag, the wheel,
// a key, the parameters dialog, a window frame, New, Open, Save) and every answer given
// during it. A step therefore does the same whenever it runs in the same state, and a
// list of steps replays a run, or any part of one.

#include "app/frmmain.h"
#include "app/helpviewer.h"
#include "dialogs/frmparameters.h"
#include "document/mapfile.h"
#include "palettes/palettewindow.h"
#include "support/mapfolder.h"
#include "support/modaldriver.h"
#include "support/randomprompter.h"
#include "support/widgetpoking.h"
#include "view/frmmapedit.h"
#include "view/mappicture.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

class RandomUser {
public:
    RandomUser(frmMain& main, RandomPrompter& prompter, MapFolder& folder)
        : main_(main), state_(main.state()), prompter_(prompter), folder_(folder) {
        prompter_.use(random_);
    }

    // Runs step `code`; what it did, one action a line.
    QStringList step(std::uint32_t code) {
        random_.seed(code);
        prompter_.asked.clear();
        QStringList log;
        {
            ModalDriver driver(random_, log);
            log.prepend(act());
            deliverPendingEvents();
        }
        for (const QString& question : prompter_.asked)
            log << QStringLiteral("  asked: ") + question;
        return log;
    }

    // What is wrong with the editor's state, or an empty text. The check of the view
    // leaves it fully repainted.
    QString inconsistency() {
        const qx::MapDocument& doc = state_.doc;
        if (doc.blocks.size() != std::size_t{doc.MapWidth} * doc.MapHeight)
            return QStringLiteral("the layers hold %1 blocks for a %2 x %3 map")
                .arg(doc.blocks.size())
                .arg(doc.MapWidth)
                .arg(doc.MapHeight);
        for (const qx::SpriteList* list : {&doc.SpriteTemplates, &doc.ActiveSprites})
            if (list->size() > 32767)
                return QStringLiteral("a sprite list holds %1 records").arg(list->size());
        const int editing = state_.EditingTemplate;
        if (editing < -1 || editing >= static_cast<int>(doc.SpriteTemplates.size()))
            return QStringLiteral("EditingTemplate is %1 with %2 templates")
                .arg(editing)
                .arg(doc.SpriteTemplates.size());
        // While a path is open only the sprite tool can finish it.
        if (state_.placingPath() && state_.ToolMode != qx::tool::Sprites)
            return QStringLiteral("a path is open with tool mode %1").arg(state_.ToolMode);
        return viewDifference();
    }

    // The end of a run: the map is saved (through Save when the menu allows it), and the
    // file must read back as the same document, write the same bytes again, and come back
    // byte for byte from qxm's JSON dump and build. Every map the editor saved during the
    // run must read too. An empty text when all holds.
    QString finalCheck(const QString& qxm) {
        for (const QString& path : folder_.saveTargets())
            if (QFile::exists(path) && QFileInfo(path).isFile())
                if (QString failure = readsBack(path, false); !failure.isEmpty())
                    return failure;
        if (!state_.doc.hasMap())
            return {};
        const auto bytes = qx::writeMapFile(state_.doc);
        if (!bytes.ok())
            return QStringLiteral("the map cannot be saved: ") +
                   QString::fromStdString(bytes.error());
        const QByteArray expected(reinterpret_cast<const char*>(bytes->data()),
                                  static_cast<qsizetype>(bytes->size()));
        const QString path = QDir(folder_.path()).filePath(QStringLiteral("final.qxm"));
        if (main_.mnuSave->isEnabled() && main_.mnuFile->menuAction()->isEnabled()) {
            prompter_.nextSave = path;
            main_.mnuSave->trigger();
        } else {
            MapFolder::writeFile(path, expected);
        }
        if (MapFolder::readFile(path) != expected)
            return QStringLiteral("Save did not write the map's bytes to ") + path;
        if (QString failure = readsBack(path, true); !failure.isEmpty())
            return failure;
        return qxm.isEmpty() ? QString() : rebuildsThroughQxm(qxm, path);
    }

private:
    enum Kind {
        Menu,
        Palette,
        Press,
        Move,
        Release,
        Drag,
        Wheel,
        Key,
        Parameters,
        Control,
        Frame,
        Open,
        New,
        Save,
        KindCount
    };

    QString act() {
        static constexpr std::array<int, KindCount> weights = {14, 14, 7, 10, 7, 10, 5,
                                                               7,  6,  6, 4,  4, 3,  3};
        std::discrete_distribution<int> kind(weights.begin(), weights.end());
        // Without a map there is little to do but make or open one.
        if (!state_.doc.hasMap() && chance(random_, 50))
            return command(chance(random_, 50) ? main_.mnuNew : main_.mnuOpen);
        switch (kind(random_)) {
        case Menu:
            return menuCommand();
        case Palette:
            return paletteClick();
        case Press:
            return press(randomButton());
        case Move:
            return move();
        case Release:
            return release();
        case Drag:
            return drag();
        case Wheel:
            return wheel();
        case Key:
            return key();
        case Parameters:
            return parameters();
        case Control:
            return control();
        case Frame:
            return frame();
        case Open:
            return chance(random_, 25) ? dropFile() : command(main_.mnuOpen);
        case New:
            return command(main_.mnuNew);
        default:
            return command(main_.mnuSave);
        }
    }

    // Lets queued work (deferred deletes, repaints) happen as it would between two of the
    // user's actions.
    static void deliverPendingEvents() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString command(QAction* action) {
        for (QMenu* menu : main_.menuBar()->findChildren<QMenu*>())
            if (menu->actions().contains(action) && !menu->menuAction()->isEnabled())
                return QStringLiteral("%1 (menu disabled)").arg(action->objectName());
        if (!action->isEnabled())
            return QStringLiteral("%1 (disabled)").arg(action->objectName());
        action->trigger();
        return action->objectName();
    }

    // A control of the main window, or of the help window when it is open.
    QString control() {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (qobject_cast<qx::HelpViewer*>(window) && window->isVisible() && chance(random_, 30))
                return QStringLiteral("help window: ") + poking::pokeSomewhere(window, random_);
        return QStringLiteral("main window: ") + poking::pokeSomewhere(&main_, random_);
    }

    // A file dragged from the file manager and dropped on the main window.
    QString dropFile() {
        const QString path = folder_.pathToOpen(random_);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(main_.width() / 2, main_.height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&main_, &enter);
        if (!enter.isAccepted())
            return QStringLiteral("drop of %1 refused").arg(path);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&main_, &drop);
        return QStringLiteral("drop of ") + path;
    }

    QString menuCommand() {
        std::vector<QAction*> actions;
        for (QAction* top : main_.menuBar()->actions()) {
            if (!top->isEnabled() || !top->menu())
                continue;
            for (QAction* action : top->menu()->actions())
                if (action->isEnabled() && !action->isSeparator())
                    actions.push_back(action);
        }
        if (actions.empty())
            return QStringLiteral("no menu command");
        QAction* action = actions[randomBetween(random_, 0, int(actions.size()) - 1)];
        action->trigger();
        return action->objectName();
    }

    QString paletteClick() {
        std::vector<QMdiSubWindow*> frames;
        for (QMdiSubWindow* frame : main_.workspace()->subWindowList())
            if (qobject_cast<PaletteWindow*>(frame->widget()) && frame->isVisible() &&
                frame->isEnabled())
                frames.push_back(frame);
        if (frames.empty())
            return QStringLiteral("no palette");
        QWidget* palette = frames[randomBetween(random_, 0, int(frames.size()) - 1)]->widget();
        QWidget* target = palette;
        const auto cells = poking::controlsIn(palette);
        if (!cells.empty() && chance(random_, 80))
            target = cells[randomBetween(random_, 0, int(cells.size()) - 1)];
        const Qt::MouseButton button = chance(random_, 85) ? Qt::LeftButton : Qt::RightButton;
        const QPointF at = poking::somewhereIn(target, random_);
        poking::clickAt(target, at, button);
        return QStringLiteral("%1 click in %2 on %3")
            .arg(button == Qt::LeftButton ? "left" : "right", palette->objectName(),
                 target->objectName());
    }

    frmMapEdit* view() const { return main_.hasMapEdit() ? &main_.mapEdit() : nullptr; }

    Qt::MouseButton randomButton() {
        return chance(random_, 75) ? Qt::LeftButton : Qt::RightButton;
    }

    // Anywhere in the drawing area, or a little or far outside it, as a held button lets
    // the pointer go.
    QPointF viewPosition(const frmMapEdit& v) {
        const QWidget* picture = v.picMap;
        const int margin = chance(random_, 20) ? 400 : 24;
        return {randomBetween(random_, -margin, picture->width() + margin) + 0.5,
                randomBetween(random_, -margin, picture->height() + margin) + 0.5};
    }

    QString press(Qt::MouseButton button) {
        frmMapEdit* v = view();
        if (!v)
            return QStringLiteral("press (no map view)");
        const QPointF at = viewPosition(*v);
        held_ |= button;
        poking::sendMouse(v->picMap, QEvent::MouseButtonPress, at, button, held_);
        return QStringLiteral("press %1 at %2,%3").arg(buttonName(button)).arg(at.x()).arg(at.y());
    }

    QString move() {
        frmMapEdit* v = view();
        if (!v)
            return QStringLiteral("move (no map view)");
        const QPointF at = viewPosition(*v);
        poking::sendMouse(v->picMap, QEvent::MouseMove, at, Qt::NoButton, held_);
        return QStringLiteral("move to %1,%2 holding %3").arg(at.x()).arg(at.y()).arg(int(held_));
    }

    QString release() {
        frmMapEdit* v = view();
        if (!v)
            return QStringLiteral("release (no map view)");
        // Mostly a held button; now and then one the view never saw pressed.
        Qt::MouseButton button = randomButton();
        if ((held_ & Qt::LeftButton) && !(held_ & Qt::RightButton))
            button = chance(random_, 90) ? Qt::LeftButton : button;
        else if ((held_ & Qt::RightButton) && !(held_ & Qt::LeftButton))
            button = chance(random_, 90) ? Qt::RightButton : button;
        held_ &= ~Qt::MouseButtons(button);
        const QPointF at = viewPosition(*v);
        poking::sendMouse(v->picMap, QEvent::MouseButtonRelease, at, button, held_);
        return QStringLiteral("release %1 at %2,%3")
            .arg(buttonName(button))
            .arg(at.x())
            .arg(at.y());
    }

    QString drag() {
        QStringList parts{press(randomButton())};
        for (int i = randomBetween(random_, 1, 8); i > 0; --i) {
            // A scroll in the middle of a drag, by the wheel or the keys, now and then.
            if (chance(random_, 10))
                parts << wheel();
            else if (chance(random_, 10))
                parts << key();
            else
                parts << move();
        }
        parts << release();
        return QStringLiteral("drag: ") + parts.join(QStringLiteral("; "));
    }

    QString wheel() {
        frmMapEdit* v = view();
        if (!v)
            return QStringLiteral("wheel (no map view)");
        const int deltas[] = {120, -120, 240, -360, 15, -40, 1200};
        QPoint angle(0, deltas[randomBetween(random_, 0, 6)]);
        if (chance(random_, 25))
            angle = QPoint(angle.y(), 0);
        // Shift scrolls across; Ctrl zooms around the pointer.
        Qt::KeyboardModifiers modifiers;
        if (chance(random_, 25))
            modifiers |= Qt::ShiftModifier;
        if (chance(random_, 25))
            modifiers |= Qt::ControlModifier;
        const QPointF at = poking::somewhereIn(v->picMap, random_);
        QWheelEvent event(at, v->picMap->mapToGlobal(at), QPoint(), angle, held_, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(v->picMap, &event);
        return QStringLiteral("wheel %1,%2 modifiers %3")
            .arg(angle.x())
            .arg(angle.y())
            .arg(int(modifiers), 0, 16);
    }

    QString key() {
        frmMapEdit* v = view();
        if (!v)
            return QStringLiteral("key (no map view)");
        const int key = chance(random_, 3) ? Qt::Key_F1 : poking::randomKey(random_);
        const Qt::KeyboardModifiers modifiers = poking::randomModifiers(random_);
        poking::pressKey(v->picMap, key, modifiers);
        return QStringLiteral("key %1 modifiers %2").arg(key, 0, 16).arg(int(modifiers), 0, 16);
    }

    QString parameters() {
        frmParameters* dialog = main_.parametersDialog();
        if (!dialog || !dialog->isVisible())
            return QStringLiteral("no parameters dialog");
        switch (randomBetween(random_, 0, 4)) {
        case 0:
            poking::pressKey(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                             Qt::Key_Escape);
            return QStringLiteral("parameters: Escape");
        case 1:
            if (QMdiSubWindow* frame = main_.frameOf(dialog))
                frame->close();
            return QStringLiteral("parameters: close box");
        default:
            return QStringLiteral("parameters: ") + poking::pokeSomewhere(dialog, random_);
        }
    }

    QString frame() {
        const QList<QMdiSubWindow*> frames = main_.workspace()->subWindowList();
        if (frames.isEmpty())
            return QStringLiteral("no window");
        QMdiSubWindow* frame = frames.at(randomBetween(random_, 0, int(frames.size()) - 1));
        const QString name = frame->objectName();
        switch (randomBetween(random_, 0, 5)) {
        case 0: {
            const QSize size(randomBetween(random_, 20, 900), randomBetween(random_, 20, 700));
            frame->resize(size);
            return QStringLiteral("resize %1 to %2 x %3")
                .arg(name)
                .arg(size.width())
                .arg(size.height());
        }
        case 1:
            frame->showMaximized();
            return QStringLiteral("maximize ") + name;
        case 2:
            frame->showNormal();
            return QStringLiteral("restore ") + name;
        case 3:
            frame->showMinimized();
            return QStringLiteral("minimize ") + name;
        case 4:
            frame->close();
            return QStringLiteral("close ") + name;
        default:
            main_.workspace()->setActiveSubWindow(frame);
            return QStringLiteral("activate ") + name;
        }
    }

    // Where the map view's picture differs from a full repaint of it, or an empty text.
    // Foreground marks are left alone when Highlight Foreground is switched, so a block
    // whose picture differs only on its outline is as it should be.
    QString viewDifference() {
        frmMapEdit* v = view();
        if (!v || !state_.doc.hasMap())
            return {};
        const QImage shown = v->picMap->viewImage();
        v->refresh();
        const QImage full = v->picMap->viewImage();
        if (shown.size() != full.size())
            return QStringLiteral("the view's picture is %1 x %2, a full repaint %3 x %4")
                .arg(shown.width())
                .arg(shown.height())
                .arg(full.width())
                .arg(full.height());
        // A block is 16 pixels at 100 %; its mark is one map pixel wide, and at least one
        // screen pixel.
        const int Block = v->zoom().blockPixels();
        const int mark = std::max(1, Block / 16);
        for (int y = 0; y + Block <= full.height(); y += Block)
            for (int x = 0; x + Block <= full.width(); x += Block) {
                const QImage a = shown.copy(x, y, Block, Block);
                const QImage b = full.copy(x, y, Block, Block);
                if (a != b && !sameButMark(a, b, mark))
                    return QStringLiteral("the view's block %1, %2 differs from a full repaint "
                                          "(scroll %3, %4, tool %5, zoom %6 %)")
                        .arg(x / Block)
                        .arg(y / Block)
                        .arg(v->HScroll->value())
                        .arg(v->VScroll->value())
                        .arg(state_.ToolMode)
                        .arg(v->zoom().percent());
            }
        return {};
    }

    // Whether two pictures of a block differ only on the block's outline, where its
    // foreground mark lies (under or over a path line crossing it).
    static bool sameButMark(const QImage& a, const QImage& b, int mark) {
        for (int y = mark; y + mark < a.height(); ++y)
            for (int x = mark; x + mark < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    }

    static QString buttonName(Qt::MouseButton button) {
        return button == Qt::LeftButton ? QStringLiteral("left") : QStringLiteral("right");
    }

    QString readsBack(const QString& path, bool sameDocument) const {
        const QByteArray bytes = MapFolder::readFile(path);
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
        const auto read = qx::readMapFile({data, std::size_t(bytes.size())}, qx::MapDocument{});
        if (!read.ok())
            return QStringLiteral("a saved map does not read back (%1): %2")
                .arg(path, QString::fromStdString(read.error()));
        const auto again = qx::writeMapFile(*read);
        if (!again.ok() || !std::equal(again->begin(), again->end(), data, data + bytes.size()) ||
            again->size() != std::size_t(bytes.size()))
            return QStringLiteral("a saved map does not write back the same bytes: ") + path;
        if (sameDocument) {
            qx::MapDocument saved = state_.doc;
            saved.DirtyFlags = 0;
            if (!(saved == *read))
                return QStringLiteral("the saved map reads back as another document: ") + path;
        }
        return {};
    }

    static QString rebuildsThroughQxm(const QString& qxm, const QString& path) {
        const QString json = path + QStringLiteral(".json");
        const QString rebuilt = path + QStringLiteral(".rebuilt.qxm");
        for (const QStringList& args :
             {QStringList{"dump", path, "-o", json}, QStringList{"build", json, "-o", rebuilt}}) {
            QProcess process;
            process.start(qxm, args);
            if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
                process.exitCode() != 0)
                return QStringLiteral("qxm %1 failed: %2")
                    .arg(args.join(' '), QString::fromLocal8Bit(process.readAllStandardError()));
        }
        if (MapFolder::readFile(rebuilt) != MapFolder::readFile(path))
            return QStringLiteral("qxm dump and build do not give back the saved bytes of ") + path;
        return {};
    }

    frmMain& main_;
    const qx::Qxrked& state_;
    RandomPrompter& prompter_;
    MapFolder& folder_;
    std::mt19937 random_;
    Qt::MouseButtons held_;
};
