#include "dialogs/frmrobot.h"

#include "base/numbertext.h"
#include "base/typednumber.h"
#include "document/commands/setrobotstatscommand.h"
#include "document/dirtyflags.h"
#include "editor/buttonkeys.h"
#include "editor/centerform.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"
#include "editor/twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using Field = qx::RobotStats::Field;

// The field each text box edits, in record order; Reserved and Equipment have no box.
constexpr std::array<Field, frmRobot::BoxCount> BoxFields = {
    Field::X,        Field::Y,      Field::XVel,    Field::YVel,   Field::Red,   Field::Green,
    Field::Blue,     Field::Black,  Field::AllKeys, Field::Wrench, Field::Bombs, Field::Fuel,
    Field::Gold,     Field::Energy, Field::Magnet,  Field::Swords, Field::Lives, Field::Power,
    Field::MaxPower, Field::SaveX,  Field::SaveY};

constexpr std::array<const char*, frmRobot::BoxCount> BoxCaptions = {
    "X:",      "Y:",       "X Vel:",  "Y Vel:", "Red:",      "Green:",  "Blue:",
    "Black",   "AllKeys:", "Wrench:", "Bombs:", "Fuel:",     "Gold:",   "Energy:",
    "Magnet:", "Swords:",  "Lives:",  "Power:", "Max Powr:", "Save X:", "Save Y:"};

constexpr std::array<std::int16_t, frmRobot::CheckCount> CheckBits = {
    qx::RobotStats::PickAxe, qx::RobotStats::Gun, qx::RobotStats::JetPack};
constexpr std::array<const char*, frmRobot::CheckCount> CheckCaptions = {
    "Pick Axe:", "Gun:", "Jet Pack:"};

// The grid, in twips: four columns of a right-aligned label and its box, six rows.
constexpr int Margin = 120;
constexpr int LabelWidth = 1005;
constexpr int LabelGap = 60;
constexpr int BoxWidth = 855;
constexpr int CheckIndicatorWidth = 255;
constexpr int ColumnPitch = LabelWidth + LabelGap + BoxWidth + 120;
constexpr int RowPitch = 420;
constexpr int FieldHeight = 285;
constexpr int ButtonLeft = Margin + 4 * ColumnPitch + 60;
constexpr int ButtonWidth = 1095;
constexpr int ButtonHeight = 375;
constexpr int WindowWidth = ButtonLeft + ButtonWidth + Margin;
constexpr int WindowHeight = Margin + 5 * RowPitch + FieldHeight + Margin;

constexpr int columnLeft(int column) {
    return Margin + column * ColumnPitch;
}
constexpr int rowTop(int row) {
    return Margin + row * RowPitch;
}

// Where each control stands, in the order the rows read, left to right.
struct Cell {
    bool check;
    int index;
};
constexpr std::array<std::array<Cell, 4>, 6> Grid = {{
    {{{false, 0}, {false, 1}, {false, 2}, {false, 3}}},
    {{{false, 4}, {false, 5}, {false, 6}, {false, 7}}},
    {{{false, 8}, {false, 9}, {false, 10}, {false, 11}}},
    {{{false, 12}, {false, 13}, {false, 14}, {false, 15}}},
    {{{false, 16}, {false, 17}, {false, 18}, {true, 0}}},
    {{{false, 19}, {false, 20}, {true, 1}, {true, 2}}},
}};

QString boxName(const char* prefix, int index) {
    return QLatin1String(prefix) + QString::number(index);
}

} // namespace

frmRobot::frmRobot(EditorDocument& document, Prompter& prompter, QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter) {
    setObjectName(QStringLiteral("frmRobot"));
    setWindowTitle(QStringLiteral("Robot Statistics"));
    // A sizable border; the controls stay where they are when the window is resized.
    resize(fromTwips(WindowWidth), fromTwips(WindowHeight));
    createControls();
    CenterForm(*this);
    load();
}

