// The dialogs read typed numbers with the period as the decimal point while the C library
// runs under a German locale, as Qt sets it from the environment at start-up.

#include "app/frminitialize.h"
#include "dialogs/frmrobot.h"
#include "support/editorfixture.h"
#include "support/germanlocale.h"
#include "support/scriptedprompter.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

class GermanNumbersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void newMapSizes_data();
    void newMapSizes();
    void robotStatistics_data();
    void robotStatistics();

private:
    std::unique_ptr<GermanLocale> german_;
};

void GermanNumbersTest::init() {
    german_ = std::make_unique<GermanLocale>();
    if (!german_->active()) {
        if (GermanLocale::required())
            QFAIL(GermanLocale::Missing);
        QSKIP(GermanLocale::Missing);
    }
}

void GermanNumbersTest::cleanup() {
    german_.reset();
}

void GermanNumbersTest::newMapSizes_data() {
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<int>("mapWidth"); // 0: refused
    QTest::addColumn<int>("mapHeight");
    QTest::newRow("19.5") << "19.5"
                          << "30" << 0 << 0;
    QTest::newRow("20.5 and 253.5 round to even") << "20.5"
                                                  << "253.5" << 20 << 254;
    QTest::newRow("254.5") << "254.5"
                           << "30" << 254 << 30;
    QTest::newRow("255.4") << "255.4"
                           << "30" << 0 << 0;
    QTest::newRow("a comma ends the number") << "30,9"
                                             << "2,55e2" << 30 << 0;
    QTest::newRow("exponent") << "2.55e2"
                              << "&H20" << 255 << 32;
}

void GermanNumbersTest::newMapSizes() {
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(int, mapWidth);
    QFETCH(int, mapHeight);
    ScriptedPrompter prompter;
    frmInitialize dialog(prompter);
    dialog.show();
    dialog.txtWidth->setText(width);
    dialog.txtHeight->setText(height);
    dialog.cmdOK->click();
    if (mapWidth == 0 || mapHeight == 0) {
        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.messages.size(), std::size_t{1});
        return;
    }
    QVERIFY(prompter.messages.empty());
    QCOMPARE(int(dialog.mapWidth()), mapWidth);
    QCOMPARE(int(dialog.mapHeight()), mapHeight);
}

void GermanNumbersTest::robotStatistics_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused
    QTest::newRow("half goes down to even") << "2.5" << 2;
    QTest::newRow("half goes up to even") << "3.5" << 4;
    QTest::newRow("exponent") << "1.5e3" << 1500;
    QTest::newRow("a comma ends the number") << "7,9" << 7;
    QTest::newRow("rounds out of range") << "32767.5" << -1;
}

void GermanNumbersTest::robotStatistics() {
    QFETCH(QString, typed);
    QFETCH(int, stored);
    EditorFixture editor;
    setUpNewMap(editor.main.document(), 20, 20);
    editor.setUp().doc.RobotStats[qx::RobotStats::Field::Wrench] = 77;
    frmRobot dialog(editor.main.document(), editor.prompter, &editor.main);
    dialog.txtRobot[9]->setText(typed); // the Wrench box
    dialog.cmdOK->click();
    QCOMPARE(int(editor.state.doc.RobotStats[qx::RobotStats::Field::Wrench]),
             stored < 0 ? 77 : stored);
    QCOMPARE(editor.prompter.messages.size(), std::size_t{stored < 0 ? 1u : 0u});
}

QTEST_MAIN(GermanNumbersTest)
#include "tst_germannumbers.moc"
