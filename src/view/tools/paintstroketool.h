#pragma once

#include "document/qxrked.h"
#include "document/toolwriter.h"
#include "view/tools/maptool.h"

#include <cstdint>
#include <optional>

// The left button with the icon, shape and function tools: the press writes the current
// item into the block under the pointer, and each move every block on the straight line
// from the block written last, so that a fast drag leaves no gaps. The tool writer is its
// ink and the line walk its interpolation; the stroke is one step of the history.
class PaintStrokeTool : public MapTool {
public:
    explicit PaintStrokeTool(MapToolContext& context) : MapTool(context) {}

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;
    void release(const Pointer& pointer) override;
    void cancel() override;
    void scrolled() override;

private:
    void paint(qx::BlockPosition p);
    const qx::ToolWriter* ink();

    // The block a move continues the line from: the block written last, or after a
    // scroll the block then under the pointer, not yet written.
    std::optional<qx::BlockPosition> last_;
    bool lastWritten_ = true;
    // What the ink was made for. A right-button move during the stroke picks up another
    // icon, and the next block is written with it. (The default shapes are set once, when
    // the view loads.)
    struct InkSource {
        std::uint8_t toolMode = 0;
        std::uint8_t item = 0;
        std::optional<qx::FunctionCode> functionCode;
        qx::EditOptions options;
    };
    std::optional<InkSource> inkSource_;
    std::optional<qx::ToolWriter> ink_;
};
