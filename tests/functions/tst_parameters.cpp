#include "app/frmmain.h"
#include "dialogs/frmparameters.h"
#include "document/functioncatalogue.h"
#include "document/mapfile.h"
#include "document/qxrked.h"
#include "editor/editordocument.h"
#include "editor/twips.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmsprites.h"
#include "support/scriptedprompter.h"
#include "support/teststate.h"
#include "view/frmmapedit.h"
#include "view/mapviewfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using qx::FunctionCode;

Q_DECLARE_METATYPE(FunctionCode)

namespace {

const FunctionCode EarlierCode{48, 1, 2};

template <typename T> T* child(const QWidget& parent, const QString& name) {
    T* widget = parent.findChild<T*>(name);
    if (!widget)
        qFatal("the parameters dialog has no %s", qPrintable(name));
    return widget;
}

QString codeText(const std::optional<FunctionCode>& code) {
    if (!code)
        return QStringLiteral("none");
    return QStringLiteral("%1,%2,%3").arg(code->b1).arg(code->b2).arg(code->b3);
}

// A click on a palette, sent as the window system sends it.
void clickPalette(QWidget& palette, QPoint at) {
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(palette.mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&palette, &event);
    }
}

} // namespace

class TestParameters : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hasTheDesignedControls();
    void copyCheckBoxesShowTheirWholeTexts();
    void copyCheckBoxesKeepTheirPlacesInANarrowFont();
    void rowsAndCaptionsPerFunction_data();
    void rowsAndCaptionsPerFunction();
    void isCentredInTheWorkspace();
    void okPacksTheTypedValues_data();
    void okPacksTheTypedValues();
    void badValuesAreToldAndKeepTheDialogOpen_data();
    void badValuesAreToldAndKeepTheDialogOpen();
    void onlyTheFirstBadFieldIsTold();
    void cancelPutsThePreviousToolBack();
    void cancelBackToTheSpriteToolDropsTheSelection();
    void okEncodesTheFunctionTheDialogWasOpenedFor();
    void okMakesTheFunctionToolCurrentAgain();
    void okShowsTheNewCodeInTheToolBarAtOnce();
    void enterPressesOkAndEscapeCancel();
    void eachOpeningStartsEmpty();
    void aPathBeingPlacedKeepsTheSpriteTool_data();
    void aPathBeingPlacedKeepsTheSpriteTool();
    void okAndCancelTellWhatTheyChanged();

private:
    frmParameters& open(int index, int blockCancel = 0, int modeCancel = qx::tool::Functions);
    QLineEdit* field(int row) const;
    QCheckBox* check(int k) const;
    void type(const QStringList& texts);
    void pressOk();
    bool dialogClosed();

    std::unique_ptr<ScriptedPrompter> prompter_;
    std::unique_ptr<frmMain> main_;
    const qx::Qxrked* state_ = nullptr;
    qx::Qxrked& setUp() { return TestState::of(main_->document()); }
    QPointer<frmParameters> dialog_;
};

void TestParameters::init() {
    prompter_ = std::make_unique<ScriptedPrompter>();
    main_ = std::make_unique<frmMain>(*prompter_);
    state_ = &main_->state();
    main_->resize(800, 600);
    main_->show();
    setUp().CurrentFunctionCode = EarlierCode;
    setUp().doc.DirtyFlags = 8;
}

void TestParameters::cleanup() {
    state_ = nullptr;
    main_.reset();
    prompter_.reset();
}

// As the function palette opens it: the selection already switched to the function.
frmParameters& TestParameters::open(int index, int blockCancel, int modeCancel) {
    setUp().ToolMode = qx::tool::Functions;
    setUp().CurrentItem = static_cast<std::uint8_t>(index);
    main_->showParameters(blockCancel, modeCancel);
    dialog_ = main_->parametersDialog();
    if (!dialog_)
        qFatal("showParameters opened no dialog");
    return *dialog_;
}

QLineEdit* TestParameters::field(int row) const {
    return child<QLineEdit>(*dialog_, QStringLiteral("txtParams%1").arg(row));
}

