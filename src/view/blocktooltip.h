#pragma once

#include "document/mapdocument.h"
#include "document/tool.h"

#include <string>

// What the map view's tool tip says of map pixel (x, y) in the layer `layer`, in UTF-8;
// empty where there is nothing to say (outside the map, no sprite under the pointer).
// Function layer: the function in words with its trigger options, the message or
// template it names, and a line when the options are not the defaults (the flag mark).
// Icon layer: the icon and its block's shape. Shape layer: the shape. Sprite layer: each
// template and active sprite whose picture covers the pixel, with its kind and the
// length of its path.
std::string blockToolTip(const qx::MapDocument& doc, qx::Tool layer, int x, int y);
