#include "document/regionedits.h"

#include "document/commands/addtemplatescommand.h"
#include "document/commands/compositecommand.h"
#include "document/commands/paintblockscommand.h"
#include "document/commands/removetemplatescommand.h"
#include "document/functioncatalogue.h"
#include "document/functionreference.h"

#include <algorithm>
#include <array>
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

// The region's templates whose start lands in the map, moved with the blocks, and the
// number in the region of each.
struct LandingTemplates {
    SpriteList templates;
    std::vector<std::size_t> regionNumbers;
};

LandingTemplates templatesLandingInMap(const MapDocument& doc, const SpriteList& templates,
                                       BlockPosition at) {
    const std::int32_t dx = 16 * at.x;
    const std::int32_t dy = 16 * at.y;
    LandingTemplates landing;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SpriteRecord r = templates[i];
        r.X = movedPosition(r.X, dx);
        r.Y = movedPosition(r.Y, dy);
        if (!doc.contains(r.column(), r.row()))
            continue;
        const auto from = templates.nodes(i);
        const auto to = landing.templates.appendWithNodes(r, from.size());
        for (std::size_t n = 0; n < from.size(); ++n)
            to[n] = PathNode{movedPosition(from[n].X, dx), movedPosition(from[n].Y, dy)};
        landing.regionNumbers.push_back(i);
    }
    return landing;
}

// The references of the pasted blocks. One into the copied region leads into the pasted
// copy: an absolute position moves by the paste's offset (a relative one moves with its
// block anyway); a "Create sprite" naming a template copied with the region names the
// pasted template. Every other reference stays as it was, and so does one whose block or
// template did not land in the map or whose new number does not fit the function's byte.
// A region without its source (from an older editor) keeps all of them.
class PastedReferences {
public:
    PastedReferences(const MapDocument& doc, const BlockRegion& region, BlockPosition at)
        : doc_(doc), region_(region), at_(at) {
        renumbered_.fill(Unchanged);
    }

    // Template `regionNumber` of the region is added to the map as template `number`.
    void templateAdded(std::size_t regionNumber, std::size_t number) {
        if (!region_.source())
            return;
        const auto& numbers = region_.source()->templateNumbers;
        // "Create sprite" names templates 0 to 255 only, before the paste and after it.
        if (regionNumber < numbers.size() && numbers[regionNumber] < renumbered_.size() &&
            number < renumbered_.size())
            renumbered_[numbers[regionNumber]] = static_cast<int>(number);
    }

    Block moved(Block b) const {
        // Most blocks do nothing, and a region from an older editor moves nothing.
        if ((b.FunctionByte & FunctionClassMask) == 0 || !region_.source())
            return b;
        if (namesMapPosition(b))
            moveTarget(b);
        else if (FunctionIndexOf({b.FunctionByte, b.Param1, b.Param2}) == CreateSprite)
            renumber(b);
        return b;
    }

private:
    static constexpr int CreateSprite = 24;
    static constexpr int Unchanged = -1;

    void moveTarget(Block& b) const {
        const BlockPosition origin = region_.source()->origin;
        const int x = b.Param1 - origin.x;
        const int y = b.Param2 - origin.y;
        if (x < 0 || y < 0 || x >= region_.width() || y >= region_.height())
            return;
        if (!doc_.contains(at_.x + x, at_.y + y))
            return; // the copy of the block it leads to fell off the map
        b.Param1 = static_cast<std::uint8_t>(at_.x + x);
        b.Param2 = static_cast<std::uint8_t>(at_.y + y);
    }

    void renumber(Block& b) const {
        if (renumbered_[b.Param2] != Unchanged)
            b.Param2 = static_cast<std::uint8_t>(renumbered_[b.Param2]);
    }

    const MapDocument& doc_;
    const BlockRegion& region_;
    BlockPosition at_;
    // The pasted number of each template a "Create sprite" can name on the source map.
    std::array<int, 256> renumbered_;
};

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
    LandingTemplates landing = templatesLandingInMap(doc, region.templates(), at);
    SpriteList& templates = landing.templates;
    const std::size_t room =
        SpriteList::MaxRecords - std::min(doc.SpriteTemplates.size(), SpriteList::MaxRecords);
    const std::size_t leftOut = templates.size() - std::min(templates.size(), room);
    templates.resize(templates.size() - leftOut);
    PastedReferences references(doc, region, at);
    for (std::size_t i = 0; i < templates.size(); ++i)
        references.templateAdded(landing.regionNumbers[i], doc.SpriteTemplates.size() + i);
    BlockChanges blocks;
    for (int y = target.top; y < target.bottom; ++y)
        for (int x = target.left; x < target.right; ++x)
            blocks.add(doc, x, y, references.moved(region.block(x - at.x, y - at.y)));
    std::vector<std::unique_ptr<EditCommand>> parts;
    blocks.moveInto(parts);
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