QCheckBox* TestParameters::check(int k) const {
    return child<QCheckBox>(*dialog_, QStringLiteral("chkCopyParm%1").arg(k));
}

void TestParameters::type(const QStringList& texts) {
    for (int row = 0; row < texts.size(); ++row) {
        field(row)->clear();
        QTest::keyClicks(field(row), texts[row]);
    }
}

void TestParameters::pressOk() {
    QTest::mouseClick(child<QPushButton>(*dialog_, "cmdOK"), Qt::LeftButton);
}

// Closing unloads the dialog together with its workspace frame.
bool TestParameters::dialogClosed() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog_.isNull() && main_->parametersDialog() == nullptr;
}

void TestParameters::hasTheDesignedControls() {
    frmParameters& dialog = open(1);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmParameters"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Parameters"));
    QCOMPARE(main_->frameOf(&dialog)->windowTitle(), QStringLiteral("Parameters"));
    QCOMPARE(dialog.size(), QSize(fromTwips(5760), fromTwips(1365)));

    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"lblParams0", twipsRect(120, 120, 2655, 255)},
        {"txtParams0", twipsRect(2880, 120, 1575, 285)},
        {"lblParams1", twipsRect(120, 480, 2655, 255)},
        {"txtParams1", twipsRect(2880, 480, 1575, 285)},
        {"chkCopyParm0", twipsRect(120, 960, 2415, 255)},
        {"chkCopyParm1", twipsRect(2640, 960, 1935, 255)},
        {"cmdOK", twipsRect(4680, 120, 975, 375)},
        {"cmdCancel", twipsRect(4680, 600, 975, 375)},
    };
    for (const auto& p : places)
        QCOMPARE(child<QWidget>(dialog, QString::fromLatin1(p.name))->geometry(), p.place);

    QVERIFY(child<QLabel>(dialog, "lblParams0")->alignment() & Qt::AlignRight);
    QCOMPARE(check(0)->text(), QStringLiteral("Don't copy if shape <> empty"));
    QCOMPARE(check(1)->text(), QStringLiteral("Don't copy if icon <>0"));
    auto* ok = child<QPushButton>(dialog, "cmdOK");
    QCOMPARE(ok->text(), QStringLiteral("&OK"));
    QVERIFY(ok->isDefault());
    QCOMPARE(child<QPushButton>(dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
    QVERIFY(field(0)->text().isEmpty());
    QVERIFY(!check(0)->isChecked() && !check(1)->isChecked());
}

// In the system font the two texts are wider than their designed places; the check boxes
// grow to fit them, side by side, clear of the buttons and inside the dialog.
void TestParameters::copyCheckBoxesShowTheirWholeTexts() {
    frmParameters& dialog = open(17);
    QCheckBox* first = check(0);
    QCheckBox* second = check(1);
    for (QCheckBox* box : {first, second}) {
        QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
        QVERIFY(dialog.rect().contains(box->geometry()));
        QVERIFY(box->geometry().top() >= fromTwips(960));
        for (const char* other : {"cmdOK", "cmdCancel", "txtParams0", "lblParams0"})
            QVERIFY2(!box->geometry().intersects(child<QWidget>(dialog, other)->geometry()), other);
    }
    QCOMPARE(first->x(), fromTwips(120));
    QVERIFY(first->geometry().right() < second->x());
    QCOMPARE(first->y(), second->y());
    QVERIFY(dialog.width() >= fromTwips(5760) && dialog.height() >= fromTwips(1365));
    // The workspace frame takes the dialog's size.
    QVERIFY(main_->frameOf(&dialog)->contentsRect().width() >= dialog.width());
}

void TestParameters::copyCheckBoxesKeepTheirPlacesInANarrowFont() {
    const QFont systemFont = QApplication::font();
    QFont narrow = systemFont;
    narrow.setPixelSize(7);
    QApplication::setFont(narrow);
    frmParameters& dialog = open(20);
    QApplication::setFont(systemFont);
    QCOMPARE(check(0)->geometry(), twipsRect(120, 960, 2415, 255));
    QCOMPARE(check(1)->geometry(), twipsRect(2640, 960, 1935, 255));
    QCOMPARE(dialog.size(), QSize(fromTwips(5760), fromTwips(1365)));
}

void TestParameters::rowsAndCaptionsPerFunction_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<bool>("checks");
    const QStringList destination{"Destination X", "Destination Y"};
    const QStringList source{"Source X", "Source Y"};
    QTest::newRow("1") << 1 << destination << false;
    QTest::newRow("2") << 2 << QStringList{"X Offset (-128 to 127)", "Y Offset (-128 to 127)"}
                       << false;
    QTest::newRow("3") << 3 << destination << false;
    QTest::newRow("4") << 4 << source << false;
    QTest::newRow("7") << 7 << source << false;
    QTest::newRow("8") << 8 << QStringList{"Width", "Height"} << false;
    QTest::newRow("9") << 9 << QStringList{"Icon X Offset", "Icon Y Offset", "Icon Picture"}
                       << false;
    QTest::newRow("10") << 10 << QStringList{"Number of uses"} << false;
    QTest::newRow("11") << 11 << QStringList{"Message Index"} << false;
    QTest::newRow("12") << 12 << QStringList{"Change in life points"} << false;
    QTest::newRow("13") << 13 << QStringList{"Icon Picture"} << false;
    QTest::newRow("16") << 16 << QStringList{"Icon Picture"} << false;
    QTest::newRow("17") << 17 << QStringList{"Distance (0 to 63)"} << true;
    QTest::newRow("22") << 22 << QStringList{"Distance (0 to 63)"} << true;
    QTest::newRow("23") << 23 << QStringList{"Map number"} << false;
    QTest::newRow("24") << 24 << QStringList{"Sprite template number"} << false;
    QTest::newRow("0 has no parameters") << 0 << QStringList{"Parameter 1:"} << false;
    QTest::newRow("26 has no parameters") << 26 << QStringList{"Parameter 1:"} << false;
}

