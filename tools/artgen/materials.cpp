#include "materials.h"

#include "noise.h"
#include "shapes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qx::art {

namespace {

constexpr int N = CellSize;

int wrap(int v) {
    return ((v % N) + N) % N;
}

// Nearest of a jittered grid of points on a 16 x 16 torus, so textures tile.
class Cells {
public:
    Cells(std::uint32_t seed, int columns, int rows, int xWeight, int yWeight) {
        std::vector<std::array<int, 2>> points;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i) {
                const int cw = N / columns, ch = N / rows;
                points.push_back({i * N / columns + pick(i, j, seed, std::max(cw, 1)),
                                  j * N / rows + pick(i, j, seed + 7, std::max(ch, 1))});
            }
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                int best = 0, bestDistance = 1 << 30;
                for (std::size_t p = 0; p < points.size(); ++p) {
                    int dx = std::abs(x - points[p][0]), dy = std::abs(y - points[p][1]);
                    dx = std::min(dx, N - dx);
                    dy = std::min(dy, N - dy);
                    const int d = xWeight * dx * dx + yWeight * dy * dy;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = static_cast<int>(p);
                    }
                }
                id_[static_cast<std::size_t>(y * N + x)] = best;
            }
        points_ = points;
    }
    int at(int x, int y) const { return id_[static_cast<std::size_t>(wrap(y) * N + wrap(x))]; }
    // The offset of (x, y) from the point of its cell, across the wrap.
    std::array<int, 2> offset(int x, int y) const {
        const auto& p = points_[static_cast<std::size_t>(at(x, y))];
        int dx = x - p[0], dy = y - p[1];
        if (dx > N / 2)
            dx -= N;
        if (dx < -N / 2)
            dx += N;
        if (dy > N / 2)
            dy -= N;
        if (dy < -N / 2)
            dy += N;
        return {dx, dy};
    }

private:
    std::array<int, N * N> id_{};
    std::vector<std::array<int, 2>> points_;
};

} // namespace

Canvas stones(const StoneStyle& s) {
    const Cells cells(s.seed, s.columns, s.rows, s.xWeight, s.yWeight);
    Canvas c(N, N, s.ramp[s.bodyLow]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int id = cells.at(x, y);
            const int body = s.bodyLow + pick(id, 0, s.seed + 3, s.bodyHigh - s.bodyLow + 1);
            int tone = body;
            if (cells.at(x + 1, y) != id || cells.at(x, y + 1) != id)
                tone = s.gap;
            else if (cells.at(x - 1, y) != id || cells.at(x, y - 1) != id)
                tone = std::min(body + 1, 5);
            else if (cells.at(x + 2, y) != id || cells.at(x, y + 2) != id ||
                     cells.at(x + 1, y + 1) != id)
                tone = std::max(body - 1, s.gap + 1);
            else if (s.flecks > 0) {
                const int r = pick(x, y, s.seed + 11, s.flecks * 2);
                if (r == 0)
                    tone = std::min(body + 1, 5);
                else if (r == 1)
                    tone = std::max(body - 1, 0);
            }
            c.set(x, y, s.ramp[tone]);
        }
    return c;
}

Canvas facets(const Ramp& ramp, std::uint32_t seed) {
    const Cells cells(seed, 3, 3, 1, 1);
    Canvas c(N, N, ramp[2]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int id = cells.at(x, y);
            const auto [dx, dy] = cells.offset(x, y);
            // Each crystal is cut in two faces along a line through its point; the face
            // toward the top left catches the light.
            const int slant = pick(id, 5, seed, 3) - 1;
            int tone = dx * (1 + slant) + dy * (1 - slant) < 0 ? 4 : 2;
            if (pick(id, 6, seed, 3) == 0)
                tone -= 1;
            if (cells.at(x + 1, y) != id || cells.at(x, y + 1) != id)
                tone = 1;
            else if (cells.at(x - 1, y) != id || cells.at(x, y - 1) != id)
                tone = 5;
            c.set(x, y, ramp[tone]);
        }
    return c;
}

Canvas caveBackdrop() {
    return stones({.ramp = pal::Cave,
                   .seed = 17,
                   .columns = 3,
                   .rows = 4,
                   .xWeight = 2,
                   .yWeight = 3,
                   .gap = 0,
                   .bodyLow = 1,
                   .bodyHigh = 2,
                   .flecks = 14});
}

Canvas dirt(const Ramp& ramp, std::uint32_t seed, int pebbles) {
    const Cells clumps(seed, 4, 4, 1, 2);
    Canvas c(N, N, ramp[2]);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int id = clumps.at(x, y);
            const int body = 2 + pick(id, 1, seed, 2);
            int tone = body;
            if (clumps.at(x, y + 1) != id && pick(x, y, seed + 1, 3) != 0)
                tone = body - 1;
            else if (clumps.at(x, y - 1) != id && pick(x, y, seed + 2, 2) == 0)
                tone = body + 1;
            const int r = pick(x, y, seed + 5, 14);
            if (r == 0)
                tone = 1;
            else if (r == 1)
                tone = std::min(tone + 1, 4);
            c.set(x, y, ramp[tone]);
        }
    for (int p = 0; p < pebbles; ++p) {
        const int px = pick(p, 1, seed + 9, N), py = pick(p, 2, seed + 9, N);
        const int w = 2 + pick(p, 3, seed, 2);
        c.set(wrap(px), wrap(py), pal::Rock[4]);
        for (int i = 1; i < w; ++i)
            c.set(wrap(px + i), wrap(py), pal::Rock[3]);
        for (int i = 0; i < w; ++i)
            c.set(wrap(px + i), wrap(py + 1), pal::Rock[2]);
        for (int i = 0; i <= w; ++i)
            c.set(wrap(px + i), wrap(py + 2), ramp[1]);
    }
    return c;
}

