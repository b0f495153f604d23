#pragma once

#include "document/spritelist.h"

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

// Where each sprite template draws on the map, so that a change of the list is drawn
// again only where a template drew before it and where it draws now. Follows the list as
// the map view's SpriteIndex does: records and nodes appended are read from the list, the
// changes the list remembers (a record removed, inserted or swapped, the last node of a
// path removed) are replayed, and a record whose own fields changed is taken anew.
class TemplateDamage {
public:
    // The map pixels that may show otherwise since the last call, as rectangles; nullopt
    // when the change cannot be followed (the first call, another list, more changes than
    // the list remembers): anything may then have changed. Either way what is known of
    // the list is brought up to date.
    std::optional<std::vector<QRect>> follow(const qx::SpriteList& templates);
    // Forgets the list: the next call answers nullopt.
    void clear();

private:
    enum class Pending : std::uint8_t { No, Inserted, NodeRemoved };
    // What a template drew when it was last seen.
    struct Seen {
        std::uint8_t kind = 0;
        QPoint start;
        std::uint32_t nodes = 0;
        // The last two places of the path (the start standing for places before the
        // first node), the ends of its last segment.
        QPoint last;
        QPoint beforeLast;
        QRect bounds; // the picture and the whole path
        Pending pending = Pending::No;
    };

    static Seen seenOf(const qx::SpriteList& templates, std::size_t t);
    bool replay(const qx::SpriteList::LayoutChange& change, std::vector<QRect>& damage);
    void catchUp(const qx::SpriteList& templates, std::size_t t, std::vector<QRect>& damage);
    void rebuild(const qx::SpriteList& templates);

    std::vector<Seen> seen_;
    std::optional<std::uint64_t> stamp_;
};
