#include "document/regionedits.h"

#include "document/commands/addtemplatescommand.h"
#include "document/commands/compositecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/removetemplatescommand.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace qx {

namespace {

// The blocks that change, and the bits of the parts they change.
class BlockChanges {
public:
    void add(const MapDocument& doc, int x, int y, const Block& after) {
        const Block& before = doc.block(x, y);
        if (before == after)
            return;
        bits_ |= changedParts(before, after);
        items_.push_back({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), after});
    }
    // The command that writes them, added to `parts` when there is any.
    void moveInto(std::vector<std::unique_ptr<EditCommand>>& parts) {
        if (!items_.empty())
            parts.push_back(std::make_unique<PaintBlocksCommand>(std::move(items_), bits_));
    }

private:
    std::vector<PaintBlocksCommand::Item> items_;
    std::uint16_t bits_ = 0;
};

std::unique_ptr<EditCommand> oneStep(std::vector<std::unique_ptr<EditCommand>> parts,
                                     std::string_view name) {
    if (parts.empty())
        return nullptr;
    return std::make_unique<CompositeCommand>(std::move(parts), name);
}

SpriteList templatesLandingInMap(const MapDocument& doc, const SpriteList& templates,
                                 BlockPosition at) {
    const std::int32_t dx = 16 * at.x;
    const std::int32_t dy = 16 * at.y;
    SpriteList landing;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SpriteRecord r = templates[i];
        r.X = movedPosition(r.X, dx);
        r.Y = movedPosition(r.Y, dy);
        if (!doc.contains(r.column(), r.row()))
            continue;
        const auto from = templates.nodes(i);
        const auto to = landing.appendWithNodes(r, from.size());
        for (std::size_t n = 0; n < from.size(); ++n)
            to[n] = PathNode{movedPosition(from[n].X, dx), movedPosition(from[n].Y, dy)};
    }
    return landing;
}

} // namespace

std::string PasteStep::notice() const {
    if (templatesLeftOut == 0)
        return {};
    const std::string leftOut =
        templatesLeftOut == 1 ? std::string("1 pasted sprite template was")
                              : std::to_string(templatesLeftOut) + " pasted sprite templates were";
    return "The map has " + std::to_string(SpriteList::MaxRecords) +
           " sprite templates, as many as a map can hold: " + leftOut + " left out.";
}

PasteStep pasteRegion(const Qxrked& state, const BlockRegion& region, BlockPosition at) {
    const MapDocument& doc = state.doc;
    const BlockRect target =
        clipToMap(doc, BlockRect{at.x, at.y, at.x + region.width(), at.y + region.height()});
    BlockChanges blocks;
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x)
            blocks.add(doc, x, y, region.block(x - at.x, y - at.y));
    std::vector<std::unique_ptr<EditCommand>> parts;
    blocks.moveInto(parts);
    SpriteList templates = templatesLandingInMap(doc, region.templates(), at);
    const std::size_t room =
        SpriteList::MaxRecords - std::min(doc.SpriteTemplates.size(), SpriteList::MaxRecords);
    const std::size_t leftOut = templates.size() - std::min(templates.size(), room);
    templates.resize(templates.size() - leftOut);
    if (!templates.empty())
        parts.push_back(std::make_unique<AddTemplatesCommand>(std::move(templates)));
    return {oneStep(std::move(parts), "Paste"), leftOut};
}

std::unique_ptr<EditCommand> clearRegion(const Qxrked& state, BlockRect rect) {
    const MapDocument& doc = state.doc;
    rect = clipToMap(doc, rect);
    BlockChanges blocks;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            blocks.add(doc, x, y, clearedBlock(state, doc.block(x, y)));
    std::vector<std::unique_ptr<EditCommand>> parts;
    blocks.moveInto(parts);
    auto inside = BlockRegion::templatesStartingIn(doc.SpriteTemplates, rect);
    if (!inside.empty())
        parts.push_back(std::make_unique<RemoveTemplatesCommand>(std::move(inside)));
    // Cut and Delete alike: what the step does to the map is the clearing.
    return oneStep(std::move(parts), "Clear blocks");
}

} // namespace qx
