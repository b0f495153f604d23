// Three maps from one input for the three-way merge of `qxm merge`: a map file (its length
// in the first two bytes, little-endian) is the base, and the bytes after it are edits,
// each made on OURS or THEIRS: blocks, "Create sprite" blocks, templates deleted, added,
// moved, given another kind or path and swapped, active sprites, messages, statistics and
// the size. Nothing may crash or hang, and the merge must keep its promises: a side equal
// to the base gives the other side exactly, two equal sides give that side, and without
// conflicts it does not matter which side a conflict would take.

#include "document/mapfile.h"
#include "document/mapmerge.h"
#include "mergereport.h"

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace {

class Edits {
public:
    explicit Edits(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t byte() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }
    std::int16_t i16() { return static_cast<std::int16_t>(byte() | byte() << 8); }
    std::size_t below(std::size_t n) { return n == 0 ? 0 : byte() % n; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

void resize(qx::MapDocument& d, std::uint8_t width, std::uint8_t height) {
    const qx::MapDocument old = d;
    d.resizeLayers(width, height);
    for (int y = 0; y < std::min<int>(height, old.MapHeight); ++y)
        for (int x = 0; x < std::min<int>(width, old.MapWidth); ++x)
            d.block(x, y) = old.block(x, y);
}

void editTemplates(qx::SpriteList& list, int op, Edits& e) {
    const std::size_t n = list.size();
    switch (op) {
    case 0:
        if (n > 0)
            list.remove(e.below(n));
        break;
    case 1:
        if (!list.full())
            list.insert(e.below(n + 1), {e.byte(), e.i16(), e.i16(), false, 0}, {});
        break;
    case 2:
        if (n > 0) {
            const std::size_t i = e.below(n);
            list[i].X = static_cast<std::int16_t>(16 * e.byte());
            list[i].Y = static_cast<std::int16_t>(16 * e.byte());
        }
        break;
    case 3:
        if (n > 0)
            list[e.below(n)].Kind = e.byte();
        break;
    case 4:
        if (n > 0) {
            const std::size_t i = e.below(n);
            list[i].hasNodeStorage = true;
            list.appendNode(i, {e.i16(), e.i16()});
        }
        break;
    case 5:
        if (n > 0)
            list.swap(e.below(n), e.below(n));
        break;
    }
}

void edit(qx::MapDocument& d, int op, Edits& e) {
    switch (op) {
    case 0:
    case 1:
        if (d.hasMap())
            d.blocks[e.below(d.blocks.size())] = {e.byte(), e.byte(), e.byte(), e.byte(), e.byte()};
        break;
    case 2: // "Create sprite" naming a template
        if (d.hasMap())
            d.blocks[e.below(d.blocks.size())] = {0, 0, 0x70, 14, e.byte()};
        break;
    case 3:
        d.MessageTable.set(e.byte(), std::string(e.byte() % 4, static_cast<char>(e.byte())));
        break;
    case 4:
        d.RobotStats.fields[e.below(qx::RobotStats::FieldCount)] = e.i16();
        break;
    case 5:
        resize(d, static_cast<std::uint8_t>(1 + e.byte() % 40),
               static_cast<std::uint8_t>(1 + e.byte() % 40));
        break;
    case 6:
        if (!d.SpriteTemplates.empty() && !d.ActiveSprites.full()) {
            const std::size_t t = e.below(d.SpriteTemplates.size());
            d.ActiveSprites.append(d.SpriteTemplates[t], d.SpriteTemplates.nodes(t));
        }
        break;
    case 7:
        if (!d.ActiveSprites.empty())
            d.ActiveSprites.remove(e.below(d.ActiveSprites.size()));
        break;
    default:
        editTemplates(d.SpriteTemplates, op - 8, e);
        break;
    }
}

qx::MapDocument startingMap(std::span<const std::uint8_t> file) {
    if (auto doc = qx::readMapFile(file, qx::MapDocument{}))
        return std::move(*doc);
    qx::MapDocument d;
    d.makeNewMap(8, 6);
    d.SpriteTemplates.append({1, 16, 16, false, 0});
    d.SpriteTemplates.append({9, 80, 16, false, 0});
    return d;
}

void require(bool promise) {
    if (!promise)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span input(data, size);
    const std::size_t length =
        size < 2 ? 0 : std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    const qx::MapDocument base = startingMap(input.subspan(std::min<std::size_t>(2, size), length));
    qx::MapDocument ours = base, theirs = base;
    Edits edits(input.subspan(std::min<std::size_t>(size, 2 + length)));
    while (!edits.done()) {
        const std::uint8_t op = edits.byte();
        edit(op & 0x80 ? theirs : ours, (op & 0x7F) % 14, edits);
    }

    const qx::MapMerge merged = qx::mergeMaps(base, ours, theirs, qx::MergeSide::Ours);
    const qx::MapMerge other = qx::mergeMaps(base, ours, theirs, qx::MergeSide::Theirs);
    require(merged.conflictCount() == other.conflictCount());
    if (merged.conflictCount() == 0)
        require(merged.merged == other.merged);
    (void)qxm::conflictLines(merged);
    (void)qxm::referenceLines(merged);
    (void)qx::writeMapFile(merged.merged); // may refuse lists too long for the file

    require(qx::mergeMaps(base, base, theirs).merged == theirs);
    require(qx::mergeMaps(base, ours, base).merged == ours);
    require(qx::mergeMaps(base, ours, ours).merged == ours);
    return 0;
}
