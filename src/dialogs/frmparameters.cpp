#include "dialogs/frmparameters.h"

#include "document/parameterpacking.h"
#include "editor/buttonkeys.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"
#include "editor/twips.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int RowSpacing = 360; // twips between parameter rows

QString arrayName(const char* prefix, int index) {
    return QString::fromLatin1(prefix) + QString::number(index);
}

} // namespace

frmParameters::frmParameters(EditorDocument& document, Prompter& prompter, QWidget* parent)
    : QWidget(parent), document_(document), prompter_(prompter),
      function_(document.state().CurrentItem) {
    setObjectName(QStringLiteral("frmParameters"));
    setWindowTitle(QStringLiteral("Parameters"));
    setFixedSize(fromTwips(5760), fromTwips(1365));

    const qx::ParameterLayout layout = qx::parameterLayout(function_);
    for (std::size_t row = 0; row < layout.fields.size(); ++row)
        addRow(static_cast<int>(row), QString::fromUtf8(layout.fields[row].caption.data(),
                                                        layout.fields[row].caption.size()));

    const char* checkTexts[] = {"Don't copy if shape <> empty", "Don't copy if icon <>0"};
    const QRect checkPlaces[] = {twipsRect(120, 960, 2415, 255), twipsRect(2640, 960, 1935, 255)};
    for (int k = 0; k < 2; ++k) {
        chkCopyParm[k] = new QCheckBox(QString::fromLatin1(checkTexts[k]), this);
        chkCopyParm[k]->setObjectName(arrayName("chkCopyParm", k));
        chkCopyParm[k]->setGeometry(checkPlaces[k]);
        chkCopyParm[k]->setVisible(layout.copyChecks);
    }

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4680, 120, 975, 375));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(twipsRect(4680, 600, 975, 375));
    // Enter on a focused button presses that button, as in any dialog; elsewhere it
    // reaches keyPressEvent and presses OK.
    SetButtonKeys(*this, cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmParameters::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmParameters::cmdCancel_Click);

    if (layout.copyChecks)
        fitCheckBoxes();
    setTabOrderFromRows();
    txtParams.front()->setFocus();
}

// The check boxes were laid out for a narrow system font. With a wider one each becomes as
// wide as its text, the second moves along after the first, and the dialog widens when
// the second would pass its right margin; a check box that reaches under the buttons
// moves below them. A font that fits the layout changes nothing.
void frmParameters::fitCheckBoxes() {
    QCheckBox* first = chkCopyParm[0];
    QCheckBox* second = chkCopyParm[1];
    const int gap = second->x() - first->geometry().right() - 1;
    first->resize(std::max(first->width(), first->sizeHint().width()), first->height());
    second->setGeometry(std::max(second->x(), first->geometry().right() + 1 + gap), second->y(),
                        std::max(second->width(), second->sizeHint().width()), second->height());

    const int rightMargin = width() - cmdOK->geometry().right() - 1;
    QSize client = size();
    client.setWidth(std::max(client.width(), second->geometry().right() + 1 + rightMargin));
    const int belowButtons = cmdCancel->geometry().bottom() + 1;
    if (second->geometry().right() >= cmdCancel->x() && second->y() < belowButtons) {
        const int down = belowButtons - second->y();
        for (QCheckBox* check : chkCopyParm)
            check->move(check->x(), check->y() + down);
        client.setHeight(client.height() + down);
    }
    setFixedSize(client);
}

void frmParameters::addRow(int row, const QString& caption) {
    const int top = 120 + row * RowSpacing;
    auto* label = new QLabel(caption, this);
    label->setObjectName(arrayName("lblParams", row));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(twipsRect(120, top, 2655, 255));
    auto* field = new QLineEdit(this);
    field->setObjectName(arrayName("txtParams", row));
    field->setGeometry(twipsRect(2880, top, 1575, 285));
    txtParams.push_back(field);
}

// The fields in row order, then the check boxes and the buttons.
void frmParameters::setTabOrderFromRows() {
    std::vector<QWidget*> order(txtParams.begin(), txtParams.end());
    order.insert(order.end(), {chkCopyParm[0], chkCopyParm[1], cmdOK, cmdCancel});
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void frmParameters::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            cmdOK->click();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            cmdCancel->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void frmParameters::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        centreInWorkspace();
    }
}