Canvas bricks(const BrickStyle& s) {
    Canvas c(N, N, s.ramp[3]);
    const QRgb mortar = s.mortar != 0 ? s.mortar : s.ramp[0];
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const int row = y / s.height;
            const int shifted = x + (row % 2) * (s.width / 2);
            const int bx = shifted % s.width, by = y % s.height;
            const int brick = shifted / s.width % (N / s.width);
            const int base = s.varied && pick(brick, row, s.seed, 3) == 0 ? 2 : 3;
            QRgb colour = s.ramp[base];
            if (by == s.height - 1 || bx == s.width - 1)
                colour = mortar;
            else if (by == 0 || bx == 0)
                colour = s.ramp[base + 1];
            else if (by == s.height - 2 || bx == s.width - 2)
                colour = s.ramp[base - 1];
            else if (pick(x, y, s.seed + 1, 9) == 0)
                colour = s.ramp[base - 1];
            c.set(x, y, colour);
        }
    return c;
}

void plateFace(Canvas& c, const Ramp& ramp, int x, int y, int w, int h) {
    c.fillRect(x, y, w, h, ramp[3]);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // Darker toward the lower right, dithered so that no band shows.
            const int d = xx + yy - (w + h - 2) * 3 / 4;
            if (d > 0 && (d > 2 || (xx + yy) % 2 == 0))
                c.set(x + xx, y + yy, ramp[2]);
        }
    // Two short glints near the lit corner.
    if (w >= 8 && h >= 8) {
        c.line(x + 1, y + 4, x + 4, y + 1, ramp[4]);
        c.line(x + 1, y + 6, x + 2, y + 5, ramp[4]);
    }
}

void bevel(Canvas& c, const Ramp& ramp, int x, int y, int w, int h) {
    c.hline(x, x + w - 1, y, ramp[4]);
    c.vline(x, y, y + h - 1, ramp[4]);
    c.set(x, y, ramp[5]);
    c.hline(x + 1, x + w - 1, y + h - 2, ramp[2]);
    c.vline(x + w - 2, y + 1, y + h - 2, ramp[2]);
    c.hline(x, x + w - 1, y + h - 1, ramp[1]);
    c.vline(x + w - 1, y, y + h - 1, ramp[1]);
    c.set(x + w - 1, y + h - 1, ramp[0]);
    c.set(x, y + h - 1, ramp[2]);
    c.set(x + w - 1, y, ramp[2]);
}

Canvas plate(const Ramp& ramp) {
    Canvas c(N, N, ramp[3]);
    plateFace(c, ramp, 1, 1, N - 2, N - 2);
    bevel(c, ramp, 0, 0, N, N);
    return c;
}

void rivet(Canvas& c, const Ramp& ramp, int x, int y) {
    c.set(x, y, ramp[5]);
    c.set(x + 1, y, ramp[3]);
    c.set(x, y + 1, ramp[3]);
    c.set(x + 1, y + 1, ramp[1]);
}

Canvas treadPlate(const Ramp& ramp) {
    Canvas c(N, N, ramp[2]);
    // Raised bars, alternately slanted: lit on top, shadowed below.
    for (int gy = 0; gy < 4; ++gy)
        for (int gx = 0; gx < 4; ++gx) {
            const int x = gx * 4, y = gy * 4;
            if ((gx + gy) % 2 == 0) {
                c.set(x + 1, y + 3, ramp[4]);
                c.set(x + 2, y + 2, ramp[5]);
                c.set(x + 3, y + 1, ramp[4]);
                c.set(x + 2, y + 3, ramp[1]);
                c.set(x + 3, y + 2, ramp[1]);
            } else {
                c.set(x + 1, y + 1, ramp[4]);
                c.set(x + 2, y + 2, ramp[5]);
                c.set(x + 3, y + 3, ramp[4]);
                c.set(x + 1, y + 2, ramp[1]);
                c.set(x + 2, y + 3, ramp[1]);
            }
        }
    bevel(c, ramp, 0, 0, N, N);
    return c;
}

Canvas slope(const Canvas& solid, int shape, const Ramp& ramp) {
    const Canvas backdrop = caveBackdrop();
    Canvas c = solid;
    const bool facesLight = shape == 2 || shape == 4 || shape == 5;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            if (!shapeCovers(shape, x, y)) {
                c.set(x, y, backdrop.at(x, y));
                continue;
            }
            if (!shapeCovers(shape, x, y - 1))
                c.set(x, y, facesLight ? ramp[5] : ramp[4]);
            else if (!shapeCovers(shape, x, y - 2))
                c.set(x, y, facesLight ? ramp[4] : ramp[3]);
        }
    return c;
}

void outlineAgainst(Canvas& item, const Canvas& background, QRgb outline) {
    const auto drawn = [&](int x, int y) {
        return item.contains(x, y) && item.at(x, y) != background.at(x, y);
    };
    std::vector<std::array<int, 2>> rim;
    for (int y = 0; y < item.height(); ++y)
        for (int x = 0; x < item.width(); ++x)
            if (!drawn(x, y) &&
                (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1)))
                rim.push_back({x, y});
    for (const auto& [x, y] : rim)
        item.set(x, y, outline);
}

} // namespace qx::art
