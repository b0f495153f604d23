#include "view/blocktooltip.h"

#include "base/charset.h"
#include "document/functionwords.h"
#include "document/shapenames.h"
#include "document/spritekinds.h"
#include "view/flagmarks.h"

namespace {

constexpr int Side = 16; // map pixels of a block and of a sprite's picture

std::string shapeWords(const qx::Block& b) {
    std::string text = "shape " + std::to_string(b.shape()) + ": " + qx::shapeName(b.shape());
    if (b.foreground())
        text += ", foreground";
    return text;
}

std::string functionTip(const qx::MapDocument& doc, const qx::Block& b) {
    std::string text = qx::functionWords(b);
    if (const std::string detail = qx::functionDetail(doc, b); !detail.empty())
        text += "\n" + qx::bytesToUtf8(detail);
    if (flagmarks::differFromDefaults(b))
        text += "\nMarked: event options other than the defaults (icon remains, function "
                "remains, acts automatically)";
    return text;
}

std::string pathLength(std::size_t nodes) {
    return nodes == 1 ? "path of 1 node" : "path of " + std::to_string(nodes) + " nodes";
}

// One line for each record of `list` whose picture covers the pixel.
void addSprites(std::string& text, const qx::SpriteList& list, const char* what, int x, int y) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const qx::SpriteRecord& r = list[i];
        if (x < r.X || y < r.Y || x >= r.X + Side || y >= r.Y + Side)
            continue;
        if (!text.empty())
            text += "\n";
        text += std::string(what) + " " + std::to_string(i) + ": " + qx::spriteKindName(r.Kind) +
                ", " + pathLength(list.nodes(i).size());
    }
}

} // namespace

std::string blockToolTip(const qx::MapDocument& doc, qx::Tool layer, int x, int y) {
    if (x < 0 || y < 0 || !doc.contains(x / Side, y / Side))
        return {};
    const qx::Block& b = doc.block(x / Side, y / Side);
    switch (layer) {
    case qx::Tool::Icons:
        return "Icon " + std::to_string(b.icon) + ", " + shapeWords(b);
    case qx::Tool::Shapes: {
        std::string text = shapeWords(b);
        text[0] = 'S';
        return text;
    }
    case qx::Tool::Functions:
        return functionTip(doc, b);
    case qx::Tool::Sprites: {
        std::string text;
        addSprites(text, doc.SpriteTemplates, "Template", x, y);
        addSprites(text, doc.ActiveSprites, "Active sprite", x, y);
        // The sprite layer shows the icons below the sprites.
        return text.empty() ? "Icon " + std::to_string(b.icon) + ", " + shapeWords(b) : text;
    }
    }
    return {};
}
