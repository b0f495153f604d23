// A map file cut at any byte keeps every field that lies wholly before the cut; the fields
// it ends before get no value from the file (0, or an empty text).

#include "document/mapfile.h"
#include "support/mapbuilder.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace qx;
using namespace qx::test;

namespace {

// One field of a written file: where it lies, and how to find its value in a read
// document (0 when the document has no place for it, such as a record that was cut off).
struct FieldAt {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
    std::function<long long(const MapDocument&)> value;
};

class Layout {
public:
    void skip(std::size_t size) { at_ += size; }
    void add(std::string name, std::size_t size, std::function<long long(const MapDocument&)> v) {
        fields_.push_back({std::move(name), at_, size, std::move(v)});
        at_ += size;
    }
    const std::vector<FieldAt>& fields() const { return fields_; }
    std::size_t end() const { return at_; }

private:
    std::vector<FieldAt> fields_;
    std::size_t at_ = 0;
};

using ListOf = SpriteList MapDocument::*;

void addRecord(Layout& layout, const std::string& name, ListOf list, std::size_t i,
               const SpriteRecord& record, std::size_t nodes) {
    auto field = [list, i](auto get) {
        return [list, i, get](const MapDocument& d) -> long long {
            const SpriteList& l = d.*list;
            return i < l.size() ? get(l[i], l.nodes(i)) : 0;
        };
    };
    using Path = std::span<const PathNode>;
    layout.add(name + " kind", 1, field([](const SpriteRecord& r, Path) { return r.Kind; }));
    layout.add(name + " X", 2, field([](const SpriteRecord& r, Path) { return r.X; }));
    layout.add(name + " Y", 2, field([](const SpriteRecord& r, Path) { return r.Y; }));
    layout.add(name + " dimensions", 2,
               field([](const SpriteRecord& r, Path) { return r.hasNodeStorage ? 1 : 0; }));
    if (!record.hasNodeStorage)
        return;
    layout.add(name + " node count", 4,
               field([](const SpriteRecord&, Path p) { return static_cast<long long>(p.size()); }));
    layout.add(name + " lower bound", 4,
               field([](const SpriteRecord& r, Path) { return r.nodeLowerBound; }));
    for (std::size_t k = 0; k < nodes; ++k) {
        const std::string node = name + " node " + std::to_string(k);
        layout.add(node + " X", 2,
                   field([k](const SpriteRecord&, Path p) { return k < p.size() ? p[k].X : 0; }));
        layout.add(node + " Y", 2,
                   field([k](const SpriteRecord&, Path p) { return k < p.size() ? p[k].Y : 0; }));
    }
}

void addSprites(Layout& layout, const std::string& what, ListOf list, const SpriteList& full) {
    layout.skip(8); // tag and length
    layout.add(what + " count", 2,
               [list](const MapDocument& d) { return static_cast<long long>((d.*list).size()); });
    for (std::size_t i = 0; i < full.size(); ++i)
        addRecord(layout, what + " " + std::to_string(i), list, i, full[i], full.nodes(i).size());
}

// Every field of the file `full` is written as, in file order.
Layout layoutOf(const MapDocument& full) {
    Layout layout;
    layout.skip(8 + 8); // header, TMAP tag and length
    layout.add("width", 1, [](const MapDocument& d) { return d.MapWidth; });
    layout.add("height", 1, [](const MapDocument& d) { return d.MapHeight; });
    for (std::size_t k = 0; k < full.blocks.size() * sizeof(Block); ++k)
        layout.add("block byte " + std::to_string(k), 1, [k](const MapDocument& d) {
            return k < d.blocks.size() * sizeof(Block)
                       ? reinterpret_cast<const std::uint8_t*>(d.blocks.data())[k]
                       : 0;
        });
    layout.skip(8);
    for (int i = 0; i < MessageCount; ++i) {
        layout.skip(2); // the length: a text cut short keeps the characters present
        for (std::size_t k = 0; k < full.MessageTable.length(i); ++k)
            layout.add("message " + std::to_string(i) + " character " + std::to_string(k), 1,
                       [i, k](const MapDocument& d) {
                           const std::string_view text = d.MessageTable[i];
                           return k < text.size() ? static_cast<unsigned char>(text[k]) : 0;
                       });
    }
    addSprites(layout, "template", &MapDocument::SpriteTemplates, full.SpriteTemplates);
    addSprites(layout, "active sprite", &MapDocument::ActiveSprites, full.ActiveSprites);
    layout.skip(8);
    for (int i = 0; i < RobotStats::FieldCount; ++i)
        layout.add("robot field " + std::to_string(i), 2,
                   [i](const MapDocument& d) { return d.RobotStats.fields[i]; });
    return layout;
}

// No field of it is 0, so that a field read is told apart from one left without a value.
MapDocument everyFieldSet() {
    MapDocument d = sampleDocument(20, 20);
    for (std::size_t k = 0; k < d.blocks.size(); ++k)
        d.blocks[k] = Block{static_cast<std::uint8_t>(k % 250 + 1), 2, 3, 4, 5};
    d.SpriteTemplates = spriteList({{{1, 80, 48, false, 0}, {}},
                                    {{2, 16, 32, true, 7}, {{32, 33}, {48, 49}, {-48, -1}}},
                                    {{3, -16, 9, true, -2}, {{1, 2}}}});
    d.ActiveSprites = spriteList({{{10, 5, 6, true, 1}, {{640, 320}, {-7, 8}}}});
    for (int i = 0; i < RobotStats::FieldCount; ++i)
        d.RobotStats.fields[i] = static_cast<std::int16_t>(i * 1000 - 9500);
    return d;
}

} // namespace

TEST(TruncatedFile, EveryCutKeepsTheFieldsWhollyBeforeIt) {
    const MapDocument full = everyFieldSet();
    const Bytes bytes = *writeMapFile(full);
    const Layout layout = layoutOf(full);
    ASSERT_EQ(layout.end(), bytes.size());
    for (const FieldAt& f : layout.fields()) {
        if (!f.name.ends_with("dimensions")) { // 0 for a record without a path
            ASSERT_NE(f.value(full), 0) << f.name;
        }
    }

    const std::size_t sizesEnd = layout.fields()[1].offset + 1;
    for (std::size_t cut = 8; cut <= bytes.size(); ++cut) {
        const auto result =
            readMapFile(std::span(bytes).first(cut), MapDocument{}, MapReadOptions{});
        if (cut < sizesEnd) {
            EXPECT_FALSE(result.ok()) << cut; // no size, no room for blocks
            continue;
        }
        ASSERT_TRUE(result.ok()) << cut << ": " << result.error();
        for (const FieldAt& f : layout.fields()) {
            const bool whole = f.offset + f.size <= cut;
            const long long expected = whole ? f.value(full) : 0;
            ASSERT_EQ(f.value(*result), expected) << f.name << ", cut at " << cut;
        }
    }
}
