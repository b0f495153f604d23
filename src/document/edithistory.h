#pragma once

#include "document/commands/editcommand.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace qx {

// The document's undo history: the steps done since the map was made or opened, and
// where the document stands among them. It also keeps DirtyFlags: the flags are the bits
// of the steps between the point where the document was last saved and where it stands
// now, so undoing back to a save makes the document clean again and redoing past it makes
// it dirty.
//
// The history keeps steps until they hold about `costLimit` bytes, then drops the oldest.
class EditHistory {
public:
    static constexpr std::size_t DefaultCostLimit = std::size_t{64} << 20;

    explicit EditHistory(std::size_t costLimit = DefaultCostLimit) : costLimit_(costLimit) {}

    // Applies `command` to `state` and makes it the newest step, dropping the steps that
    // were undone; while the newest step is open the command merges into it instead when
    // it can. Sets state.doc.DirtyFlags. Returns what changed.
    DocumentChange push(Qxrked& state, std::unique_ptr<EditCommand> command);
    // The newest step takes no more merges: a stroke, or the editing of a message, has ended.
    void seal();

    bool canUndo() const { return position_ > 0; }
    bool canRedo() const { return position_ < steps_.size(); }
    // The next step to undo or redo, or null.
    const EditCommand* nextUndo() const;
    const EditCommand* nextRedo() const;
    // Each sets state.doc.DirtyFlags and returns what changed; nothing when there is no step.
    DocumentChange undo(Qxrked& state);
    DocumentChange redo(Qxrked& state);

    // The document as it stands is the one in the file: a save, or a map made or opened
    // (after clear). `flags` are the bits the document keeps at that point, 0 but for a
    // document restored with changes of its own.
    void markClean(std::uint16_t flags = 0);
    // No steps at all: the document was replaced. It is clean.
    void clear();
    // Bits set by a change that is no step of its own; they stay until the next save.
    void markDirty(std::uint16_t bits) { sticky_ |= bits; }

    std::uint16_t dirtyFlags() const;
    std::size_t cost() const { return cost_; }
    std::size_t stepCount() const { return steps_.size(); }
    std::size_t position() const { return position_; }

    // The steps as a list of them shows them.
    struct StepListing {
        std::vector<std::string_view> names; // the steps' names, oldest first
        std::size_t position = 0;            // the steps done: names[position - 1] is the next undo
        // The position at which the document is as it was last saved, made or opened;
        // nullopt when there is none: that state was dropped from the history, or the
        // document was restored with changes of its own, or has changes that are no step.
        std::optional<std::size_t> savedPosition;
    };
    StepListing listSteps() const;

private:
    // The steps between the anchor and the state `position_`, as bits.
    std::uint16_t bitsToAnchor() const;
    std::uint16_t collectBitsToAnchor() const;
    void dropUndone();
    void dropOldest();
    std::size_t stepCost(const EditCommand& command) const;
    std::size_t here() const { return dropped_ + position_; }

    std::deque<std::unique_ptr<EditCommand>> steps_;
    std::size_t position_ = 0; // steps applied, counted from the front of steps_
    std::size_t dropped_ = 0;  // steps dropped from the front for the bound
    bool open_ = false;        // the newest step still takes merges

    // The flags are known at one state, the anchor: the last save, or where the saved
    // state went out of reach. They are `anchorFlags_` there, plus the bits of the steps
    // between the anchor and the state the document is in. States count the steps done
    // from the start of the history, dropped ones included.
    std::size_t anchor_ = 0;
    std::uint16_t anchorFlags_ = 0;
    bool anchorIsSaved_ = true; // the anchor is the saved state, not where it went out of reach
    std::uint16_t sticky_ = 0;
    // bitsToAnchor() as last worked out; kept up to date by push, dropped by every other
    // move of the state or the anchor.
    mutable std::optional<std::uint16_t> stepBits_;

    std::size_t costLimit_;
    std::size_t cost_ = 0;
};

} // namespace qx
