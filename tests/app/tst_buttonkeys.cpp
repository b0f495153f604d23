#include "app/frmabout.h"
#include "app/frminitialize.h"
#include "app/frmmain.h"
#include "dialogs/frmparameters.h"
#include "dialogs/frmspriteedit.h"
#include "document/qxrked.h"
#include "editor/buttonkeys.h"
#include "editor/qtprompter.h"
#include "support/editorfixture.h"
#include "support/keyboardfocus.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

// Enter and Space on a focused button press that button; Enter anywhere else presses the
// default button, and only the focused one in a window without a default.

namespace {

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
const Key Return{Qt::Key_Return, Qt::NoModifier};
const Key KeypadEnter{Qt::Key_Enter, Qt::KeypadModifier};
const Key Space{Qt::Key_Space, Qt::NoModifier};

void pressOnFocus(const Key& key) {
    QVERIFY(pressOnFocus(key.key, key.modifiers));
}

enum class WindowKind { Dialog, DialogWithoutDefault, PlainWindow };

// A text box, OK and Cancel in a window of the given kind; each press is recorded.
struct SampleWindow {
    explicit SampleWindow(WindowKind kind) {
        window = kind == WindowKind::PlainWindow ? std::make_unique<QWidget>()
                                                 : std::make_unique<QDialog>();
        field = new QLineEdit(window.get());
        ok = new QPushButton(QStringLiteral("OK"), window.get());
        cancel = new QPushButton(QStringLiteral("Cancel"), window.get());
        ok->move(0, 40);
        cancel->move(0, 80);
        QObject::connect(ok, &QPushButton::clicked, [this] { pressed << QStringLiteral("ok"); });
        QObject::connect(cancel, &QPushButton::clicked,
                         [this] { pressed << QStringLiteral("cancel"); });
        SetButtonKeys(*window, kind == WindowKind::DialogWithoutDefault ? nullptr : ok);
    }

    QWidget* named(const QString& name) const {
        if (name == "ok")
            return ok;
        if (name == "cancel")
            return cancel;
        return field;
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QStringList pressed;
};

// Runs `answer` on the message box that `ask` opens, once it is on screen.
template <typename Ask> auto answeringTheBox(Ask ask, std::function<void(QMessageBox&)> answer) {
    // The poll holds itself weakly (a strong hold would be a cycle that never frees); it
    // lives until `ask` returns.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [self = std::weak_ptr(poll), answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (const auto again = self.lock())
                QTimer::singleShot(10, *again);
            return;
        }
        answer(*box);
        // A key that pressed no button leaves the box open; close it so the test ends.
        if (box->isVisible())
            box->reject();
    };
    QTimer::singleShot(0, *poll);
    return ask();
}

} // namespace

Q_DECLARE_METATYPE(WindowKind)
Q_DECLARE_METATYPE(Key)
Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

class ButtonKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keysGoToTheFocusedButtonOrTheDefault_data();
    void keysGoToTheFocusedButtonOrTheDefault();
    void theDefaultTakesEnterAgainOnceTheFocusLeavesTheButtons();
    void aWindowWithoutADefaultNeverGetsOne();
    void newMapDialogCancelTakesEnterWhenFocused_data();
    void newMapDialogCancelTakesEnterWhenFocused();
    void newMapDialogEnterInAFieldIsOk();
    void aboutBoxOkTakesEnterAndSpace();
    void templateManagerFocusedButtonTakesEnter();
    void parametersFocusedCancelTakesEnter();
    void messageBoxesFollowTheFocus_data();
    void messageBoxesFollowTheFocus();
};

void ButtonKeysTest::keysGoToTheFocusedButtonOrTheDefault_data() {
    QTest::addColumn<WindowKind>("kind");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Key>("key");
    QTest::addColumn<QString>("pressed"); // empty: none

    const struct {
        const char* name;
        WindowKind kind;
    } kinds[] = {{"dialog", WindowKind::Dialog},
                 {"dialog without default", WindowKind::DialogWithoutDefault},
                 {"plain window", WindowKind::PlainWindow}};
    const struct {
        const char* name;
        Key key;
    } keys[] = {{"Return", Return}, {"keypad Enter", KeypadEnter}, {"Space", Space}};
    for (const auto& kind : kinds)
        for (const auto& key : keys) {
            for (const char* button : {"ok", "cancel"})
                QTest::addRow("%s, %s on %s", kind.name, key.name, button)
                    << kind.kind << button << key.key << button;
            const bool enterPressesDefault =
                key.key.key != Qt::Key_Space && kind.kind != WindowKind::DialogWithoutDefault;
            QTest::addRow("%s, %s in the text box", kind.name, key.name)
                << kind.kind << "field" << key.key << (enterPressesDefault ? "ok" : "");
        }
}