void TestParameters::rowsAndCaptionsPerFunction() {
    QFETCH(int, index);
    QFETCH(QStringList, captions);
    QFETCH(bool, checks);
    frmParameters& dialog = open(index);
    for (int row = 0; row < 3; ++row) {
        const QString label = QStringLiteral("lblParams%1").arg(row);
        const QString text = QStringLiteral("txtParams%1").arg(row);
        if (row < captions.size()) {
            QCOMPARE(child<QLabel>(dialog, label)->text(), captions[row]);
            // The caption is not cut off in the system font.
            QVERIFY(child<QLabel>(dialog, label)->sizeHint().width() <=
                    child<QLabel>(dialog, label)->width());
            QVERIFY(child<QLineEdit>(dialog, text)->isVisible());
            QCOMPARE(child<QLineEdit>(dialog, text)->y(), fromTwips(120 + 360 * row));
        } else {
            QVERIFY(!dialog.findChild<QLabel*>(label));
            QVERIFY(!dialog.findChild<QLineEdit*>(text));
        }
    }
    QCOMPARE(check(0)->isVisible(), checks);
    QCOMPARE(check(1)->isVisible(), checks);
}

void TestParameters::isCentredInTheWorkspace() {
    frmParameters& dialog = open(9);
    const QMdiSubWindow* frame = main_->frameOf(&dialog);
    const QRect area = main_->workspace()->viewport()->rect();
    QVERIFY(qAbs(frame->geometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(frame->geometry().center().y() - area.center().y()) <= 1);
}

void TestParameters::okPacksTheTypedValues_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("solid");
    QTest::addColumn<bool>("iconSet");
    QTest::addColumn<QString>("code");
    QTest::newRow("relative teleport extremes")
        << 2 << QStringList{"-128", "127"} << false << false << "32,0,255";
    QTest::newRow("block of icons 1 by 256")
        << 8 << QStringList{"1", "256"} << false << false << "80,0,255";
    QTest::newRow("nearby block") << 9 << QStringList{"7", "-8", "33"} << false << false
                                  << "96,15,33";
    QTest::newRow("life -5") << 12 << QStringList{"-5"} << false << false << "112,2,123";
    QTest::newRow("move left, both stops")
        << 20 << QStringList{"5"} << true << true << "112,10,197";
    QTest::newRow("move left, no stop") << 20 << QStringList{"5"} << false << false << "112,10,5";
    QTest::newRow("move up, stop if solid")
        << 17 << QStringList{"63"} << true << false << "112,7,127";
    QTest::newRow("empty absolute teleport")
        << 1 << QStringList{"", ""} << false << false << "16,0,0";
    QTest::newRow("number then letters")
        << 1 << QStringList{"12abc", "0"} << false << false << "16,12,0";
    QTest::newRow("halves to even") << 1 << QStringList{"2.5", "3.5"} << false << false << "16,2,4";
    QTest::newRow("copy from, top right")
        << 7 << QStringList{"10", "20"} << false << false << "160,10,20";
    QTest::newRow("load map 7") << 23 << QStringList{"7"} << false << false << "112,13,7";
    QTest::newRow("create sprite 3") << 24 << QStringList{"3"} << false << false << "112,14,3";
}

