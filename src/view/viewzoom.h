#pragma once

#include <array>
#include <optional>

// The map view's zoom: one of a few levels at which the map stays pixel-exact. Above
// 100 % each map pixel is a square of whole screen pixels; below, each block is its cell
// reduced by a whole factor. The zoom belongs to the view, not to the map: it is neither
// stored nor an edit.
class ViewZoom {
public:
    static constexpr std::array<int, 8> Levels{25, 50, 100, 200, 300, 400, 600, 800};
    static constexpr int MapBlock = 16; // map pixels a block

    constexpr ViewZoom() = default;
    // nullopt for a percentage that is not one of the levels.
    static std::optional<ViewZoom> ofPercent(int percent);

    int percent() const { return Levels[level_]; }
    bool isUnit() const { return percent() == 100; }
    // The next level up or down; the highest and lowest stay as they are.
    ViewZoom in() const;
    ViewZoom out() const;
    // `steps` levels up (positive) or down, stopping at the ends.
    ViewZoom stepped(int steps) const;

    // Screen pixels a map pixel is wide above 100 %; 1 otherwise.
    int scale() const { return percent() > 100 ? percent() / 100 : 1; }
    // Map pixels a screen pixel is wide below 100 %; 1 otherwise.
    int reduction() const { return percent() < 100 ? 100 / percent() : 1; }
    // Screen pixels a block is wide.
    int blockPixels() const { return MapBlock * scale() / reduction(); }

    // A length in screen pixels as map pixels, truncating toward zero as the view's other
    // divisions of positions do, so that a position left of the view maps as at 100 %.
    int toMap(int screenPixels) const { return screenPixels * reduction() / scale(); }

    friend bool operator==(ViewZoom, ViewZoom) = default;

private:
    constexpr explicit ViewZoom(int level) : level_(level) {}
    int level_ = 2; // 100 %
};
