#pragma once

// Works the modal dialogs that a random step opens (New's size dialog, the message
// editor, the robot dialog, the template manager, the About box): a few random actions
// on each, then OK, Enter, Escape or the close box; a dialog still open after that is
// rejected, so that no step waits for ever.

#include "app/frminitialize.h"
#include "support/widgetpoking.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <random>

class ModalDriver {
public:
    // Drives dialogs while it lives; `log` receives a description of each action.
    ModalDriver(std::mt19937& random, QStringList& log) : random_(random), log_(log) { schedule(); }
    ~ModalDriver() { delete context_; }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

private:
    // A fresh timer each time: a timer does not fire again inside its own handler, and an
    // action may open a dialog of its own.
    void schedule() {
        QTimer::singleShot(0, context_, [this] {
            schedule();
            tick();
        });
    }

    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal != current_) {
            current_ = modal;
            ticks_ = 0;
            actions_ = randomBetween(random_, 0, 6);
        }
        ++ticks_;
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (ticks_ > actions_ + 3 && dialog) {
            log_ << QStringLiteral("  %1: reject").arg(modal->objectName());
            dialog->reject();
        } else if (ticks_ > actions_) {
            finish(modal);
        } else if (auto* sizes = qobject_cast<frmInitialize*>(modal);
                   sizes && chance(random_, 50)) {
            // Sizes that make a map, now and then a big one.
            const int big = chance(random_, 10) ? 255 : 60;
            sizes->txtWidth->setText(QString::number(randomBetween(random_, 20, big)));
            sizes->txtHeight->setText(QString::number(randomBetween(random_, 20, big)));
            log_ << QStringLiteral("  frmInitialize: sizes %1 x %2")
                        .arg(sizes->txtWidth->text(), sizes->txtHeight->text());
        } else {
            log_ << QStringLiteral("  %1: %2")
                        .arg(modal->objectName(), poking::pokeSomewhere(modal, random_));
        }
    }

    void finish(QWidget* modal) {
        switch (randomBetween(random_, 0, 3)) {
        case 0:
            for (auto* button : modal->findChildren<QPushButton*>())
                if (button->isDefault() && button->isVisible()) {
                    log_ << QStringLiteral("  %1: click %2")
                                .arg(modal->objectName(), button->text());
                    button->click();
                    return;
                }
            [[fallthrough]];
        case 1:
            log_ << QStringLiteral("  %1: Enter").arg(modal->objectName());
            poking::pressKey(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
            return;
        case 2:
            log_ << QStringLiteral("  %1: Escape").arg(modal->objectName());
            poking::pressKey(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Escape);
            return;
        default:
            log_ << QStringLiteral("  %1: close box").arg(modal->objectName());
            modal->close();
            return;
        }
    }

    std::mt19937& random_;
    QStringList& log_;
    QObject* context_ = new QObject;
    QPointer<QWidget> current_;
    int ticks_ = 0;
    int actions_ = 0;
};
