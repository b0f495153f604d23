#include "palettes/toolindicator.h"

#include "document/functioncatalogue.h"
#include "document/tool.h"
#include "editor/editordocument.h"
#include "editor/positionlabel.h"
#include "editor/twips.h"
#include "palettes/crisppixmap.h"
#include "palettes/palettenames.h"
#include "render/artwork.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace {

constexpr int LastShape = 7;
constexpr int LastFunction = qx::FunctionCount - 1;
// The sprite sheet holds twelve cells; a larger item would name a sprite kind that the
// game does not have.
constexpr int LastSpriteCell = 11;

QImage cellOr(const PictureClip& sheet, int index, const QImage& unknown) {
    return sheet.hasCell(index) ? sheet.cell(index) : unknown;
}

// An item beyond the palette is reset to "Do nothing", except the unknown marker that the
// pick-up leaves for a code without a palette entry: that code is still what the tool
// places, so it keeps being shown as unknown.
std::uint8_t functionItem(std::uint8_t item, const std::optional<qx::FunctionCode>& code) {
    const bool unknownPickedUp =
        item == qx::UnknownFunction && code && qx::FunctionIndexOf(*code) == qx::UnknownFunction;
    return item > LastFunction && !unknownPickedUp ? 0 : item;
}

// The current item, reset to 0 when it is too large for the current tool's palette.
std::uint8_t itemWithinTool(const qx::Qxrked& state) {
    const std::uint8_t item = state.CurrentItem;
    switch (qx::toolOf(state)) {
    case qx::Tool::Shapes:
        return item > LastShape ? 0 : item;
    case qx::Tool::Functions:
        return functionItem(item, state.CurrentFunctionCode);
    case qx::Tool::Sprites:
        return item > LastSpriteCell ? 0 : item;
    default:
        return item;
    }
}

} // namespace

ToolIndicator::ToolIndicator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedHeight(fromTwips(375));
    Label1 = new QLabel(QStringLiteral("Block:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    imgCurBlock = new QLabel(this);
    imgCurBlock->setObjectName(QStringLiteral("imgCurBlock"));
    lblFuncDesc = new QLabel(this);
    lblFuncDesc->setObjectName(QStringLiteral("lblFuncDesc"));
    lblXY = new PositionLabel(this);
    lblXY->setObjectName(QStringLiteral("lblXY"));
    layOut();
}

void ToolIndicator::layOut() {
    // The strip was laid out for a small system font; with a wider one the places
    // stretch by as much as "Block:" needs, so that nothing is cut off.
    const double stretch = std::max(
        1.0, (Label1->fontMetrics().horizontalAdvance(Label1->text()) + 2.0) / fromTwips(495));
    const auto x = [stretch](int twips) { return static_cast<int>(fromTwips(twips) * stretch); };
    const int labelTop = (fromTwips(375) - fromTwips(255)) / 2;
    const int labelHeight = std::max(fromTwips(255), Label1->fontMetrics().height());
    Label1->setGeometry(x(120), labelTop, x(495), labelHeight);
    imgCurBlock->setGeometry(x(600), (fromTwips(375) - 16) / 2, 16, 16);
    funcDescPlace_ = QRect(x(960), labelTop, x(5295), labelHeight);
    lblFuncDesc->setGeometry(funcDescPlace_);
    const int widestPosition = lblXY->fontMetrics().horizontalAdvance(QStringLiteral("-888, -888"));
    xyPlace_ = QRect(x(6360), labelTop, std::max(x(735), widestPosition + 4), labelHeight);
    lblXY->setGeometry(xyPlace_);
}

void ToolIndicator::follow(EditorDocument& document) {
    document_ = &document;
    connect(&document, &EditorDocument::toolChanged, this, &ToolIndicator::showCurrentTool);
}

void ToolIndicator::showCurrentTool() {
    if (!document_)
        return;
    const qx::Qxrked& state = document_->state();
    if (const std::uint8_t item = itemWithinTool(state); item != state.CurrentItem)
        document_->setCurrentItem(item);
    showTool(state);
}

void ToolIndicator::followCurrentTool() {
    if (document_ && shown_ != ShownTool::of(document_->state()))
        showCurrentTool();
}

// A new description asks its parent for a new layout; so does a new width of the bar.
bool ToolIndicator::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        fitDescription();
    return QWidget::event(event);
}

