#pragma once

#include "view/tools/maptool.h"

#include <memory>
#include <vector>

class MapToolContext;

// The map view's tools, in the order they are asked (see MapTool). A new tool is a class
// of its own and one line of this list.
std::vector<std::unique_ptr<MapTool>> makeMapTools(MapToolContext& context);
