#include "document/dirtyflags.h"
#include "document/qxrked.h"
#include "editor/qtprompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs `look` on the modal dialog the prompter is about to show, once it is up.
template <typename Dialog> void whenShown(std::function<void(Dialog&)> look) {
    QTimer::singleShot(0, [look] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        look(*dialog);
    });
}

} // namespace

class QtPrompterTest : public QObject {
    Q_OBJECT

private slots:
    void confirmationShowsEachPartOnItsOwnLine();
    void markupInATextIsShownAsItIs();
    void offeredFileComesBackAsItWas_data();
    void offeredFileComesBackAsItWas();
};

// The confirmation separates its lines by carriage returns alone; the box shows each of
// them on a line of its own, and Enter answers Cancel.
void QtPrompterTest::confirmationShowsEachPartOnItsOwnLine() {
    const auto text = qx::discardChangesText(qx::dirty::IconMap | qx::dirty::Sprites |
                                             qx::dirty::RobotStatistics);
    QVERIFY(text);
    QString shown;
    whenShown<QMessageBox>([&shown](QMessageBox& box) {
        shown = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        QTest::keyClick(&box, Qt::Key_Return);
    });
    QtPrompter prompter;
    const MessageAnswer answer =
        prompter.message(QString::fromStdString(*text), MessageButtons::OkCancel,
                         MessageIcon::Warning, 1, Prompter::programTitle());
    QCOMPARE(answer, MessageAnswer::Cancel);
    QCOMPARE(shown.split(QLatin1Char('\n')),
             (QStringList{"Changes have been made to the following items:", "Icon map", "Sprites",
                          "Robot statistics", "Do you wish you continue without saving?"}));
}

void QtPrompterTest::markupInATextIsShownAsItIs() {
    Qt::TextFormat format = Qt::AutoText;
    whenShown<QMessageBox>([&format](QMessageBox& box) {
        format = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->textFormat();
        box.button(QMessageBox::Ok)->click();
    });
    QtPrompter prompter;
    prompter.tell(QStringLiteral("Cannot open \"/maps/<b>new</b>.qxm\""));
    QCOMPARE(format, Qt::PlainText);
}

void QtPrompterTest::offeredFileComesBackAsItWas_data() {
    QTest::addColumn<QString>("name"); // below a temporary folder
    QTest::newRow("existing folder") << "map.qxm";
    QTest::newRow("missing folder") << "missing/map.qxm";
    QTest::newRow("missing folders") << "missing/deeper/map.qxm";
    QTest::newRow("a file where a folder should be") << "file/map.qxm";
}

// After a save failed because its folder is missing, the next file dialog offers that
// path; taken as it is, it names the same path again.
void QtPrompterTest::offeredFileComesBackAsItWas() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString offered = dir.filePath(name);

    QString folder;
    whenShown<QFileDialog>([&folder](QFileDialog& dialog) {
        folder = dialog.directory().absolutePath();
        QTest::keyClick(&dialog, Qt::Key_Return);
        if (dialog.isVisible()) // the dialog did not take the path it offered
            dialog.reject();
    });
    QtPrompter prompter;
    const auto chosen =
        prompter.saveFileName({QStringLiteral("Save Map"), QStringLiteral("Quarrix Map|*.qxm"),
                               QStringLiteral("QXM"), offered});
    QCOMPARE(chosen.value_or(QStringLiteral("(cancelled)")), offered);
    // The dialog shows the nearest folder that exists.
    QCOMPARE(QDir(folder).canonicalPath(), QDir(dir.path()).canonicalPath());
}

QTEST_MAIN(QtPrompterTest)
#include "tst_qtprompter.moc"
