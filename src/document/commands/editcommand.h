#pragma once

#include "document/blockgeometry.h"
#include "document/qxrked.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace qx {

// What an edit changed, so that the windows showing those parts can catch up.
struct DocumentChange {
    static constexpr std::size_t ListEnd = std::numeric_limits<std::size_t>::max();

    BlockRect blocks;
    bool templates = false;
    // With `templates`: the templates whose record or path may have changed, by number,
    // first .. last - 1 (ListEnd: to the end of the list), besides those added at or
    // removed from the list's end. Every template unless a command says less.
    std::size_t templatesFirst = 0;
    std::size_t templatesLast = ListEnd;
    bool activeSprites = false;
    int message = -1; // the message changed, or -1
    bool robotStats = false;
    bool editingTemplate = false; // a sprite path opened or closed

    // Only templates added at or removed from the list's end.
    void setTemplatesAtTheEnd() { setTemplates(ListEnd, 0); }
    void setTemplates(std::size_t first, std::size_t last) {
        templates = true;
        templatesFirst = first;
        templatesLast = last;
    }

    DocumentChange& operator|=(const DocumentChange& other) {
        blocks = blocks.united(other.blocks);
        if (other.templates) {
            templatesFirst =
                templates ? std::min(templatesFirst, other.templatesFirst) : other.templatesFirst;
            templatesLast =
                templates ? std::max(templatesLast, other.templatesLast) : other.templatesLast;
        }
        templates = templates || other.templates;
        activeSprites = activeSprites || other.activeSprites;
        message = other.message >= 0 ? other.message : message;
        robotStats = robotStats || other.robotStats;
        editingTemplate = editingTemplate || other.editingTemplate;
        return *this;
    }
};

// One undoable step. A command is made with the state it will give the document and
// holds, once applied, the state it replaced; undoing and redoing exchange the two again, so
// a command keeps one copy of the bytes it changes, never two.
//
// `apply` runs first, on the document the command was made for; after that `revert` and
// `apply` alternate. Neither sets DirtyFlags: the history works them out from the
// commands' bits.
class EditCommand {
public:
    virtual ~EditCommand() = default;

    virtual void apply(Qxrked& state) = 0;
    virtual void revert(Qxrked& state) = 0;

    // The step's short name as a list of the undo steps shows it: "Paint icons", "Fill
    // area", "Place node". A text of the program's own, which lasts as long as it runs.
    virtual std::string_view name() const = 0;

    // The DirtyFlags bits of the parts this command changes.
    virtual std::uint16_t dirtyBits() const = 0;
    // What applying or reverting changes.
    virtual DocumentChange change() const = 0;
    // The bytes the command keeps, for the history's bound.
    virtual std::size_t cost() const = 0;

    // Takes `next`, applied just after this command, into this one, so that the two undo
    // as one step; false when they do not belong together. Only asked while this command
    // is the newest step and still open (see EditHistory::seal).
    virtual bool mergeWith(EditCommand& next) {
        (void)next;
        return false;
    }
    // Called once the command can no longer take others in: it may drop what it kept
    // only for merging.
    virtual void sealed() {}
};

} // namespace qx