// The longest function descriptions are wider than their label's place. The label then
// takes the free width of the bar, lblXY moving along after it, and a window too narrow
// even for that shows the whole text in the label's tool tip. A description that fits
// its place leaves both labels where they were laid out.
void ToolIndicator::fitDescription() {
    const QString text = lblFuncDesc->text();
    lblFuncDesc->setToolTip(text);
    const int gap = xyPlace_.left() - funcDescPlace_.right() - 1;
    // The text's own width and a gap, so that the position does not read as part of it.
    const int needed = lblFuncDesc->sizeHint().width() + gap;
    const int free = width() - funcDescPlace_.left() - gap - xyPlace_.width() - gap;
    QRect description = funcDescPlace_;
    description.setWidth(std::max(funcDescPlace_.width(), std::min(needed, free)));
    lblFuncDesc->setGeometry(description);
    lblXY->move(std::max(xyPlace_.left(), description.right() + 1 + gap), xyPlace_.top());
}

void ToolIndicator::setPosition(const QString& text) {
    lblXY->setText(text);
}

// The picture of the current item, named in its tool tip so that the user can tell
// pictures that look alike apart.
void ToolIndicator::showPicture(const QImage& picture, const QString& name) {
    imgCurBlock->setPixmap(crispPixmap(picture, imgCurBlock->devicePixelRatioF()));
    imgCurBlock->setToolTip(name);
}

void ToolIndicator::showIcon(int icon) {
    // A map may hold icons 160..255, which the sheet has no picture for.
    const Artwork& art = Artwork::instance();
    showPicture(cellOr(art.blocks, icon, art.unknownIcon), palettenames::icon(icon));
}

void ToolIndicator::showShape(std::uint8_t item) {
    showPicture(Artwork::instance().shapes.cell(item), palettenames::shape(item));
}

void ToolIndicator::showFunction(std::uint8_t item, const std::optional<qx::FunctionCode>& code) {
    if (!code) {
        // No function chosen yet: the name alone, and the picture stays as it was.
        lblFuncDesc->setText(palettenames::function(item));
        return;
    }
    const int pictureIndex = qx::FunctionIndexOf(*code);
    const Artwork& art = Artwork::instance();
    showPicture(cellOr(art.functions, pictureIndex, art.unknownFunction),
                palettenames::function(pictureIndex));
    lblFuncDesc->setText(QString::fromStdString(qx::functionDescription(item, *code)));
}

void ToolIndicator::showSprite(std::uint8_t item, bool placingPath) {
    const Artwork& art = Artwork::instance();
    showPicture(cellOr(art.sprites, item, art.unknownSprite), palettenames::spriteCell(item));
    lblFuncDesc->setText(placingPath ? QStringLiteral("Click on next node for this sprite")
                                     : QStringLiteral("Click to create new sprite template"));
}

void ToolIndicator::showTool(const qx::Qxrked& state) {
    lblFuncDesc->setText(QString());
    switch (qx::toolOf(state)) {
    case qx::Tool::Icons:
        showIcon(state.CurrentItem);
        break;
    case qx::Tool::Shapes:
        showShape(state.CurrentItem);
        break;
    case qx::Tool::Functions:
        showFunction(state.CurrentItem, state.CurrentFunctionCode);
        break;
    case qx::Tool::Sprites:
        showSprite(state.CurrentItem, state.placingPath());
        break;
    default:
        break;
    }
    description_ = lblFuncDesc->text();
    if (!hint_.isEmpty())
        lblFuncDesc->setText(hint_);
    fitDescription();
    shown_ = ShownTool::of(state);
}

void ToolIndicator::showHint(const QString& hint) {
    if (hint == hint_)
        return;
    if (hint_.isEmpty())
        description_ = lblFuncDesc->text();
    hint_ = hint;
    lblFuncDesc->setText(hint_.isEmpty() ? description_ : hint_);
    fitDescription();
}
