#include "palettes/currenttool.h"

#include "app/frmmain.h"
#include "functions/functioncatalogue.h"
#include "palettes/artwork.h"
#include "palettes/crisppixmap.h"
#include "palettes/palettenames.h"

#include <QLabel>

namespace {

constexpr int LastShape = 7;
constexpr int LastFunction = qx::FunctionCount - 1;
// The sprite sheet holds twelve cells; a larger item would name a sprite kind that the
// game does not have.
constexpr int LastSpriteCell = 11;

// The picture of the current item, named in its tool tip so that the user can tell
// pictures that look alike apart.
void showPicture(frmMain& main, const QImage& picture, const QString& name) {
    QLabel* label = main.imgCurBlock;
    label->setPixmap(crispPixmap(picture, label->devicePixelRatioF()));
    label->setToolTip(name);
}

QImage cellOr(const PictureClip& sheet, int index, const QImage& unknown) {
    return sheet.hasCell(index) ? sheet.cell(index) : unknown;
}

void showIcon(frmMain& main, int icon) {
    // A map may hold icons 160..255, which the sheet has no picture for.
    const Artwork& art = Artwork::instance();
    showPicture(main, cellOr(art.blocks, icon, art.unknownIcon), palettenames::icon(icon));
}

void showShape(frmMain& main, std::uint8_t& item) {
    if (item > LastShape)
        item = 0;
    showPicture(main, Artwork::instance().shapes.cell(item), palettenames::shape(item));
}

// An item beyond the palette is reset to "Do nothing", except the unknown marker that the
// pick-up leaves for a code without a palette entry: that code is still what the tool
// places, so it keeps being shown as unknown.
void limitFunctionItem(std::uint8_t& item, const std::optional<qx::FunctionCode>& code) {
    const bool unknownPickedUp =
        item == qx::UnknownFunction && code && qx::FunctionIndexOf(*code) == qx::UnknownFunction;
    if (item > LastFunction && !unknownPickedUp)
        item = 0;
}

void showFunction(frmMain& main, std::uint8_t& item, const std::optional<qx::FunctionCode>& code) {
    limitFunctionItem(item, code);
    if (!code) {
        // No function chosen yet: the name alone, and the picture stays as it was.
        main.lblFuncDesc->setText(palettenames::function(item));
        return;
    }
    const int pictureIndex = qx::FunctionIndexOf(*code);
    const Artwork& art = Artwork::instance();
    showPicture(main, cellOr(art.functions, pictureIndex, art.unknownFunction),
                palettenames::function(pictureIndex));
    main.lblFuncDesc->setText(QString::fromStdString(qx::functionDescription(item, *code)));
}

void showSprite(frmMain& main, std::uint8_t& item, bool placingPath) {
    if (item > LastSpriteCell)
        item = 0;
    const Artwork& art = Artwork::instance();
    showPicture(main, cellOr(art.sprites, item, art.unknownSprite), palettenames::spriteCell(item));
    main.lblFuncDesc->setText(placingPath ? QStringLiteral("Click on next node for this sprite")
                                          : QStringLiteral("Click to create new sprite template"));
}

} // namespace

void ShowCurrentTool(frmMain& main) {
    qx::Qxrked& state = main.state();
    main.lblFuncDesc->setText(QString());
    switch (state.ToolMode) {
    case qx::tool::Icons:
        showIcon(main, state.CurrentItem);
        break;
    case qx::tool::Shapes:
        showShape(main, state.CurrentItem);
        break;
    case qx::tool::Functions:
        showFunction(main, state.CurrentItem, state.CurrentFunctionCode);
        break;
    case qx::tool::Sprites:
        showSprite(main, state.CurrentItem, state.placingPath());
        break;
    default:
        break;
    }
    main.fitToolBar();
    main.shownTool = ShownTool::of(state);
}

void FollowCurrentTool(frmMain& main) {
    if (main.shownTool != ShownTool::of(main.state()))
        ShowCurrentTool(main);
}
