#include "sprites/spritelists.h"

#include "sprites/spritekinds.h"

#include <utility>

namespace qx {

namespace {
std::int16_t pixels(int block) {
    return static_cast<std::int16_t>(block * 16);
}
} // namespace

void createTemplate(SpriteList& templates, std::int16_t& editingTemplate, int paletteItem,
                    int column, int row) {
    SpriteRecord record;
    record.Kind = static_cast<std::uint8_t>(paletteItem + 1);
    record.X = pixels(column);
    record.Y = pixels(row);
    templates.push_back(std::move(record));
    editingTemplate = paletteItemTakesPath(paletteItem)
                          ? static_cast<std::int16_t>(templates.size() - 1)
                          : std::int16_t{-1};
}

void addNode(SpriteList& templates, std::int16_t editingTemplate, int column, int row) {
    SpriteRecord& record = templates.at(static_cast<std::size_t>(editingTemplate));
    if (!record.hasNodeStorage) {
        record.hasNodeStorage = true;
        record.nodeLowerBound = 0;
    }
    record.Nodes.push_back(PathNode{pixels(column), pixels(row)});
}

void finishPath(std::int16_t& editingTemplate) {
    editingTemplate = -1;
}

void activateTemplate(const SpriteList& templates, SpriteList& active, int t) {
    active.push_back(templates.at(static_cast<std::size_t>(t)));
}

void removeRecord(SpriteList& list, int i) {
    (void)list.at(static_cast<std::size_t>(i)); // throws on a line that does not exist
    list.erase(list.begin() + i);
}

void swapTemplates(SpriteList& templates, int a, int b) {
    std::swap(templates.at(static_cast<std::size_t>(a)), templates.at(static_cast<std::size_t>(b)));
}

} // namespace qx