void frmRobot::createControls() {
    // Created in reading order, which is also the order Tab takes.
    for (int row = 0; row < static_cast<int>(Grid.size()); ++row)
        for (int column = 0; column < static_cast<int>(Grid[row].size()); ++column) {
            const Cell cell = Grid[row][column];
            if (cell.check)
                addCheck(cell.index, row, column);
            else
                addBox(cell.index, row, column);
        }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(ButtonLeft, Margin, ButtonWidth, ButtonHeight));
    Command1 = new QPushButton(QStringLiteral("Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(ButtonLeft, Margin + 480, ButtonWidth, ButtonHeight));
    SetButtonKeys(*this, cmdOK);

    // Escape and the close box reject the dialog as Cancel does.
    connect(cmdOK, &QPushButton::clicked, this, &frmRobot::accept);
    connect(Command1, &QPushButton::clicked, this, &frmRobot::reject);
}

void frmRobot::addBox(int index, int row, int column) {
    const int left = columnLeft(column);
    QLabel* label = new QLabel(QLatin1String(BoxCaptions[index]), this);
    label->setObjectName(boxName("lblRobot", index));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twipsRect(left, rowTop(row), LabelWidth, FieldHeight));
    lblRobot[index] = label;

    QLineEdit* box = new QLineEdit(this);
    box->setObjectName(boxName("txtRobot", index));
    box->setGeometry(twipsRect(left + LabelWidth + LabelGap, rowTop(row), BoxWidth, FieldHeight));
    label->setBuddy(box);
    connect(box, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    txtRobot[index] = box;
}

void frmRobot::addCheck(int index, int row, int column) {
    QCheckBox* check = new QCheckBox(QLatin1String(CheckCaptions[index]), this);
    check->setObjectName(boxName("chkRobot", index));
    // The caption stands on the left of the box, its right edge near the labels' one.
    check->setLayoutDirection(Qt::RightToLeft);
    check->setGeometry(twipsRect(columnLeft(column), rowTop(row),
                                 LabelWidth + LabelGap + CheckIndicatorWidth, FieldHeight));
    connect(check, &QCheckBox::clicked, this, [this] { changed_ = true; });
    chkRobot[index] = check;
}

void frmRobot::load() {
    const qx::RobotStats& stats = document_.map().RobotStats;
    for (int i = 0; i < BoxCount; ++i)
        txtRobot[i]->setText(QString::fromStdString(qx::plainNumber(stats[BoxFields[i]])));
    for (int i = 0; i < CheckCount; ++i)
        chkRobot[i]->setChecked((stats[Field::Equipment] & CheckBits[i]) != 0);
    // Filling the boxes is no change of the user's.
    changed_ = false;
}

std::optional<std::array<std::int16_t, frmRobot::BoxCount>> frmRobot::readBoxes() {
    std::array<std::int16_t, BoxCount> values{};
    for (int i = 0; i < BoxCount; ++i) {
        const auto value = qx::readTypedInt16(txtRobot[i]->text().toStdString());
        if (!value) {
            prompter_.tell(QLatin1String(BoxCaptions[i]) +
                               QStringLiteral(" must be between -32768 and 32767."),
                           MessageIcon::Warning);
            txtRobot[i]->setFocus();
            txtRobot[i]->selectAll();
            return std::nullopt;
        }
        values[i] = *value;
    }
    return values;
}

std::int16_t frmRobot::equipment() const {
    std::int16_t bits = 0;
    for (int i = 0; i < CheckCount; ++i)
        if (chkRobot[i]->isChecked())
            bits = static_cast<std::int16_t>(bits | CheckBits[i]);
    return bits;
}

void frmRobot::accept() {
    // Every box is checked before any field is stored, so that a refused OK leaves the
    // statistics as they were.
    const auto values = readBoxes();
    if (!values)
        return;
    qx::RobotStats stats = document_.map().RobotStats;
    for (int i = 0; i < BoxCount; ++i)
        stats[BoxFields[i]] = (*values)[i];
    stats[Field::Reserved] = 0;
    // Only the three bits the dialog shows survive OK.
    stats[Field::Equipment] = equipment();
    store(stats);
    QDialog::accept();
}

// An OK after an edit counts as a change even when it stores the values the map had. An
// OK without one only drops what the dialog does not show, which is no change of the
// user's; it is still a step, so that an undo puts those values back.
void frmRobot::store(const qx::RobotStats& stats) {
    if (stats != document_.map().RobotStats)
        document_.push(std::make_unique<qx::SetRobotStatsCommand>(
            stats, changed_ ? qx::dirty::RobotStatistics : std::uint16_t{0}));
    else if (changed_)
        document_.markDirty(qx::dirty::RobotStatistics);
}
