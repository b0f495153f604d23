#include "dialogs/frmspriteedit.h"

#include "base/numbertext.h"
#include "base/typednumber.h"
#include "document/commands/activatetemplatecommand.h"
#include "document/commands/removespritecommand.h"
#include "document/commands/swaptemplatescommand.h"
#include "document/spritekinds.h"
#include "editor/buttonkeys.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"
#include "editor/undoshortcuts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace {

constexpr QSize ListSize(240, 120);

LineListView* makeList(const QString& name, QWidget* parent) {
    auto* list = new LineListView(parent);
    list->setObjectName(name);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFixedSize(ListSize);
    return list;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

// What a rebuilt list would have: no selected line and no current line.
void dropSelection(QListView& list) {
    list.selectionModel()->clear();
}

int rowCount(const qx::SpriteList& list) {
    return static_cast<int>(list.size());
}

} // namespace

frmSpriteEdit::frmSpriteEdit(EditorDocument& document, Prompter& prompter, QWidget* parent)
    : QDialog(parent), document_(document), prompter_(prompter) {
    setObjectName(QStringLiteral("frmSpriteEdit"));
    setWindowTitle(QStringLiteral("Sprite Templates"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    createControls();
    SetButtonKeys(*this, cmdClose);
    arrangeControls();
    connectButtons();
    lstSpriteTemplates->lines().setLineText([this](int row) { return templateLineAt(row); });
    lstSprites->lines().setLineText([this](int row) { return spriteLineAt(row); });
    for (LineListView* list : {lstSpriteTemplates, lstSprites})
        connect(list, &LineListView::fontChanged, this, &frmSpriteEdit::measureFont);
    // UpdateView measures the lines, once, from the characters measured here.
    measureCharacters();
    UpdateView();
    // The dialog is modal: the editor's undo keys do not reach it, so it has its own.
    installUndoShortcuts(*this, document_, {},
                         [this](HistoryMove move) { return allowStep(move); });
    connect(&document_, &EditorDocument::templatesChanged, this, &frmSpriteEdit::templatesChanged);
    connect(&document_, &EditorDocument::activeSpritesChanged, this,
            &frmSpriteEdit::activeSpritesChanged);
}

void frmSpriteEdit::createControls() {
    lblSpriteTemplates =
        makeLabel(QStringLiteral("lblSpriteTemplates"), QStringLiteral("Sprite Templates:"), this);
    lstSpriteTemplates = makeList(QStringLiteral("lstSpriteTemplates"), this);
    lblSprites = makeLabel(QStringLiteral("lblSprites"), QStringLiteral("Active Sprites:"), this);
    lstSprites = makeList(QStringLiteral("lstSprites"), this);
    cmdClose = makeButton(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    cmdDelete = makeButton(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"), this);
    cmdSwap = makeButton(QStringLiteral("cmdSwap"), QStringLiteral("&Swap"), this);
    cmdCreate = makeButton(QStringLiteral("cmdCreate"), QStringLiteral("Ac&tivate"), this);
    cmdDeactivate =
        makeButton(QStringLiteral("cmdDeactivate"), QStringLiteral("Deacti&vate"), this);
}

void frmSpriteEdit::arrangeControls() {
    auto* lists = new QVBoxLayout;
    lists->addWidget(lblSpriteTemplates);
    lists->addWidget(lstSpriteTemplates);
    lists->addWidget(lblSprites);
    lists->addWidget(lstSprites);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {cmdClose, cmdDelete, cmdSwap, cmdCreate, cmdDeactivate})
        buttons->addWidget(button);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmSpriteEdit::connectButtons() {
    // Close, Esc and the close box all end the dialog the same way; every change is
    // already in the document.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdDelete, &QPushButton::clicked, this, &frmSpriteEdit::Delete);
    connect(cmdSwap, &QPushButton::clicked, this, &frmSpriteEdit::Swap);
    connect(cmdCreate, &QPushButton::clicked, this, &frmSpriteEdit::Activate);
    connect(cmdDeactivate, &QPushButton::clicked, this, &frmSpriteEdit::Deactivate);
}

QString frmSpriteEdit::spriteLine(const qx::SpriteRecord& record) {
    return QString::fromStdString(qx::spriteKindName(record.Kind) + " at" +
                                  qx::numberText(record.column()) + "," +
                                  qx::numberText(record.row()));
}

QString frmSpriteEdit::templateLine(int number, const qx::SpriteRecord& record) {
    return QString::fromStdString(qx::plainNumber(number)) + QStringLiteral(": ") +
           spriteLine(record);
}

void frmSpriteEdit::UpdateView() {
    showTemplates();
    showSprites();
}

// A new set of lines also drops the selection and the current line.
void frmSpriteEdit::showTemplates() {
    lstSpriteTemplates->lines().resetLines(rowCount(document_.map().SpriteTemplates));
    measureTemplates();
}

void frmSpriteEdit::showSprites() {
    lstSprites->lines().resetLines(rowCount(document_.map().ActiveSprites));
    measureSprites();
}

QString frmSpriteEdit::templateLineAt(int row) const {
    const qx::SpriteList& templates = document_.map().SpriteTemplates;
    if (row < 0 || row >= rowCount(templates))
        return {};
    return templateLine(row, templates[static_cast<std::size_t>(row)]);
}

QString frmSpriteEdit::spriteLineAt(int row) const {
    const qx::SpriteList& sprites = document_.map().ActiveSprites;
    if (row < 0 || row >= rowCount(sprites))
        return {};
    return spriteLine(sprites[static_cast<std::size_t>(row)]);
}

// Measuring every record's line from the widths of its parts costs a small part of a
// millisecond for 32767 records; writing the lines out would cost many milliseconds.
void frmSpriteEdit::measureTemplates() {
    lstSpriteTemplates->setWidestText(widths_->widestTemplateLine(document_.map().SpriteTemplates));
}

void frmSpriteEdit::measureSprites() {
    lstSprites->setWidestText(widths_->widestSpriteLine(document_.map().ActiveSprites));
}

// Both lists have the dialog's font.
void frmSpriteEdit::measureCharacters() {
    widths_.emplace(lstSpriteTemplates->advances());
}

void frmSpriteEdit::measureFont() {
    measureCharacters();
    measureTemplates();
    measureSprites();
}

// After a change the lists show what UpdateView would build, telling the lists only of
// the lines that changed: with thousands of records a rebuild is what the user waits for.
void frmSpriteEdit::dropSelections() {
    dropSelection(*lstSpriteTemplates);
    dropSelection(*lstSprites);
}

void frmSpriteEdit::warn(const QString& text) {
    prompter_.tell(text, MessageIcon::Warning);
}

// A path is placed in the map view, and the template list must not change while one is
// open: an undo or redo that would open one is left to the map view, where the path can
// be finished.
bool frmSpriteEdit::allowStep(HistoryMove move) {
    if (!stepOpensPath(document_, move))
        return true;
    warn(move == HistoryMove::Undo
             ? QStringLiteral("The next step to undo opens a sprite path again. Close the Sprite "
                              "Templates window and undo it in the map, where the path can be "
                              "finished.")
             : QStringLiteral("The next step to redo opens a sprite path. Close the Sprite "
                              "Templates window and redo it in the map, where the path can be "
                              "finished."));
    return false;
}

void frmSpriteEdit::perform(std::unique_ptr<qx::EditCommand> command) {
    const QScopedValueRollback<bool> performing(performing_, true);
    document_.push(std::move(command));
}

// A step undone or redone while the dialog is open. Which records it changed is not
// told, so the list is built again, with no line selected as after every change.
void frmSpriteEdit::templatesChanged() {
    if (performing_)
        return;
    dropSelections();
    showTemplates();
}

void frmSpriteEdit::activeSpritesChanged() {
    if (performing_)
        return;
    dropSelections();
    showSprites();
}

void frmSpriteEdit::Activate() {
    const std::optional<int> t = lstSpriteTemplates->selectedRow();
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to activate."));
        return;
    }
    const qx::MapDocument& doc = document_.map();
    if (doc.ActiveSprites.full()) {
        warn(QStringLiteral("This map already has 32767 active sprites, as many as a map can "
                            "hold. Deactivate one before activating another."));
        return;
    }
    perform(std::make_unique<qx::ActivateTemplateCommand>(static_cast<std::size_t>(*t)));
    dropSelections();
    lstSprites->lines().appendLine();
    measureSprites();
    lstSprites->setCurrentRow(lstSprites->count() - 1);
}

void frmSpriteEdit::Deactivate() {
    const std::optional<int> i = lstSprites->selectedRow();
    if (!i) {
        warn(QStringLiteral("An active sprite must be selected to deacivate."));
        return;
    }
    perform(std::make_unique<qx::RemoveSpriteCommand>(qx::RemoveSpriteCommand::List::ActiveSprites,
                                                      static_cast<std::size_t>(*i)));
    dropSelections();
    lstSprites->lines().removeLine(*i);
    measureSprites();
}

void frmSpriteEdit::Delete() {
    const std::optional<int> t = lstSpriteTemplates->selectedRow();
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to delete."));
        return;
    }
    perform(std::make_unique<qx::RemoveSpriteCommand>(qx::RemoveSpriteCommand::List::Templates,
                                                      static_cast<std::size_t>(*t)));
    dropSelections();
    // The lines after it move up and, made from their row, show their new numbers.
    lstSpriteTemplates->lines().removeLine(*t);
    measureTemplates();
}

void frmSpriteEdit::Swap() {
    const std::optional<int> t = lstSpriteTemplates->selectedRow();
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to swap."));
        return;
    }
    const std::optional<QString> answer =
        prompter_.input(QStringLiteral("Swap with sprite number..."), Prompter::programTitle());
    if (!answer || answer->isEmpty())
        return;
    const std::optional<int> other = swapPartner(*answer);
    if (!other)
        return;
    perform(std::make_unique<qx::SwapTemplatesCommand>(static_cast<std::size_t>(*t),
                                                       static_cast<std::size_t>(*other)));
    dropSelections();
    lstSpriteTemplates->lines().changeLines(*t, *t);
    lstSpriteTemplates->lines().changeLines(*other, *other);
    measureTemplates();
}

std::optional<int> frmSpriteEdit::swapPartner(const QString& answer) {
    const double number = qx::readTypedNumber(answer.toStdString());
    const double rounded = qx::roundHalfEven(number);
    // The unrounded number is held against the last template, so 1.4 names no template
    // when the last one is 1 although it would round to 1. Written as negated tests so
    // that a number that is not one at all is refused too.
    const auto last = static_cast<double>(document_.map().SpriteTemplates.size()) - 1;
    if (!(number <= last) || !(rounded >= 0)) {
        warn(QStringLiteral("Sprite ") + answer + QStringLiteral(" does not exist"));
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}