void TestParameters::okPacksTheTypedValues() {
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    QFETCH(bool, solid);
    QFETCH(bool, iconSet);
    QFETCH(QString, code);
    open(index);
    type(texts);
    if (solid)
        QTest::mouseClick(check(0), Qt::LeftButton);
    if (iconSet)
        QTest::mouseClick(check(1), Qt::LeftButton);
    pressOk();
    QCOMPARE(codeText(state_->CurrentFunctionCode), code);
    QVERIFY(prompter_->messages.empty());
    QCOMPARE(int(state_->CurrentItem), index);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Functions));
    QCOMPARE(int(state_->doc.DirtyFlags), 8);
    QVERIFY(dialogClosed());
}

void TestParameters::badValuesAreToldAndKeepTheDialogOpen_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("message");
    QTest::newRow("nearby X 8") << 9 << QStringList{"8", "0", "0"}
                                << "X Offset out of range (-8 to 7)";
    QTest::newRow("nearby Y -9") << 9 << QStringList{"0", "-9", "0"}
                                 << "Y Offset out of range (-8 to 7)";
    QTest::newRow("nearby icon 256")
        << 9 << QStringList{"0", "0", "256"} << "Icon Picture out of range (0 to 255)";
    QTest::newRow("life 128") << 12 << QStringList{"128"} << "Parameter 1 out of range -128 to 127";
    QTest::newRow("life -129") << 12 << QStringList{"-129"}
                               << "Parameter 1 out of range -128 to 127";
    QTest::newRow("destination X 256")
        << 1 << QStringList{"256", "0"} << "Destination X out of range (0 to 255)";
    QTest::newRow("destination Y -1")
        << 3 << QStringList{"0", "-1"} << "Destination Y out of range (0 to 255)";
    QTest::newRow("relative X 128")
        << 2 << QStringList{"128", "0"} << "X Offset out of range (-128 to 127)";
    QTest::newRow("source Y 256") << 5 << QStringList{"0", "256"}
                                  << "Source Y out of range (0 to 255)";
    QTest::newRow("width 0") << 8 << QStringList{"0", "1"} << "Width out of range (1 to 256)";
    QTest::newRow("height 257") << 8 << QStringList{"1", "257"} << "Height out of range (1 to 256)";
    QTest::newRow("uses 256") << 10 << QStringList{"256"}
                              << "Number of uses out of range (0 to 255)";
    QTest::newRow("message -1") << 11 << QStringList{"-1"}
                                << "Message Index out of range (0 to 255)";
    QTest::newRow("icon 300") << 15 << QStringList{"300"} << "Icon Picture out of range (0 to 255)";
    QTest::newRow("distance 64") << 19 << QStringList{"64"} << "Distance out of range (0 to 63)";
    QTest::newRow("map 256") << 23 << QStringList{"256"} << "Map number out of range (0 to 255)";
    QTest::newRow("template 256") << 24 << QStringList{"256"}
                                  << "Sprite template number out of range (0 to 255)";
    QTest::newRow("beyond 16 bits")
        << 1 << QStringList{"99999", "0"} << "Destination X out of range (0 to 255)";
    QTest::newRow("life beyond 16 bits")
        << 12 << QStringList{"-40000"} << "Parameter 1 out of range -128 to 127";
}

