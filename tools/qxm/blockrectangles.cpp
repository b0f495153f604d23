#include "blockrectangles.h"

#include <algorithm>
#include <unordered_map>

namespace qxm {

namespace {

std::string place(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// The blocks' texts as numbers on a grid that covers them, -1 where a block has none.
class TextGrid {
public:
    explicit TextGrid(const std::vector<BlockNote>& notes) {
        for (const auto& note : notes) {
            width_ = std::max(width_, note.x + 1);
            height_ = std::max(height_, note.y + 1);
        }
        cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), -1);
        std::unordered_map<std::string, int> numbers;
        for (const auto& note : notes) {
            const auto [found, added] = numbers.emplace(note.text, static_cast<int>(texts_.size()));
            if (added)
                texts_.push_back(&note.text);
            at(note.x, note.y) = found->second;
        }
    }

    // Takes the rectangles off the grid, in reading order of their top left corners.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) >= 0)
                    out.push_back(takeRectangle(x, y));
        return out;
    }

private:
    int& at(int x, int y) {
        return cells_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                      static_cast<std::size_t>(x)];
    }

    bool runIs(int text, int x0, int x1, int y) {
        for (int x = x0; x <= x1; ++x)
            if (at(x, y) != text)
                return false;
        return true;
    }

    std::string takeRectangle(int x0, int y0) {
        const int text = at(x0, y0);
        int x1 = x0, y1 = y0;
        while (x1 + 1 < width_ && at(x1 + 1, y0) == text)
            ++x1;
        while (y1 + 1 < height_ && runIs(text, x0, x1, y1 + 1))
            ++y1;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                at(x, y) = -1;
        const std::string& words = *texts_[static_cast<std::size_t>(text)];
        if (x0 == x1 && y0 == y1)
            return "block " + place(x0, y0) + ": " + words;
        return "blocks " + place(x0, y0) + " to " + place(x1, y1) + ": " + words;
    }

    int width_ = 0, height_ = 0;
    std::vector<int> cells_;
    std::vector<const std::string*> texts_;
};

} // namespace

std::vector<std::string> groupedLines(const std::vector<BlockNote>& notes) {
    return TextGrid(notes).lines();
}

} // namespace qxm
