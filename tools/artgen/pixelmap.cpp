#include "pixelmap.h"

#include <algorithm>
#include <stdexcept>

namespace qx::art {

PixelMap::PixelMap(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string row(text.substr(start, end - start));
        std::replace(row.begin(), row.end(), ' ', '.');
        if (!row.empty())
            rows_.push_back(row);
        start = end + 1;
    }
    for (const std::string& row : rows_)
        width_ = std::max(width_, static_cast<int>(row.size()));
}

char PixelMap::at(int x, int y) const {
    if (y < 0 || y >= height() || x < 0)
        return '.';
    const std::string& row = rows_[static_cast<std::size_t>(y)];
    return x < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(x)] : '.';
}

namespace {

QRgb lookUp(const Legend& legend, char c) {
    for (const auto& [key, colour] : legend)
        if (key == c)
            return colour;
    throw std::invalid_argument(std::string("pixel map character without a colour: ") + c);
}

} // namespace

void PixelMap::draw(Canvas& canvas, const Legend& legend, const Placement& where) const {
    const auto source = [&](int x, int y) {
        return where.mirrored ? at(width_ - 1 - x, y) : at(x, y);
    };
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width_; ++x)
            if (const char c = source(x, y); c != '.')
                canvas.set(where.x + x, where.y + y, lookUp(legend, c));
    if (where.outline == Outline::None)
        return;
    for (int y = -1; y <= height(); ++y)
        for (int x = -1; x <= width_; ++x) {
            if (source(x, y) != '.')
                continue;
            bool touches = source(x - 1, y) != '.' || source(x + 1, y) != '.' ||
                           source(x, y - 1) != '.' || source(x, y + 1) != '.';
            if (where.outline == Outline::Square)
                touches = touches || source(x - 1, y - 1) != '.' || source(x + 1, y - 1) != '.' ||
                          source(x - 1, y + 1) != '.' || source(x + 1, y + 1) != '.';
            if (touches)
                canvas.set(where.x + x, where.y + y, where.outlineColour);
        }
}

} // namespace qx::art
