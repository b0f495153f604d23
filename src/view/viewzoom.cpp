#include "view/viewzoom.h"

#include <algorithm>

std::optional<ViewZoom> ViewZoom::ofPercent(int percent) {
    const auto* found = std::find(Levels.begin(), Levels.end(), percent);
    if (found == Levels.end())
        return std::nullopt;
    return ViewZoom(static_cast<int>(found - Levels.begin()));
}

ViewZoom ViewZoom::stepped(int steps) const {
    const int last = static_cast<int>(Levels.size()) - 1;
    return ViewZoom(std::clamp(level_ + steps, 0, last));
}

ViewZoom ViewZoom::in() const {
    return stepped(1);
}

ViewZoom ViewZoom::out() const {
    return stepped(-1);
}
