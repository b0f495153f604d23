#pragma once

// The editor's state as tests set it up. In the program EditorDocument is the only writer
// of its state; a test writes it by hand here for what a user could reach only in many
// steps or not at all: a map built block by block, a tool chosen without the palette's
// signals, flags without a step, a path number that names no template. Nothing is
// reported and nothing is kept in the history; windows show the change at their next
// repaint, as they would show any map they find.

#include "document/qxrked.h"
#include "editor/editordocument.h"

#include <cstdint>
#include <utility>

// EditorDocument's friend, for the tests' fixtures only.
struct TestState {
    static qx::Qxrked& of(EditorDocument& document) { return document.state_; }
};

// A new empty map of `width` x `height` blocks in place of the document's, as New leaves
// it but without New's report: the robot statistics kept, no sprites, no messages, no
// changes.
inline void setUpNewMap(EditorDocument& document, int width, int height) {
    TestState::of(document).doc.makeNewMap(static_cast<std::uint8_t>(width),
                                           static_cast<std::uint8_t>(height));
}

// The document as Open leaves it with the map it holds: the history starts again, clean.
inline void reopenMap(EditorDocument& document) {
    qx::MapDocument map = std::move(TestState::of(document).doc);
    document.replaceMap(std::move(map), document.mapPath());
}