void ButtonKeysTest::keysGoToTheFocusedButtonOrTheDefault() {
    QFETCH(WindowKind, kind);
    QFETCH(QString, focus);
    QFETCH(Key, key);
    QFETCH(QString, pressed);
    SampleWindow sample(kind);
    QVERIFY(showActive(*sample.window));
    sample.field->setFocus();
    QVERIFY(tabTo(sample.named(focus)));

    pressOnFocus(key);

    QCOMPARE(sample.pressed, pressed.isEmpty() ? QStringList() : QStringList{pressed});
}

void ButtonKeysTest::theDefaultTakesEnterAgainOnceTheFocusLeavesTheButtons() {
    for (WindowKind kind : {WindowKind::Dialog, WindowKind::PlainWindow}) {
        SampleWindow sample(kind);
        QVERIFY(showActive(*sample.window));
        sample.field->setFocus();
        QVERIFY(tabTo(sample.cancel));
        if (kind == WindowKind::Dialog) {
            // The default frame stands on the focused button meanwhile.
            QVERIFY(sample.cancel->isDefault());
            QVERIFY(!sample.ok->isDefault());
        }
        QVERIFY(tabTo(sample.field));
        QVERIFY(sample.ok->isDefault());
        QVERIFY(!sample.cancel->isDefault());

        pressOnFocus(Return);

        QCOMPARE(sample.pressed, QStringList{QStringLiteral("ok")});
    }
}

void ButtonKeysTest::aWindowWithoutADefaultNeverGetsOne() {
    SampleWindow sample(WindowKind::DialogWithoutDefault);
    QVERIFY(showActive(*sample.window));
    sample.field->setFocus();
    QVERIFY(tabTo(sample.ok));
    QVERIFY(tabTo(sample.cancel));
    QVERIFY(tabTo(sample.field));

    pressOnFocus(Return);

    QVERIFY(sample.pressed.isEmpty());
    QVERIFY(!sample.ok->isDefault());
    QVERIFY(!sample.cancel->isDefault());
    QVERIFY(sample.window->isVisible());
}

void ButtonKeysTest::newMapDialogCancelTakesEnterWhenFocused_data() {
    QTest::addColumn<Key>("key");
    QTest::newRow("Return") << Return;
    QTest::newRow("keypad Enter") << KeypadEnter;
    QTest::newRow("Space") << Space;
}

void ButtonKeysTest::newMapDialogCancelTakesEnterWhenFocused() {
    QFETCH(Key, key);
    ScriptedPrompter prompter;
    frmInitialize dialog(prompter);
    QVERIFY(showActive(dialog));
    dialog.txtWidth->setFocus();
    QTest::keyClicks(dialog.txtWidth, QStringLiteral("30"));
    QVERIFY(tabTo(dialog.cmdCancel));

    pressOnFocus(key);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(prompter.messages.empty());
}

void ButtonKeysTest::newMapDialogEnterInAFieldIsOk() {
    ScriptedPrompter prompter;
    frmInitialize dialog(prompter);
    QVERIFY(showActive(dialog));
    dialog.txtWidth->setFocus();
    QTest::keyClicks(dialog.txtWidth, QStringLiteral("30"));
    // Tabbing through the buttons leaves OK the default.
    QVERIFY(tabTo(dialog.cmdCancel));
    QVERIFY(tabTo(dialog.txtHeight));
    QTest::keyClicks(dialog.txtHeight, QStringLiteral("40"));

    pressOnFocus(Return);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(int(dialog.mapWidth()), 30);
    QCOMPARE(int(dialog.mapHeight()), 40);
}