void TestParameters::badValuesAreToldAndKeepTheDialogOpen() {
    QFETCH(int, index);
    QFETCH(QStringList, texts);
    QFETCH(QString, message);
    open(index, 14, qx::tool::Icons);
    type(texts);
    pressOk();

    QCOMPARE(prompter_->messages.size(), std::size_t(1));
    const AskedMessage& asked = prompter_->messages.front();
    QCOMPARE(asked.text, message);
    QCOMPARE(asked.buttons, MessageButtons::Ok);
    QCOMPARE(asked.icon, MessageIcon::None);
    QCOMPARE(asked.caption, Prompter::programTitle());

    QVERIFY(!dialogClosed());
    QVERIFY(main_->frameOf(dialog_)->isVisible());
    for (int row = 0; row < texts.size(); ++row)
        QCOMPARE(field(row)->text(), texts[row]);
    QCOMPARE(codeText(state_->CurrentFunctionCode), codeText(EarlierCode));
    QCOMPARE(int(state_->CurrentItem), index);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Functions));
}

void TestParameters::onlyTheFirstBadFieldIsTold() {
    open(9);
    type({"9", "9", "0"});
    pressOk();
    QCOMPARE(prompter_->messages.size(), std::size_t(1));
    QCOMPARE(prompter_->lastMessage(), QStringLiteral("X Offset out of range (-8 to 7)"));

    // The next OK reads every field again.
    type({"7", "-8", "33"});
    pressOk();
    QCOMPARE(prompter_->messages.size(), std::size_t(1));
    QCOMPARE(codeText(state_->CurrentFunctionCode), QStringLiteral("96,15,33"));
    QVERIFY(dialogClosed());
}

void TestParameters::cancelPutsThePreviousToolBack() {
    // A click on function 5 made from the block tool with block 14 selected.
    open(5, 14, qx::tool::Icons);
    type({"3", "4"});
    QTest::mouseClick(child<QPushButton>(*dialog_, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(int(state_->CurrentItem), 14);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Icons));
    QCOMPARE(codeText(state_->CurrentFunctionCode), codeText(EarlierCode));
    QVERIFY(prompter_->messages.empty());
    QVERIFY(dialogClosed());
}

// The sprite tool leaves no selection behind, also when Cancel is what makes it current.
void TestParameters::cancelBackToTheSpriteToolDropsTheSelection() {
    setUpNewMap(main_->document(), 30, 30);
    main_->InitView();
    setUp().ToolMode = qx::tool::Icons;
    frmMapEdit& view = main_->mapEdit();
    const auto mouse = [&view](QEvent::Type type, QPointF at, Qt::MouseButton button,
                               Qt::MouseButtons buttons) {
        const QPointF local = at + QPointF(MapPicture::BorderWidth, MapPicture::BorderWidth);
        QMouseEvent event(type, local, view.picMap->mapToGlobal(local), button, buttons,
                          Qt::ControlModifier);
        QCoreApplication::sendEvent(view.picMap, &event);
    };
    mouse(QEvent::MouseButtonPress, viewtest::blockCentre(1, 1), Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseMove, viewtest::blockCentre(3, 2), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, viewtest::blockCentre(3, 2), Qt::LeftButton, Qt::NoButton);
    QVERIFY(view.selection().has_value());

    open(5, 2, qx::tool::Sprites);
    QVERIFY(view.selection().has_value()); // the palette's click leaves the tool alone
    QTest::mouseClick(child<QPushButton>(*dialog_, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Sprites));
    QVERIFY(!view.selection().has_value());
}

