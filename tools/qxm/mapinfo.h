#pragma once

#include "document/mapdocument.h"
#include "document/mapfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qxm {

// What `qxm info` prints about a map file of `fileSize` bytes: its size, its chunks in
// file order with their lengths, and how much the document holds.
std::string mapInfoText(const qx::MapDocument& doc, const std::vector<qx::ChunkInfo>& chunks,
                        std::int64_t fileSize);

// A chunk tag as text, with bytes outside printable ASCII written as \xNN.
std::string printableTag(const std::string& tag);

// Blocks whose function index is not 0 ("Do nothing").
int blocksWithFunction(const qx::MapDocument& doc);

} // namespace qxm