void ButtonKeysTest::aboutBoxOkTakesEnterAndSpace() {
    for (const Key& key : {Return, Space}) {
        frmAbout about;
        QVERIFY(showActive(about));
        QCOMPARE(QApplication::focusWidget(), about.cmdOK);
        pressOnFocus(key);
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
}

void ButtonKeysTest::templateManagerFocusedButtonTakesEnter() {
    EditorFixture editor;
    setUpNewMap(editor.main.document(), 20, 20);
    frmSpriteEdit dialog(editor.main.document(), editor.prompter, &editor.main);
    QVERIFY(showActive(dialog));
    dialog.lstSpriteTemplates->setFocus();
    QVERIFY(tabTo(dialog.cmdDeactivate));

    pressOnFocus(Return);

    // Deactivate ran, with no active sprite selected; Close did not.
    QVERIFY(dialog.isVisible());
    QCOMPARE(editor.prompter.messages.size(), std::size_t{1});
    QCOMPARE(editor.prompter.messages.front().text,
             QStringLiteral("An active sprite must be selected to deacivate."));

    QVERIFY(tabTo(dialog.cmdClose));
    pressOnFocus(Return);
    QVERIFY(!dialog.isVisible());
}

void ButtonKeysTest::parametersFocusedCancelTakesEnter() {
    ScriptedPrompter prompter;
    frmMain main(prompter);
    const qx::Qxrked& state = main.state();
    main.setQuitHandler([] {});
    main.resize(800, 600);
    QVERIFY(showActive(main));
    const qx::FunctionCode earlier{48, 1, 2};
    qx::Qxrked& setUp = TestState::of(main.document());
    setUp.CurrentFunctionCode = earlier;
    setUp.ToolMode = qx::tool::Functions;
    setUp.CurrentItem = 23;
    main.showParameters(14, qx::tool::Shapes);
    QPointer<frmParameters> dialog = main.parametersDialog();
    QVERIFY(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("txtParams0"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
    QVERIFY(field && cancel);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("7"));
    QVERIFY(tabTo(cancel));

    pressOnFocus(Return);

    QVERIFY(state.CurrentFunctionCode == earlier);
    QCOMPARE(int(state.CurrentItem), 14);
    QCOMPARE(int(state.ToolMode), int(qx::tool::Shapes));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(dialog.isNull());
}

void ButtonKeysTest::messageBoxesFollowTheFocus_data() {
    QTest::addColumn<MessageButtons>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<Key>("key");
    QTest::addColumn<MessageAnswer>("answer");
    QTest::newRow("Yes No: Enter on the default Yes")
        << MessageButtons::YesNo << 0 << 0 << Return << MessageAnswer::Yes;
    QTest::newRow("Yes No: Enter on the default No")
        << MessageButtons::YesNo << 1 << 0 << Return << MessageAnswer::No;
    QTest::newRow("Yes No: Tab to No, Enter")
        << MessageButtons::YesNo << 0 << 1 << Return << MessageAnswer::No;
    QTest::newRow("Yes No: Tab to Yes, keypad Enter")
        << MessageButtons::YesNo << 1 << 1 << KeypadEnter << MessageAnswer::Yes;
    QTest::newRow("OK Cancel: Tab to Cancel, Enter")
        << MessageButtons::OkCancel << 0 << 1 << Return << MessageAnswer::Cancel;
    QTest::newRow("OK Cancel: Tab to Cancel, Space")
        << MessageButtons::OkCancel << 0 << 1 << Space << MessageAnswer::Cancel;
    QTest::newRow("OK Cancel: Tab to OK, Enter")
        << MessageButtons::OkCancel << 1 << 1 << Return << MessageAnswer::Ok;
}

void ButtonKeysTest::messageBoxesFollowTheFocus() {
    QFETCH(MessageButtons, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, tabs);
    QFETCH(Key, key);
    QFETCH(MessageAnswer, answer);
    QWidget parent;
    QVERIFY(showActive(parent));
    QtPrompter prompter;
    prompter.setParent(&parent);

    const MessageAnswer given = answeringTheBox(
        [&] {
            return prompter.message(QStringLiteral("Sure?"), buttons, MessageIcon::Question,
                                    defaultButton, QStringLiteral("Quarrix PC Map Editor"));
        },
        [&](QMessageBox& box) {
            // The offscreen platform does not make the box the active window: the keys go
            // to the box's own focus.
            for (int i = 0; i < tabs; ++i)
                QTest::keyClick(box.focusWidget(), Qt::Key_Tab);
            QVERIFY(qobject_cast<QPushButton*>(box.focusWidget()));
            QTest::keyClick(box.focusWidget(), key.key, key.modifiers);
            QVERIFY(!box.isVisible());
        });

    QCOMPARE(int(given), int(answer));
}

QTEST_MAIN(ButtonKeysTest)
#include "tst_buttonkeys.moc"
