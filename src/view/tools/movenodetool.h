#pragma once

#include "view/tools/maptool.h"

#include <cstddef>
#include <optional>

// Shift and a left drag with the sprite tool, on a template's start or a node of its
// path: moves that place block by block, the path drawn again as it moves, each move
// kept inside the map; the release ends the one step the drag made. While a path is
// being placed nothing moves, and Shift and a click places the next node as before; a
// Shift+click where no template has a place creates one as before.
class MoveNodeTool : public MapTool {
public:
    explicit MoveNodeTool(MapToolContext& context) : MapTool(context) {}

    static constexpr Qt::KeyboardModifier Modifier = Qt::ShiftModifier;

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;
    void release(const Pointer& pointer) override;
    void cancel() override;
    void clear() override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;

    // A template's start (node nullopt) or a node of its path.
    struct Place {
        std::size_t templateIndex = 0;
        std::optional<std::size_t> node;
    };
    // The place drawn on top on block p: the last template's before the others', its
    // last node's before its first's, a node before the start.
    std::optional<Place> placeAt(qx::BlockPosition p) const;

private:
    qx::BlockPosition blockOf(const Place& place) const;
    // The blocks that the template's drawing near the place covers: the place and the
    // segments that meet there.
    qx::BlockRect reach(const Place& place) const;
    void moveTo(qx::BlockPosition p);
    void endDrag();

    std::optional<Place> dragged_;
};
