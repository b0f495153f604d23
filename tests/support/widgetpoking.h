#pragma once

// What a random user does to some control of a window: clicks it with either button,
// types or pastes odd texts into a text box, picks lines of a list, presses keys.
// Events are sent as the window system delivers them; the widgets they reach may be
// destroyed by them, so every pointer is checked again after an event.

#include "dialogs/linetextbox.h"
#include "support/oddtext.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QTest>
#include <QWidget>
#include <random>
#include <vector>

namespace poking {

inline void sendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
    if (!widget)
        return;
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, buttons, modifiers);
    QCoreApplication::sendEvent(widget, &event);
}

inline void clickAt(QWidget* widget, QPointF at, Qt::MouseButton button) {
    QPointer<QWidget> alive(widget);
    sendMouse(alive, QEvent::MouseButtonPress, at, button, button);
    sendMouse(alive, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// A key pressed and released as the window system delivers it: shortcuts first, then the
// widget.
inline void pressKey(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = {}) {
    QPointer<QWidget> alive(widget);
    if (!alive)
        return;
    // With the key's text given, so that QTest need not know every key's character.
    const QString text = key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::ControlModifier)
                             ? QString(QChar(key)).toLower()
                             : QString();
    QTest::sendKeyEvent(QTest::Press, alive, static_cast<Qt::Key>(key), text, modifiers);
    if (alive)
        QTest::sendKeyEvent(QTest::Release, alive, static_cast<Qt::Key>(key), text, modifiers);
}

inline QPointF somewhereIn(const QWidget* widget, std::mt19937& random) {
    return {randomBetween(random, 0, std::max(0, widget->width() - 1)) + 0.5,
            randomBetween(random, 0, std::max(0, widget->height() - 1)) + 0.5};
}

// The visible, enabled controls below `root`, menus left out: a click on the menu bar
// would leave a menu open that the next steps would not know about.
inline std::vector<QWidget*> controlsIn(QWidget* root) {
    std::vector<QWidget*> controls;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || qobject_cast<QMenuBar*>(w) ||
            qobject_cast<QMenu*>(w) || w->window() != root->window())
            continue;
        controls.push_back(w);
    }
    return controls;
}

inline int randomKey(std::mt19937& random) {
    // The editing keys with Ctrl as well, for the shortcuts of the windows.
    static const int keys[] = {
        Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Tab, Qt::Key_Space,
        Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
        Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_A, Qt::Key_C,
        Qt::Key_V, Qt::Key_X, Qt::Key_Y, Qt::Key_Z, Qt::Key_Insert, Qt::Key_F2, Qt::Key_F10,
        // and the map view's zoom and grid keys
        Qt::Key_Plus, Qt::Key_Equal, Qt::Key_Minus, Qt::Key_0, Qt::Key_G};
    return keys[randomBetween(random, 0, std::size(keys) - 1)];
}

inline Qt::KeyboardModifiers randomModifiers(std::mt19937& random) {
    Qt::KeyboardModifiers modifiers;
    if (chance(random, 20))
        modifiers |= Qt::ControlModifier;
    if (chance(random, 20))
        modifiers |= Qt::ShiftModifier;
    return modifiers;
}

// A one-line text box: QLineEdit or the message editor's own box, which offer the same
// editing calls.
template <typename TextBox> QString pokeTextBox(TextBox* box, std::mt19937& random) {
    const QString text = oddText(random);
    box->setFocus();
    switch (randomBetween(random, 0, 3)) {
    case 0:
        // A paste over the whole text: the box's validator and length limit apply.
        box->selectAll();
        box->insert(text);
        return QStringLiteral("paste over %1: %2").arg(box->objectName(), text.left(40));
    case 1:
        box->insert(text);
        return QStringLiteral("paste into %1: %2").arg(box->objectName(), text.left(40));
    case 2:
        // Typed one character at a time (any character, which QTest's typing would not
        // take).
        for (QChar c : text.left(12)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(box, &press);
        }
        return QStringLiteral("type into %1: %2").arg(box->objectName(), text.left(12));
    default:
        pressKey(box, randomKey(random), randomModifiers(random));
        return QStringLiteral("key in %1").arg(box->objectName());
    }
}

// A list box of either kind: items of its own or lines made by a model.
inline QString pokeList(QAbstractItemView* list, std::mt19937& random) {
    const int row = randomBetween(random, -1, list->model()->rowCount());
    if (chance(random, 50)) {
        // As a click would: the line current and selected; -1 and one past the end none.
        list->setCurrentIndex(list->model()->index(row, 0));
        return QStringLiteral("pick line %1 of %2").arg(row).arg(list->objectName());
    }
    list->setFocus();
    pressKey(list, randomKey(random), randomModifiers(random));
    return QStringLiteral("key in %1").arg(list->objectName());
}

// One action on one of the controls below `root`; a description of it.
inline QString pokeSomewhere(QWidget* root, std::mt19937& random) {
    const std::vector<QWidget*> controls = controlsIn(root);
    if (controls.empty()) {
        pressKey(root, randomKey(random), randomModifiers(random));
        return QStringLiteral("key in %1").arg(root->objectName());
    }
    QWidget* target = controls[randomBetween(random, 0, int(controls.size()) - 1)];
    if (auto* box = qobject_cast<QLineEdit*>(target); box && chance(random, 80))
        return pokeTextBox(box, random);
    if (auto* box = qobject_cast<LineTextBox*>(target); box && chance(random, 80))
        return pokeTextBox(box, random);
    if (auto* list = qobject_cast<QListView*>(target); list && chance(random, 60))
        return pokeList(list, random);
    if (auto* button = qobject_cast<QAbstractButton*>(target); button && chance(random, 50)) {
        button->setFocus();
        // A focused button takes Space and Enter as a click.
        const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
        pressKey(button, keys[randomBetween(random, 0, 2)]);
        return QStringLiteral("key on button %1").arg(button->text());
    }
    const Qt::MouseButton button = chance(random, 75) ? Qt::LeftButton : Qt::RightButton;
    const QPointF at = somewhereIn(target, random);
    const QString name = target->objectName().isEmpty()
                             ? QString::fromLatin1(target->metaObject()->className())
                             : target->objectName();
    clickAt(target, at, button);
    return QStringLiteral("%1 click on %2 at %3,%4")
        .arg(button == Qt::LeftButton ? "left" : "right", name)
        .arg(at.x())
        .arg(at.y());
}

} // namespace poking
