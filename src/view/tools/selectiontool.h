#pragma once

#include "document/blockregion.h"
#include "view/tools/maptool.h"

#include <optional>

// Ctrl and the left button select a rectangle of blocks, shown as an outline over the
// view, and Ctrl+A selects the whole map; Ctrl+C copies the selected blocks to the clipboard,
// Ctrl+X copies and clears them, Delete clears them and Escape drops the selection.
class SelectionTool : public MapTool {
public:
    explicit SelectionTool(MapToolContext& context) : MapTool(context) {}

    // The selected blocks; nullopt when none are.
    std::optional<qx::BlockRect> selection() const { return selection_; }

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool move(const Pointer& pointer) override;
    void release(const Pointer& pointer) override;
    void cancel() override;
    bool key(const QKeyEvent& event) override;
    void clear() override;
    std::optional<MapPicture::Overlay> overlay() const override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;

private:
    void selectWholeMap();
    void copySelection() const;
    void clearSelectedBlocks() const;

    qx::BlockPosition anchor_;
    bool moved_ = false;
    std::optional<qx::BlockRect> selection_;
};
