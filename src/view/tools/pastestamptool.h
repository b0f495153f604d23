#pragma once

#include "document/blockregion.h"
#include "view/tools/maptool.h"
#include "view/viewzoom.h"

#include <QImage>
#include <optional>

// Ctrl+V: the blocks on the clipboard float under the pointer, their top left corner on
// the block under it, until a left click places them as one step or Escape drops them.
// Ctrl+Shift+V places them at once, as one step, on the blocks they were copied from.
// Blocks that cannot be read are refused with the reader's reason.
class PasteStampTool : public MapTool {
public:
    explicit PasteStampTool(MapToolContext& context) : MapTool(context) {}

    bool floating() const { return stamp_.has_value(); }

    bool takesPress(const Pointer& pointer) const override;
    bool press(const Pointer& pointer) override;
    bool key(const QKeyEvent& event) override;
    void clear() override;
    std::optional<MapPicture::Overlay> overlay() const override;
    QString hint(Qt::KeyboardModifiers modifiers) const override;

private:
    void startPaste();
    void pasteInPlace();
    std::optional<qx::BlockRegion> clipboardRegion() const;
    void floatStamp(qx::BlockRegion region);
    void place(const qx::BlockRegion& region, qx::BlockPosition at,
               Qt::KeyboardModifiers modifiers);
    void drawPicture() const;

    std::optional<qx::BlockRegion> stamp_;
    // The stamp's blocks as the view draws blocks, at the zoom they were drawn for: the
    // layer of the tool that was current when the paste began or the zoom last changed.
    mutable QImage picture_;
    mutable ViewZoom pictureZoom_;
};