// The workspace frame around the dialog, or null while it has none.
QMdiSubWindow* frmParameters::frame() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// The dialog lives in the workspace, so it is centred there rather than on the screen.
void frmParameters::centreInWorkspace() {
    QMdiSubWindow* frame = this->frame();
    if (!frame || !frame->mdiArea())
        return;
    frame->adjustSize();
    const QSize area = frame->mdiArea()->viewport()->size();
    frame->move(std::max(0, (area.width() - frame->width()) / 2),
                std::max(0, (area.height() - frame->height()) / 2));
}

QLineEdit* frmParameters::field(const char* caption) const {
    const qx::ParameterLayout layout = qx::parameterLayout(function_);
    for (std::size_t row = 0; row < layout.fields.size() && row < txtParams.size(); ++row)
        if (layout.fields[row].caption == caption)
            return txtParams[row];
    return nullptr;
}

// Teleports and the copy icon functions take a block position; the relative teleport and
// the icon of a nearby block an offset from the block the function is placed on.
ParameterPicker::BlockFields frmParameters::blockFields() const {
    if (field("Destination X") || field("Source X"))
        return BlockFields::Position;
    if (field("X Offset (-128 to 127)") || field("Icon X Offset"))
        return BlockFields::Offset;
    return BlockFields::None;
}

// The click that picked activated the map view, whose frame then covers the dialog's: the
// dialog comes back on top, and the view keeps the keys.
void frmParameters::showPicked() {
    if (QMdiSubWindow* frame = this->frame())
        frame->raise();
}

void frmParameters::pickBlock(qx::BlockPosition p, qx::BlockPosition origin) {
    const auto fill = [](QLineEdit* x, QLineEdit* y, int vx, int vy) {
        x->setText(QString::number(vx));
        y->setText(QString::number(vy));
    };
    if (QLineEdit* x = field("Destination X"))
        fill(x, field("Destination Y"), p.x, p.y);
    else if (QLineEdit* x = field("Source X"))
        fill(x, field("Source Y"), p.x, p.y);
    else if (QLineEdit* x = field("X Offset (-128 to 127)"))
        fill(x, field("Y Offset (-128 to 127)"), p.x - origin.x, p.y - origin.y);
    else if (QLineEdit* x = field("Icon X Offset"))
        fill(x, field("Icon Y Offset"), p.x - origin.x, p.y - origin.y);
    showPicked();
}

bool frmParameters::takesIcon() const {
    return field("Icon Picture") != nullptr;
}

void frmParameters::pickIcon(int icon) {
    if (QLineEdit* picture = field("Icon Picture"))
        picture->setText(QString::number(icon));
    showPicked();
}

void frmParameters::cmdOK_Click() {
    if (document_.state().placingPath())
        return; // the tool stays the sprite tool until the path is finished
    qx::ParameterEntry entry;
    for (std::size_t row = 0; row < txtParams.size(); ++row)
        entry.texts[row] = txtParams[row]->text().toStdString();
    entry.stopIfSolid = chkCopyParm[0]->isChecked();
    entry.stopIfIconSet = chkCopyParm[1]->isChecked();

    const auto packed = qx::packParameters(function_, entry);
    if (!packed) {
        prompter_.tell(QString::fromStdString(packed.error()));
        return;
    }
    if (const std::optional<qx::FunctionCode>& code = *packed) {
        // Whatever the user picked while the dialog was open, the code belongs to the
        // function the rows were built for, so that function becomes the tool again.
        document_.setFunctionCode(*code);
        document_.setCurrentItem(static_cast<std::uint8_t>(function_));
        if (qx::toolOf(document_.state()) != qx::Tool::Functions)
            document_.setTool(qx::Tool::Functions);
        // The dialog need not cover the map view, so no repaint may follow its closing.
        document_.notifyToolChanged();
    }
    closeDialog();
}

void frmParameters::cmdCancel_Click() {
    if (document_.state().placingPath())
        return;
    document_.setCurrentItem(static_cast<std::uint8_t>(BlockCancel));
    // The tool bar still shows the tool that is put back: it was left alone when the
    // palette opened the dialog, so no toolChanged is sent again; the view shows the
    // layer of the tool put back.
    document_.setTool(static_cast<qx::Tool>(static_cast<std::uint8_t>(ModeCancel)));
    closeDialog();
}

void frmParameters::closeDialog() {
    if (QMdiSubWindow* frame = this->frame())
        frame->close();
    else
        close();
}
