#pragma once

#include "view/tools/maptool.h"

#include <memory>
#include <vector>

class MapToolContext;
class QKeyEvent;

// The map view's tools (makeMapTools) and the drag of the left button: the view passes
// its pointer events and keys in, and takes the tools' overlays and hints out. A press
// goes to the first tool that takes it; for the left button that tool keeps the moves and
// the release of its drag, until the drag ends. A move with the right button held goes to
// the tool that takes the right button. No tool takes anything without a map.
class MapTools {
public:
    explicit MapTools(MapToolContext& context);
    ~MapTools();
    MapTools(const MapTools&) = delete;
    MapTools& operator=(const MapTools&) = delete;

    // The left button went down: a drag begins, whether or not a tool takes it.
    void pressLeft(const MapTool::Pointer& pointer);
    void pressRight(const MapTool::Pointer& pointer);
    // A move with `buttons` held; the pointer's button is set for each tool it goes to.
    void move(Qt::MouseButtons buttons, MapTool::Pointer pointer);
    // A button came up and the left one is not held: the left drag is over.
    void release(const MapTool::Pointer& pointer);
    // The left drag in progress ends here: the rest of it does nothing until the release.
    void endDrag();
    // The map moved under the pointer.
    void scrolled();
    bool key(const QKeyEvent& event);
    void clear();
    // The first tool listed comes last, drawn on top.
    std::vector<MapPicture::Overlay> overlays() const;
    QString hint(Qt::KeyboardModifiers modifiers) const;

    // The left button went down on the picture and has not come up yet, and the drag has
    // not ended.
    bool dragInProgress() const { return leftHeld_ && !dragEnded_; }

    template <typename Tool> const Tool* find() const {
        for (const auto& t : tools_)
            if (const auto* found = dynamic_cast<const Tool*>(t.get()))
                return found;
        return nullptr;
    }

private:
    MapTool* taking(const MapTool::Pointer& pointer) const;

    MapToolContext& context_;
    std::vector<std::unique_ptr<MapTool>> tools_;
    MapTool* leftTool_ = nullptr;
    bool leftHeld_ = false;
    bool dragEnded_ = false;
};
