/*
 * Joins the template's kind name, its index and the place on its path into one line of text.
 */
#include "document/spriteplacename.h"

#include "document/spritekinds.h"

namespace qx {

std::string spritePlaceName(const SpriteList& templates, std::size_t templateIndex,
                            std::optional<std::size_t> node) {
    std::string name = spriteKindName(templates.at(templateIndex).Kind) + " " +
                       std::to_string(templateIndex) + ", ";
    if (!node)
        return name + "start";
    // `node` counts from 0, so 1 gives "node 2".
    return name + "node " + std::to_string(*node + 1) + " of " +
           std::to_string(templates.nodesAt(templateIndex).size());
}

} // namespace qx
