#pragma once

#include "document/blockediting.h"
#include "document/tool.h"
#include "view/mappicture.h"

#include <QString>
#include <Qt>
#include <memory>
#include <optional>

class EditorDocument;
class MapToolContext;
class QKeyEvent;
namespace qx {
class EditCommand;
}

// What the mouse and the keys do in the map view, one kind of edit a class, after Tiled's
// AbstractTool and Aseprite's editor states. The view asks its tools in the order they are
// listed (makeMapTools): the first that takes the press of a button handles it, and for
// the left button the moves and the release of that drag; a move with the right button
// held goes to the tool that takes the right button. A key goes to each tool in turn until
// one takes it, and the hint for the modifiers held is the first tool's that has one.
// Every tool may draw an overlay over the view; the first listed is drawn on top. Tools
// change the map only through the document, as edit commands.
class MapTool {
public:
    // A pointer event, in blocks.
    struct Pointer {
        // The button pressed or released, or for a move the held button it is passed on
        // for.
        Qt::MouseButton button = Qt::NoButton;
        Qt::KeyboardModifiers modifiers;
        // The block under the pointer, in or out of the map.
        qx::BlockPosition block;
    };

    virtual ~MapTool() = default;
    MapTool(const MapTool&) = delete;
    MapTool& operator=(const MapTool&) = delete;

    virtual bool takesPress(const Pointer& pointer) const = 0;
    // Returns whether the tool follows the drag that a left press begins; a tool that
    // does all on the press returns false, and the drag then does nothing until the
    // release.
    virtual bool press(const Pointer& pointer) = 0;
    // A move with the tool's button held. Returns true when the move is this tool's alone:
    // no other tool then sees it.
    virtual bool move(const Pointer& pointer);
    virtual void release(const Pointer& pointer);
    // The drag in progress ends here, without a release: its edits belong to the map and
    // the view it began on.
    virtual void cancel();
    // The map moved under the pointer during the tool's drag (a scroll); the pointer did
    // not move.
    virtual void scrolled();
    virtual bool key(const QKeyEvent& event);
    // Drops what the tool keeps between drags: the map was replaced, or the sprite tool
    // or an open path leaves no room for it.
    virtual void clear();
    virtual std::optional<MapPicture::Overlay> overlay() const;
    virtual QString hint(Qt::KeyboardModifiers modifiers) const;

protected:
    explicit MapTool(MapToolContext& context);

    MapToolContext& context() const { return context_; }
    EditorDocument& document() const { return document_; }
    const qx::Qxrked& state() const { return state_; }
    qx::Tool tool() const;
    // Selecting, filling and pasting: with the icon, shape and function tools, while no
    // sprite path is being placed.
    bool regionEditing() const;
    qx::BlockPosition inMap(qx::BlockPosition p) const;
    // An edit of many blocks as a step of its own, not merged into an open stroke.
    void pushStep(std::unique_ptr<qx::EditCommand> command) const;
    // A left press with exactly `modifiers` of Ctrl and Shift, where regions can be
    // edited; and the hint `text` for the same.
    bool takesRegionPress(const Pointer& pointer, Qt::KeyboardModifiers modifiers) const;
    QString regionHint(Qt::KeyboardModifiers held, Qt::KeyboardModifiers modifiers,
                       const char* text) const;
    // The outline of `blocks` over the view, when there are blocks.
    std::optional<MapPicture::Overlay> outline(const std::optional<qx::BlockRect>& blocks) const;
    // A key's Ctrl, Shift and Alt: a key with Alt is another key.
    static Qt::KeyboardModifiers keyModifiers(const QKeyEvent& event);

private:
    MapToolContext& context_;
    EditorDocument& document_;
    const qx::Qxrked& state_;
};
