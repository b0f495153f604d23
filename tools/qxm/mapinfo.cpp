#include "mapinfo.h"

#include "document/functioncatalogue.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qxm {

namespace {

constexpr std::array<std::string_view, 5> KnownTags = {"TMAP", "MSGS", "STPL", "SPRT", "ROBT"};
constexpr std::int64_t FrameSize = 8; // tag and length

std::string chunkLine(const qx::ChunkInfo& chunk, std::int64_t fileSize) {
    std::string line = "  " + printableTag(chunk.tag) + " " + std::to_string(chunk.length) +
                       " bytes at offset " + std::to_string(chunk.offset);
    if (std::find(KnownTags.begin(), KnownTags.end(), chunk.tag) == KnownTags.end())
        line += " (unknown, skipped)";
    const std::int64_t left = std::max<std::int64_t>(0, fileSize - chunk.offset - FrameSize);
    if (chunk.length > left)
        line += " (cut short: the file ends " + std::to_string(left) + " bytes after the frame)";
    return line + "\n";
}

} // namespace

std::string printableTag(const std::string& tag) {
    std::string out;
    for (const char c : tag) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    return out;
}

int blocksWithFunction(const qx::MapDocument& doc) {
    return static_cast<int>(std::count_if(doc.blocks.begin(), doc.blocks.end(), [](const auto& b) {
        return qx::FunctionIndexOf({b.FunctionByte, b.Param1, b.Param2}) != 0;
    }));
}

std::string mapInfoText(const qx::MapDocument& doc, const std::vector<qx::ChunkInfo>& chunks,
                        std::int64_t fileSize) {
    std::string text = "size: " + std::to_string(doc.MapWidth) + " x " +
                       std::to_string(doc.MapHeight) + " blocks\n";
    text += "chunks, in file order:\n";
    for (const auto& chunk : chunks)
        text += chunkLine(chunk, fileSize);
    int nonEmpty = 0;
    for (int i = 0; i < qx::MessageCount; ++i)
        nonEmpty += doc.MessageTable.length(i) > 0 ? 1 : 0;
    text += "templates: " + std::to_string(doc.SpriteTemplates.size()) + "\n";
    text += "active sprites: " + std::to_string(doc.ActiveSprites.size()) + "\n";
    text += "non-empty messages: " + std::to_string(nonEmpty) + "\n";
    text += "blocks with a function: " + std::to_string(blocksWithFunction(doc)) + "\n";
    return text;
}

} // namespace qxm
