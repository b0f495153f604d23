#pragma once

#include "document/blockediting.h"
#include "view/viewzoom.h"

#include <QRect>
#include <Qt>

class EditorDocument;
class ParameterPicker;
class Prompter;

// What the map tools use of the view they work in: the document and the Prompter, where
// the pointer is and how the view shows the map, and the few things the view does for
// them. The view implements it; a tool holds it for its whole life.
class MapToolContext {
public:
    virtual EditorDocument& document() = 0;
    virtual Prompter& prompter() = 0;
    // The open parameters dialog, or null.
    virtual ParameterPicker* parameterPicker() = 0;

    // The block under the pointer, in or out of the map, and the keyboard modifiers held
    // at the last pointer event.
    virtual qx::BlockPosition pointerBlock() const = 0;
    virtual Qt::KeyboardModifiers pointerModifiers() const = 0;
    virtual ViewZoom zoom() const = 0;
    // Where blocks lie in the drawing area at the current scroll values and zoom.
    virtual QRect blocksToArea(const qx::BlockRect& blocks) const = 0;

    // Draws block p as an edit draws it, with the sprite tool also every template.
    virtual void paintBlock(qx::BlockPosition p) = 0;
    // Draws the blocks in `blocks` (those in the map) as an edit of them draws them.
    virtual void paintBlocks(const qx::BlockRect& blocks) = 0;
    // While held, a change of the templates is drawn by the tool that makes it rather
    // than by a full repaint.
    virtual void holdTemplateRepaint(bool hold) = 0;
    // The tools' overlays and the tool bar's hint for `modifiers` are gathered anew.
    virtual void updateOverlays() = 0;
    virtual void showModifierHint(Qt::KeyboardModifiers modifiers) = 0;
    // A pick-up changed the Options menu's marks in the document.
    virtual void optionsPickedUp() = 0;
    // Asks for the sprite template manager with the templates that start on block p
    // selected; returns once it has closed.
    virtual void requestTemplateManager(qx::BlockPosition p) = 0;

protected:
    MapToolContext() = default;
    MapToolContext(const MapToolContext&) = default;
    MapToolContext& operator=(const MapToolContext&) = default;
    // Never destroyed through this interface: the view owns its tools.
    ~MapToolContext() = default;
};
