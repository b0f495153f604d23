#include "app/frmmain.h"
#include "app/helpfile.h"
#include "palettes/historywindow.h"
#include "palettes/problemswindow.h"
#include "support/editorfixture.h"

#include <QAction>
#include <QDir>
#include <QRegularExpression>
#include <QShortcut>
#include <QTextDocumentFragment>
#include <QtTest>

namespace {

// The text of the help's "Keyboard Shortcuts" topic, with the minus sign it writes for
// the minus key read as the key's own character.
QString shortcutsTopicText() {
    const QString sourceDir = qEnvironmentVariable("QX_SOURCE_DIR");
    if (sourceDir.isEmpty())
        return {};
    const auto help =
        qx::HelpFile::load(QDir(sourceDir).filePath(QStringLiteral("resources/help/QXRK.HLP")));
    if (!help.ok())
        return {};
    for (const qx::HelpTopic& topic : help.file->topics())
        if (topic.title == QStringLiteral("Keyboard Shortcuts"))
            return QTextDocumentFragment::fromHtml(topic.bodyHtml)
                .toPlainText()
                .replace(QChar(0x2212), QLatin1Char('-'));
    return {};
}

// Every key sequence `window` and the widgets inside it answer to as shortcuts and
// actions, as this platform names them.
QStringList shortcutsOf(const QWidget& window) {
    QStringList keys;
    for (const QShortcut* shortcut : window.findChildren<QShortcut*>())
        for (const QKeySequence& key : shortcut->keys())
            keys << key.toString(QKeySequence::NativeText);
    for (const QAction* action : window.findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            keys << key.toString(QKeySequence::NativeText);
    keys.removeDuplicates();
    return keys;
}

} // namespace

class TestKeyboardShortcuts : public QObject {
    Q_OBJECT

private slots:
    void helpNamesEveryShortcut();
};

// A shortcut added to the main window or a window inside it without a line in the help's
// list of keys fails here. (The help window's Back and Forward keys are the platform's
// own, and differ between platforms.)
void TestKeyboardShortcuts::helpNamesEveryShortcut() {
    const QString help = shortcutsTopicText();
    QVERIFY(!help.isEmpty());
    EditorFixture editor;
    editor.setUp().doc.makeNewMap(20, 20);
    editor.main.InitView();
    editor.main.historyWindow();
    editor.main.problemsWindow();
    QStringList keys = shortcutsOf(editor.main);
    QVERIFY(
        keys.contains(QKeySequence(HistoryWindow::Shortcut).toString(QKeySequence::NativeText)));
    QVERIFY(
        keys.contains(QKeySequence(ProblemsWindow::Shortcut).toString(QKeySequence::NativeText)));
    for (const QString& key : keys) {
        // The key on its own: Ctrl+H is not named by Ctrl+Home.
        const QRegularExpression named(
            QStringLiteral("(^|[^\\w+])%1($|\\W)").arg(QRegularExpression::escape(key)));
        QVERIFY2(help.contains(named), qPrintable(QStringLiteral("the help does not name ") + key));
    }
}

QTEST_MAIN(TestKeyboardShortcuts)
#include "tst_keyboardshortcuts.moc"
