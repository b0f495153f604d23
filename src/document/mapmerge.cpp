#include "document/mapmerge.h"

#include "document/functioncatalogue.h"

namespace qx {

namespace {

constexpr int CreateSprite = 24; // the function palette's "Create sprite"

MapSize sizeOf(const MapDocument& doc) {
    return {doc.MapWidth, doc.MapHeight};
}

bool inside(MapSize size, int x, int y) {
    return x < size.width && y < size.height;
}

// Block (x, y) of `doc`, or `outside` where the map has no block.
Block blockOr(const MapDocument& doc, int x, int y, Block outside) {
    return doc.contains(x, y) ? doc.block(x, y) : outside;
}

// How many blocks `side` changed from `base` outside `size`.
std::size_t changedOutside(const MapDocument& base, const MapDocument& side, MapSize size) {
    std::size_t count = 0;
    for (int y = 0; y < side.MapHeight; ++y)
        for (int x = 0; x < side.MapWidth; ++x)
            if (!inside(size, x, y) && side.block(x, y) != blockOr(base, x, y, Block{}))
                ++count;
    return count;
}

struct SizeChoice {
    MapSize size;
    std::optional<SizeConflict> conflict;
};

SizeChoice chooseSize(const MapDocument& base, const MapDocument& ours, const MapDocument& theirs,
                      MergeSide onConflict) {
    const MapSize b = sizeOf(base), o = sizeOf(ours), t = sizeOf(theirs);
    if (o == t)
        return {o, std::nullopt};
    const SizeConflict conflict{b, o, t, changedOutside(base, ours, t),
                                changedOutside(base, theirs, o)};
    // One side changed the size: it holds unless the other side's changes fall outside.
    if (o == b && conflict.oursLost == 0)
        return {t, std::nullopt};
    if (t == b && conflict.theirsLost == 0)
        return {o, std::nullopt};
    return {onConflict == MergeSide::Ours ? o : t, conflict};
}

class MapMerger {
public:
    MapMerger(const MapDocument& base, const MapDocument& ours, const MapDocument& theirs,
              MergeSide onConflict)
        : base_(base), ours_(ours), theirs_(theirs), onConflict_(onConflict) {}

    MapMerge run() {
        SpriteListMerge templates = mergeSpriteLists(base_.SpriteTemplates, ours_.SpriteTemplates,
                                                     theirs_.SpriteTemplates, onConflict_);
        SpriteListMerge active = mergeSpriteLists(base_.ActiveSprites, ours_.ActiveSprites,
                                                  theirs_.ActiveSprites, onConflict_);
        SizeChoice size = chooseSize(base_, ours_, theirs_, onConflict_);
        out_.size = size.conflict;
        mergeBlocks(size.size, templates);
        mergeMessages();
        mergeRobot();
        out_.merged.SpriteTemplates = std::move(templates.merged);
        out_.merged.ActiveSprites = std::move(active.merged);
        out_.templates = std::move(templates.conflicts);
        out_.activeSprites = std::move(active.conflicts);
        return std::move(out_);
    }

private:
    enum class Source { Base, Ours, Theirs };

    // The merged value of one value of the map, and where it comes from; Base when
    // neither side changed it, Ours when both did alike.
    template <typename T>
    std::pair<T, Source> merged(const T& b, const T& o, const T& t, bool& conflict) const {
        conflict = false;
        if (o == t)
            return {o, o == b ? Source::Base : Source::Ours};
        if (o == b)
            return {t, Source::Theirs};
        if (t == b)
            return {o, Source::Ours};
        conflict = true;
        return onConflict_ == MergeSide::Ours ? std::pair{o, Source::Ours}
                                              : std::pair{t, Source::Theirs};
    }

    void mergeBlocks(MapSize size, const SpriteListMerge& templates) {
        out_.merged.resizeLayers(size.width, size.height);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const Block b = blockOr(base_, x, y, Block{});
                const Block o = blockOr(ours_, x, y, b), t = blockOr(theirs_, x, y, b);
                bool conflict = false;
                auto [value, source] = merged(b, o, t, conflict);
                if (conflict)
                    out_.blocks.push_back({x, y, o, t});
                if (source != Source::Base)
                    renumber(value, x, y,
                             source == Source::Ours ? templates.oursNumbers
                                                    : templates.theirsNumbers);
                out_.merged.block(x, y) = value;
            }
    }

    // Gives a "Create sprite" block the merged number of the template it names.
    void renumber(Block& block, int x, int y, const std::vector<std::int32_t>& numbers) {
        const FunctionCode code{block.FunctionByte, block.Param1, block.Param2};
        if (FunctionIndexOf(code) != CreateSprite || block.Param2 >= numbers.size())
            return; // not a "Create sprite", or one naming no template on its side
        const std::int32_t to = numbers[block.Param2];
        if (to == block.Param2)
            return;
        SpriteReference reference{x, y, block.Param2, std::nullopt};
        if (to >= 0)
            reference.to = static_cast<std::size_t>(to);
        if (reference.renumbered())
            block.Param2 = static_cast<std::uint8_t>(*reference.to);
        out_.references.push_back(reference);
    }

    void mergeMessages() {
        out_.merged.MessageTable = ours_.MessageTable;
        for (int i = 0; i < MessageCount; ++i) {
            bool conflict = false;
            const auto [text, source] = merged(base_.MessageTable[i], ours_.MessageTable[i],
                                               theirs_.MessageTable[i], conflict);
            if (conflict)
                out_.messages.push_back(i);
            if (source == Source::Theirs)
                out_.merged.MessageTable.set(i, text);
        }
    }

    void mergeRobot() {
        for (int f = 0; f < RobotStats::FieldCount; ++f) {
            const auto i = static_cast<std::size_t>(f);
            bool conflict = false;
            const auto [value, source] =
                merged(base_.RobotStats.fields[i], ours_.RobotStats.fields[i],
                       theirs_.RobotStats.fields[i], conflict);
            if (conflict)
                out_.robot.push_back({f, ours_.RobotStats.fields[i], theirs_.RobotStats.fields[i]});
            out_.merged.RobotStats.fields[i] = value;
        }
    }

    const MapDocument& base_;
    const MapDocument& ours_;
    const MapDocument& theirs_;
    MergeSide onConflict_;
    MapMerge out_;
};

} // namespace

MapMerge mergeMaps(const MapDocument& base, const MapDocument& ours, const MapDocument& theirs,
                   MergeSide onConflict) {
    return MapMerger(base, ours, theirs, onConflict).run();
}

} // namespace qx
