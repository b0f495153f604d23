#include "editor/buttonkeys.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

bool isEnter(const QEvent& event) {
    if (event.type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(event);
    const auto modifiers = key.modifiers();
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier);
}

bool pressIfUsable(QPushButton* button) {
    if (!button || !button->isVisible() || !button->isEnabled())
        return false;
    button->click();
    return true;
}

// Takes Enter on the window's buttons and, where no one else took it, on the window.
// A push button takes Enter of its own only when it is auto-default, and Qt makes an
// auto-default button that once had the focus the lasting default of a dialog that has
// none, so the key is not left to the buttons.
class EnterPressesButtons : public QObject {
public:
    EnterPressesButtons(QWidget& window, QPushButton* defaultButton)
        : QObject(&window), window_(window), default_(defaultButton) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!isEnter(*event))
            return false;
        if (watched == &window_)
            return pressIfUsable(default_);
        return pressIfUsable(qobject_cast<QPushButton*>(watched));
    }

private:
    QWidget& window_;
    QPointer<QPushButton> default_;
};

} // namespace

void SetButtonKeys(QWidget& window, QPushButton* defaultButton) {
    auto* filter = new EnterPressesButtons(window, defaultButton);
    window.installEventFilter(filter);
    // In a dialog with a default button, Qt draws the default frame on the button that
    // has the focus and gives it back to the default one when the focus leaves the
    // buttons; elsewhere the default button keeps its frame.
    const bool frameFollowsFocus = defaultButton && qobject_cast<QDialog*>(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->installEventFilter(filter);
        button->setAutoDefault(frameFollowsFocus);
        button->setDefault(button == defaultButton);
    }
}
