#pragma once

#include "document/spritelist.h"

#include <cstdint>

namespace qx {

// The list operations through which the editor changes the sprite lists. Callers set
// the Sprites bit of DirtyFlags with each use. Indexes are checked by the callers,
// which only pass lines that exist; one that names no record throws std::out_of_range.

// Appends a template of palette item `paletteItem` (kind = item + 1) starting at block
// (column, row). A path kind becomes the template being placed; any other kind leaves
// no path open. Returns false, changing nothing, when the list is full.
[[nodiscard]] bool createTemplate(SpriteList& templates, std::int16_t& editingTemplate,
                                  int paletteItem, int column, int row);
// Appends block (column, row) to the path of template `editingTemplate`. Returns false,
// changing nothing, when the path is full.
bool addNode(SpriteList& templates, std::int16_t editingTemplate, int column, int row);
void finishPath(std::int16_t& editingTemplate);
// Appends an independent copy of template t, path included, to the active sprites.
// Returns false, changing nothing, when the active sprites are full.
[[nodiscard]] bool activateTemplate(const SpriteList& templates, SpriteList& active, int t);
void removeRecord(SpriteList& list, int i);
void swapTemplates(SpriteList& templates, int a, int b);

} // namespace qx
