#include "view/tools/spritetool.h"

#include "document/commands/addpathnodecommand.h"
#include "document/commands/addtemplatecommand.h"
#include "document/spritekinds.h"
#include "document/spritelist.h"
#include "editor/editordocument.h"
#include "editor/prompter.h"
#include "render/blockrenderer.h"
#include "view/tools/maptoolcontext.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr int Block = BlockRenderer::BlockSize;

constexpr char TemplatesFull[] = "This map already has 32767 sprite templates, as many as a map "
                                 "can hold. Delete one before creating another.";
constexpr char PathFull[] = "This path now has 32767 places, as many as a path can hold. The "
                            "sprite's path ends here.";

// Held while a click places a template or node: the click repaints its block itself.
class TemplateRepaintHold {
public:
    explicit TemplateRepaintHold(MapToolContext& context) : context_(context) {
        context_.holdTemplateRepaint(true);
    }
    ~TemplateRepaintHold() { context_.holdTemplateRepaint(false); }
    TemplateRepaintHold(const TemplateRepaintHold&) = delete;
    TemplateRepaintHold& operator=(const TemplateRepaintHold&) = delete;

private:
    MapToolContext& context_;
};

} // namespace

QString SpriteTool::pathOpenWarning() {
    return QStringLiteral(
        "A sprite is currently being edited, please complete this sprite's path first");
}

bool SpriteTool::takesPress(const Pointer& pointer) const {
    return (pointer.button == Qt::LeftButton || pointer.button == Qt::RightButton) &&
           tool() == qx::Tool::Sprites;
}

bool SpriteTool::press(const Pointer& pointer) {
    const qx::BlockPosition p = inMap(pointer.block);
    if (pointer.button == Qt::RightButton)
        rightClick(p);
    else
        leftClick(p);
    return true;
}

bool SpriteTool::move(const Pointer& pointer) {
    if (pointer.button == Qt::LeftButton)
        leftClick(inMap(pointer.block));
    return false;
}

// The template or the path segment shows at once: the clicked block is drawn again, and
// with it every template.
void SpriteTool::leftClick(qx::BlockPosition p) {
    const qx::SpriteList& templates = state().doc.SpriteTemplates;
    EditorDocument& doc = document();
    // The open path is always the last template; a number that names none (the list was
    // replaced under it) starts a new template instead of failing.
    if (state().EditingTemplate >= static_cast<int>(templates.size()))
        doc.endPathPlacement();
    if (state().EditingTemplate == -1 && templates.full()) {
        context().prompter().tell(QString::fromLatin1(TemplatesFull), MessageIcon::Warning);
    } else {
        // The document's signals tell the path opened or closed.
        const TemplateRepaintHold hold(context());
        if (state().EditingTemplate == -1)
            createTemplate(p);
        else
            placeNode(p);
        doc.endStep();
        // The tool bar tells what the next click does, path or no path.
        doc.notifyToolChanged();
    }
    context().paintBlock(p);
}

void SpriteTool::createTemplate(qx::BlockPosition p) {
    const bool opensPath = qx::paletteItemTakesPath(state().CurrentItem);
    context().prompter().tell(
        QStringLiteral("Sprite template created. ") +
            (opensPath ? QStringLiteral("Accepting more nodes.")
                       : QStringLiteral("This sprite requires only a starting point.")),
        MessageIcon::Information);
    qx::SpriteRecord record;
    record.Kind = static_cast<std::uint8_t>(state().CurrentItem + 1);
    record.X = static_cast<std::int16_t>(p.x * Block);
    record.Y = static_cast<std::int16_t>(p.y * Block);
    document().push(std::make_unique<qx::AddTemplateCommand>(record, opensPath));
}

void SpriteTool::placeNode(qx::BlockPosition p) {
    Prompter& prompter = context().prompter();
    const auto editing = static_cast<std::size_t>(state().EditingTemplate);
    const std::size_t nodes = state().doc.SpriteTemplates.nodes(editing).size();
    if (nodes >= qx::SpriteList::MaxNodes) {
        // A path this long came from elsewhere; it cannot take another place.
        prompter.tell(QString::fromLatin1(PathFull), MessageIcon::Information);
        document().endPathPlacement();
        return;
    }
    // A longer path could not be stored; it ends at its last place.
    bool last = nodes + 1 >= qx::SpriteList::MaxNodes;
    if (last)
        prompter.tell(QString::fromLatin1(PathFull), MessageIcon::Information);
    else
        last =
            prompter.askYesNo(QStringLiteral("Is this the last place that the sprite will move?"),
                              MessageIcon::Question);
    const qx::PathNode node{static_cast<std::int16_t>(p.x * Block),
                            static_cast<std::int16_t>(p.y * Block)};
    document().push(std::make_unique<qx::AddPathNodeCommand>(editing, node, last));
}

// The template list must not change under an open path.
void SpriteTool::rightClick(qx::BlockPosition p) {
    if (state().placingPath()) {
        context().prompter().tell(pathOpenWarning(), MessageIcon::Warning);
        return;
    }
    context().requestTemplateManager(p);
}