void TestParameters::okEncodesTheFunctionTheDialogWasOpenedFor() {
    open(9, 3, qx::tool::Functions);
    type({"-1", "2", "40"});
    // A click on function 20 while the dialog is open only brings the dialog forward.
    setUp().CurrentItem = 20;
    main_->showParameters(9, qx::tool::Functions);
    QCOMPARE(main_->parametersDialog(), dialog_.data());
    QCOMPARE(dialog_->functionIndex(), 9);
    QCOMPARE(field(2)->text(), QStringLiteral("40"));
    QCOMPARE(dialog_->BlockCancel, 9);

    pressOk();
    QCOMPARE(codeText(state_->CurrentFunctionCode), QStringLiteral("96,167,40"));
    QCOMPARE(int(state_->CurrentItem), 9);
    QVERIFY(dialogClosed());
}

void TestParameters::okMakesTheFunctionToolCurrentAgain() {
    open(11, 14, qx::tool::Icons);
    type({"42"});
    // The user picks a block in the block palette before pressing OK.
    setUp().ToolMode = qx::tool::Icons;
    setUp().CurrentItem = 30;
    pressOk();
    QCOMPARE(codeText(state_->CurrentFunctionCode), QStringLiteral("112,1,42"));
    QCOMPARE(int(state_->CurrentItem), 11);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Functions));
}

void TestParameters::okShowsTheNewCodeInTheToolBarAtOnce() {
    open(23);
    main_->lblFuncDesc->setText(QStringLiteral("stale"));
    type({"7"});
    pressOk();
    const FunctionCode loadMap7{112, 13, 7};
    QCOMPARE(main_->lblFuncDesc->text(),
             QString::fromStdString(qx::functionDescription(23, loadMap7)));
}

void TestParameters::enterPressesOkAndEscapeCancel() {
    open(23);
    type({"7"});
    QTest::keyClick(field(0), Qt::Key_Return);
    QCOMPARE(codeText(state_->CurrentFunctionCode), QStringLiteral("112,13,7"));
    QVERIFY(dialogClosed());

    setUp().CurrentFunctionCode = EarlierCode;
    open(24, 14, qx::tool::Shapes);
    type({"3"});
    QTest::keyClick(field(0), Qt::Key_Escape);
    QCOMPARE(codeText(state_->CurrentFunctionCode), codeText(EarlierCode));
    QCOMPARE(int(state_->CurrentItem), 14);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Shapes));
    QVERIFY(dialogClosed());
}

void TestParameters::eachOpeningStartsEmpty() {
    open(20);
    type({"5"});
    QTest::mouseClick(check(0), Qt::LeftButton);
    QTest::mouseClick(check(1), Qt::LeftButton);
    QTest::keyClick(field(0), Qt::Key_Escape);
    QVERIFY(dialogClosed());

    open(20);
    QVERIFY(field(0)->text().isEmpty());
    QVERIFY(!check(0)->isChecked());
    QVERIFY(!check(1)->isChecked());
}

void TestParameters::aPathBeingPlacedKeepsTheSpriteTool_data() {
    QTest::addColumn<QString>("route");
    // "reachable": the dialog's frame enabled again by some other way; its buttons must
    // still leave the tool alone.
    for (const char* route :
         {"OK", "Cancel", "Enter", "Escape", "reachable OK", "reachable Cancel", "closed frame"})
        QTest::newRow(route) << QString::fromLatin1(route);
}

