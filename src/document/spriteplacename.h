#pragma once

#include "document/spritelist.h"

#include <cstddef>
#include <optional>
#include <string>

namespace qx {

// A template's place as the editor names it to the user: "Platform 3, node 2 of 5" for
// node 2 (counted from 1) of template 3's five, "Platform 3, start" for where it starts.
// Templates are numbered from 0, as the template manager lists them.
std::string spritePlaceName(const SpriteList& templates, std::size_t templateIndex,
                            std::optional<std::size_t> node);

} // namespace qx
