#pragma once

#include "canvas.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qx::art {

// What each character of a pixel map stands for. '.' and ' ' are always transparent.
using Legend = std::vector<std::pair<char, QRgb>>;

enum class Outline { None, Square, Round };

struct Placement {
    int x = 0;
    int y = 0;
    bool mirrored = false; // left and right exchanged
    // An outline of one pixel around the drawing. Square also fills the diagonal
    // corners; Round only the four sides, which keeps thin diagonals crisp.
    Outline outline = Outline::None;
    QRgb outlineColour = 0xff000000u;
};

// A hand-drawn picture written as text, one character per pixel and one line per row.
// The same map can be drawn with different legends (the four keys share one map).
class PixelMap {
public:
    explicit PixelMap(std::string_view text);

    int width() const { return width_; }
    int height() const { return static_cast<int>(rows_.size()); }
    // The character at (x, y); '.' outside the map.
    char at(int x, int y) const;
    bool opaque(int x, int y) const { return at(x, y) != '.'; }

    // Throws std::invalid_argument when the map uses a character that the legend lacks.
    void draw(Canvas& canvas, const Legend& legend, const Placement& where = {}) const;

private:
    std::vector<std::string> rows_;
    int width_ = 0;
};

} // namespace qx::art
