/*
 * Routes pointer events and keys to the tools in list order. A left press fixes leftTool_ for the
 * drag, while right-button moves look up their tool anew each time. leftHeld_ records that the
 * press was seen, and dragEnded_ mutes the rest of a drag until the release or the next left
 * press.
 */
#include "view/tools/maptools.h"

#include "editor/editordocument.h"
#include "view/tools/maptoolcontext.h"
#include "view/tools/maptoollist.h"

MapTools::MapTools(MapToolContext& context) : context_(context), tools_(makeMapTools(context)) {}

MapTools::~MapTools() = default;

// The pointer returned is borrowed from tools_, which is filled at construction and not changed
// afterwards, so leftTool_ may keep it between events.
MapTool* MapTools::taking(const MapTool::Pointer& pointer) const {
    if (!context_.document().map().hasMap())
        return nullptr;
    for (const auto& t : tools_)
        if (t->takesPress(pointer))
            return t.get();
    return nullptr;
}

void MapTools::pressLeft(const MapTool::Pointer& pointer) {
    leftHeld_ = true;
    dragEnded_ = false;
    leftTool_ = taking(pointer);
    // A tool that did all on the press leaves the rest of the drag without effect.
    if (leftTool_ && !leftTool_->press(pointer)) {
        // Clearing the tool alone would not do: move would look for another one to carry on the
        // drag. dragEnded_ prevents that.
        leftTool_ = nullptr;
        dragEnded_ = true;
    }
}

void MapTools::pressRight(const MapTool::Pointer& pointer) {
    // The result of press is ignored, since no right drag is tracked.
    if (MapTool* tool = taking(pointer))
        tool->press(pointer);
}

void MapTools::move(Qt::MouseButtons buttons, MapTool::Pointer pointer) {
    if ((buttons & Qt::LeftButton) && !dragEnded_) {
        pointer.button = Qt::LeftButton;
        // A drag whose press never came goes on as a plain one.
        if (!leftTool_)
            leftTool_ = taking({Qt::LeftButton, Qt::NoModifier, pointer.block});
        // With both buttons held, a left tool that returns false lets the same move reach the
        // right button's tool as well.
        if (leftTool_ && leftTool_->move(pointer))
            return;
    }
    if (buttons & Qt::RightButton) {
        pointer.button = Qt::RightButton;
        if (MapTool* tool = taking(pointer))
            tool->move(pointer);
    }
}

void MapTools::release(const MapTool::Pointer& pointer) {
    // A drag ended by endDrag has already had its cancel and gets no release on top.
    if (leftTool_ && !dragEnded_)
        leftTool_->release(pointer);
    leftTool_ = nullptr;
    leftHeld_ = false;
    dragEnded_ = false;
}

void MapTools::endDrag() {
    if (leftTool_)
        leftTool_->cancel();
    leftTool_ = nullptr;
    // Set only while the button is down; otherwise a later move whose press never came would be
    // ignored.
    if (leftHeld_)
        dragEnded_ = true;
}

void MapTools::scrolled() {
    if (leftTool_)
        leftTool_->scrolled();
}

bool MapTools::key(const QKeyEvent& event) {
    // Order matters: the first tool to return true hides the key from those after it.
    for (const auto& t : tools_)
        if (t->key(event))
            return true;
    return false;
}

void MapTools::clear() {
    for (const auto& t : tools_)
        t->clear();
}

std::vector<MapPicture::Overlay> MapTools::overlays() const {
    std::vector<MapPicture::Overlay> overlays;
    for (auto t = tools_.rbegin(); t != tools_.rend(); ++t)
        if (std::optional<MapPicture::Overlay> overlay = (*t)->overlay())
            overlays.push_back(std::move(*overlay));
    return overlays;
}

QString MapTools::hint(Qt::KeyboardModifiers modifiers) const {
    for (const auto& t : tools_)
        if (QString text = t->hint(modifiers); !text.isEmpty())
            return text;
    return {};
}
