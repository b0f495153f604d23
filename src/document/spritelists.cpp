/*
 * Turns the editor's block coordinates into sprite records and path nodes in map pixels, testing
 * for room before a list grows. A path is built by createTemplate, then addNode for each further
 * block, then finishPath; between them editingTemplate carries the open template's index, with -1
 * for none.
 */
#include "document/spritelists.h"

#include "document/spritekinds.h"

namespace qx {

namespace {
// Block 3 gives 48; the result fits 16 bits for blocks -2048 to 2047.
std::int16_t pixels(int block) {
    return static_cast<std::int16_t>(block * 16);
}
} // namespace

bool createTemplate(SpriteList& templates, std::int16_t& editingTemplate, int paletteItem,
                    int column, int row) {
    if (templates.full())
        return false;
    SpriteRecord record;
    record.Kind = static_cast<std::uint8_t>(paletteItem + 1);
    record.X = pixels(column);
    record.Y = pixels(row);
    templates.append(record);
    editingTemplate = paletteItemTakesPath(paletteItem)
                          ? static_cast<std::int16_t>(templates.size() - 1)
                          : std::int16_t{-1};
    return true;
}

bool addNode(SpriteList& templates, std::int16_t editingTemplate, int column, int row) {
    const auto i = static_cast<std::size_t>(editingTemplate);
    SpriteRecord& record = templates.at(i);
    if (templates.nodes(i).size() >= SpriteList::MaxNodes)
        return false;
    // The first node turns a record without storage into one with a stored list of lower index 0;
    // later nodes leave both fields as they are.
    if (!record.hasNodeStorage) {
        record.hasNodeStorage = true;
        record.nodeLowerBound = 0;
    }
    templates.appendNode(i, PathNode{pixels(column), pixels(row)});
    return true;
}

void finishPath(std::int16_t& editingTemplate) {
    editingTemplate = -1;
}

bool activateTemplate(const SpriteList& templates, SpriteList& active, int t) {
    const auto i = static_cast<std::size_t>(t);
    const SpriteRecord& record = templates.at(i);
    if (active.full())
        return false;
    active.append(record, templates.nodesAt(i));
    return true;
}

void removeRecord(SpriteList& list, int i) {
    list.remove(static_cast<std::size_t>(i));
}

void swapTemplates(SpriteList& templates, int a, int b) {
    templates.swap(static_cast<std::size_t>(a), static_cast<std::size_t>(b));
}

} // namespace qx
