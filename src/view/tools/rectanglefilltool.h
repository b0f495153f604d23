#pragma once

#include "view/tools/maptool.h"

#include <optional>

// Shift and the left button: the rectangle from the press to the pointer is shown while
// the button is held, and the release writes the current item into every block of it,
// as one step.
class RectangleFillTool : public MapTool {
public:
    explicit RectangleFillTool(MapToolContext& context) : MapTool(context) {}

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;
    void release(const Pointer& pointer) override;
    void cancel() override;
    void clear() override;
    std::optional<MapPicture::Overlay> overlay() const override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;

private:
    qx::BlockPosition anchor_;
    std::optional<qx::BlockRect> rectangle_;
};
