#pragma once

#include "document/qxrked.h"
#include "document/tool.h"

#include <cstdint>
#include <optional>

// The values the tool bar's indicator is drawn from; equal values show the same.
struct ShownTool {
    qx::Tool tool = qx::Tool::Icons;
    std::uint8_t currentItem = 0;
    std::optional<qx::FunctionCode> functionCode;
    bool placingPath = false;

    static ShownTool of(const qx::Qxrked& state) {
        return {qx::toolOf(state), state.CurrentItem, state.CurrentFunctionCode,
                state.placingPath()};
    }
    friend bool operator==(const ShownTool&, const ShownTool&) = default;
};
