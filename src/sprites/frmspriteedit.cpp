#include "sprites/frmspriteedit.h"

#include "app/buttonkeys.h"
#include "app/frmmain.h"
#include "app/prompter.h"
#include "document/dirtyflags.h"
#include "document/numbertext.h"
#include "document/typednumber.h"
#include "sprites/spritekinds.h"
#include "sprites/spritelists.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize ListSize(240, 120);

LineListWidget* makeList(const QString& name, QWidget* parent) {
    auto* list = new LineListWidget(parent);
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

// The selected line of a list; the current line alone does not count, since a list
// that gets the focus makes its first line current without selecting it.
std::optional<int> selectedRow(const QListWidget& list) {
    const QList<QListWidgetItem*> selected = list.selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    return list.row(selected.first());
}

// What a rebuilt list would have: no selected line and no current line.
void dropSelection(QListWidget& list) {
    list.selectionModel()->clear();
}

} // namespace

frmSpriteEdit::frmSpriteEdit(frmMain& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("frmSpriteEdit"));
    setWindowTitle(QStringLiteral("Sprite Templates"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    createControls();
    SetButtonKeys(*this, cmdClose);
    arrangeControls();
    connectButtons();
    UpdateView();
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
    const qx::MapDocument& doc = main_.state().doc;
    QStringList templates;
    for (std::size_t i = 0; i < doc.SpriteTemplates.size(); ++i)
        templates << templateLine(static_cast<int>(i), doc.SpriteTemplates[i]);
    QStringList sprites;
    for (std::size_t i = 0; i < doc.ActiveSprites.size(); ++i)
        sprites << spriteLine(doc.ActiveSprites[i]);
    lstSpriteTemplates->setLines(templates);
    lstSprites->setLines(sprites);
}

// After a change the lists show what UpdateView would build, without building the lines
// that stay as they were: with thousands of records a rebuild is what the user waits for.
void frmSpriteEdit::dropSelections() {
    dropSelection(*lstSpriteTemplates);
    dropSelection(*lstSprites);
}

// Template lines from `first` on show their records again: after a removal their numbers
// are one lower, after a swap their records changed places.
void frmSpriteEdit::renumberTemplateLines(int first, int last) {
    const qx::SpriteList& templates = main_.state().doc.SpriteTemplates;
    for (int i = first; i <= last; ++i)
        lstSpriteTemplates->setLine(i, templateLine(i, templates[static_cast<std::size_t>(i)]));
}

void frmSpriteEdit::warn(const QString& text) {
    main_.prompter().tell(text, MessageIcon::Warning);
}

void frmSpriteEdit::markChanged() {
    main_.state().doc.DirtyFlags |= qx::dirty::Sprites;
}

void frmSpriteEdit::Activate() {
    const std::optional<int> t = selectedRow(*lstSpriteTemplates);
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to activate."));
        return;
    }
    qx::MapDocument& doc = main_.state().doc;
    if (doc.ActiveSprites.full()) {
        warn(QStringLiteral("This map already has 32767 active sprites, as many as a map can "
                            "hold. Deactivate one before activating another."));
        return;
    }
    markChanged();
    (void)qx::activateTemplate(doc.SpriteTemplates, doc.ActiveSprites, *t); // has room
    dropSelections();
    lstSprites->appendLine(spriteLine(doc.ActiveSprites[doc.ActiveSprites.size() - 1]));
    lstSprites->setCurrentRow(lstSprites->count() - 1);
}

void frmSpriteEdit::Deactivate() {
    const std::optional<int> i = selectedRow(*lstSprites);
    if (!i) {
        warn(QStringLiteral("An active sprite must be selected to deacivate."));
        return;
    }
    markChanged();
    qx::removeRecord(main_.state().doc.ActiveSprites, *i);
    dropSelections();
    lstSprites->removeLine(*i);
}

void frmSpriteEdit::Delete() {
    const std::optional<int> t = selectedRow(*lstSpriteTemplates);
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to delete."));
        return;
    }
    markChanged();
    qx::removeRecord(main_.state().doc.SpriteTemplates, *t);
    dropSelections();
    // The lines keep their places and take the text of the record now at their number,
    // and the last line goes: lines that moved would each be searched for in the list
    // when their text is set, which costs as much as the list is long.
    lstSpriteTemplates->removeLine(lstSpriteTemplates->count() - 1);
    renumberTemplateLines(*t, lstSpriteTemplates->count() - 1);
}

void frmSpriteEdit::Swap() {
    const std::optional<int> t = selectedRow(*lstSpriteTemplates);
    if (!t) {
        warn(QStringLiteral("A sprite template must be selected to swap."));
        return;
    }
    const std::optional<QString> answer = main_.prompter().input(
        QStringLiteral("Swap with sprite number..."), Prompter::programTitle());
    if (!answer || answer->isEmpty())
        return;
    const std::optional<int> other = swapPartner(*answer);
    if (!other)
        return;
    markChanged();
    qx::swapTemplates(main_.state().doc.SpriteTemplates, *t, *other);
    dropSelections();
    renumberTemplateLines(*t, *t);
    renumberTemplateLines(*other, *other);
}

std::optional<int> frmSpriteEdit::swapPartner(const QString& answer) {
    const double number = qx::readTypedNumber(answer.toStdString());
    const double rounded = qx::roundHalfEven(number);
    // The unrounded number is held against the last template, so 1.4 names no template
    // when the last one is 1 although it would round to 1. Written as negated tests so
    // that a number that is not one at all is refused too.
    const auto last = static_cast<double>(main_.state().doc.SpriteTemplates.size()) - 1;
    if (!(number <= last) || !(rounded >= 0)) {
        warn(QStringLiteral("Sprite ") + answer + QStringLiteral(" does not exist"));
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}