// The parameters dialog stays open while the user picks the Platform sprite and places
// its start; no way out of the dialog may take the sprite tool away before the path ends.
void TestParameters::aPathBeingPlacedKeepsTheSpriteTool() {
    QFETCH(QString, route);
    setUp().doc.makeNewMap(30, 30);
    setUp().doc.DirtyFlags = 0;
    main_->InitView();
    open(5, 14, qx::tool::Icons);
    type({"3", "4"});
    frmMapEdit& view = main_->mapEdit();
    clickPalette(main_->sprites(), QPoint(26, 8)); // Platform
    QCOMPARE(int(state_->CurrentItem), 1);
    viewtest::click(view, 3, 7);
    QCOMPARE(int(state_->EditingTemplate), 0);
    QMdiSubWindow* frame = main_->frameOf(dialog_);
    QVERIFY(frame && !frame->isEnabled());

    auto* ok = child<QPushButton>(*dialog_, "cmdOK");
    auto* cancel = child<QPushButton>(*dialog_, "cmdCancel");
    if (route.startsWith(QLatin1String("reachable")))
        frame->setEnabled(true);
    if (route.endsWith(QLatin1String("OK")))
        QTest::mouseClick(ok, Qt::LeftButton);
    else if (route.endsWith(QLatin1String("Cancel")))
        QTest::mouseClick(cancel, Qt::LeftButton);
    else if (route == QLatin1String("Enter"))
        QTest::keyClick(field(0), Qt::Key_Return);
    else if (route == QLatin1String("Escape"))
        QTest::keyClick(field(0), Qt::Key_Escape);
    else
        frame->close();
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Sprites));
    QCOMPARE(int(state_->CurrentItem), 1);
    QCOMPARE(codeText(state_->CurrentFunctionCode), codeText(EarlierCode));
    QCOMPARE(int(state_->EditingTemplate), 0);
    QVERIFY(!main_->mnuFile->menuAction()->isEnabled());

    // The next click still adds a node, and Yes ends the path and unlocks everything.
    prompter_->answers.push_back(MessageAnswer::Yes);
    viewtest::click(view, 10, 7);
    QCOMPARE(int(state_->EditingTemplate), -1);
    QVERIFY(main_->mnuFile->menuAction()->isEnabled());
    QVERIFY(main_->frameOf(&main_->functions())->isEnabled());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (route != QLatin1String("closed frame"))
        QVERIFY(main_->frameOf(dialog_)->isEnabled());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("path.qxm"));
    prompter_->files.push_back(path);
    main_->mnuSave->trigger();
    QCOMPARE(state_->doc.DirtyFlags, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto read = qx::readMapFile(
        {reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())},
        qx::MapDocument{});
    QVERIFY(read.ok());
    const qx::SpriteList& templates = read->SpriteTemplates;
    QCOMPARE(templates.size(), std::size_t(1));
    QCOMPARE(int(templates.at(0).Kind), 2);
    QCOMPARE(int(templates.at(0).X), 48);
    QCOMPARE(int(templates.at(0).Y), 112);
    const auto nodes = templates.nodesAt(0);
    QCOMPARE(nodes.size(), std::size_t(1));
    QCOMPARE(int(nodes[0].X), 160);
    QCOMPARE(int(nodes[0].Y), 112);
}

QTEST_MAIN(TestParameters)
// OK reports the tool it sets through the document, and the layer when it switched the
// tool mode; Cancel says that it put the mode back. Neither is an edit of the map.
void TestParameters::okAndCancelTellWhatTheyChanged() {
    EditorDocument& document = main_->document();
    QSignalSpy tool(&document, &EditorDocument::toolChanged);
    QSignalSpy mode(&document, &EditorDocument::toolModeChanged);
    QSignalSpy undo(&document, &EditorDocument::undoStateChanged);

    open(23);
    mode.clear();
    type({"7"});
    pressOk();
    QCOMPARE(tool.count(), 1);
    QCOMPARE(mode.count(), 0); // the tool was the function tool already

    open(23, 3, qx::tool::Icons);
    setUp().ToolMode = qx::tool::Icons; // the user picked a block meanwhile
    mode.clear();
    type({"8"});
    pressOk();
    QCOMPARE(tool.count(), 2);
    QCOMPARE(mode.count(), 1);

    frmParameters& third = open(23, 3, qx::tool::Icons);
    mode.clear();
    QTest::mouseClick(child<QPushButton>(third, "cmdCancel"), Qt::LeftButton);
    QCOMPARE(mode.count(), 1);
    QCOMPARE(int(state_->ToolMode), int(qx::tool::Icons));

    QCOMPARE(undo.count(), 0);
    QVERIFY(!document.canUndo());
}

#include "tst_parameters.moc"
