#include "document/edithistory.h"

#include <utility>

namespace qx {

std::size_t EditHistory::stepCost(const EditCommand& command) const {
    return command.cost() + sizeof(std::unique_ptr<EditCommand>);
}

std::uint16_t EditHistory::bitsToAnchor() const {
    if (!stepBits_)
        stepBits_ = collectBitsToAnchor();
    return *stepBits_;
}

std::uint16_t EditHistory::collectBitsToAnchor() const {
    const std::size_t now = here();
    std::size_t from = std::min(anchor_, now) - dropped_;
    const std::size_t to = std::max(anchor_, now) - dropped_;
    std::uint16_t bits = 0;
    for (; from < to; ++from)
        bits |= steps_[from]->dirtyBits();
    return bits;
}

std::uint16_t EditHistory::dirtyFlags() const {
    return anchorFlags_ | sticky_ | bitsToAnchor();
}

void EditHistory::dropUndone() {
    if (!canRedo())
        return;
    if (anchor_ > here()) {
        // The saved state lies among the steps being dropped: from now on the flags are
        // known only where the document stands.
        anchorFlags_ |= bitsToAnchor();
        anchor_ = here();
        anchorIsSaved_ = false;
        stepBits_.reset();
    }
    while (steps_.size() > position_) {
        cost_ -= stepCost(*steps_.back());
        steps_.pop_back();
    }
}

void EditHistory::dropOldest() {
    if (anchor_ == dropped_) {
        anchorFlags_ |= steps_.front()->dirtyBits();
        ++anchor_;
        anchorIsSaved_ = false;
    }
    cost_ -= stepCost(*steps_.front());
    steps_.pop_front();
    ++dropped_;
    --position_;
    stepBits_.reset();
}

DocumentChange EditHistory::push(Qxrked& state, std::unique_ptr<EditCommand> command) {
    dropUndone();
    command->apply(state);
    const DocumentChange change = command->change();
    // The step lies between the anchor and the new state, whether it merges or not: its
    // bits join those of the steps before it, without a walk over the whole history on
    // every block of a stroke.
    const std::uint16_t bits = command->dirtyBits();
    if (stepBits_)
        *stepBits_ |= bits;
    // A step that ends at the saved state must stay as it is, or undoing it would no
    // longer lead to what was saved.
    const bool mayMerge = open_ && canUndo() && anchor_ != here();
    if (mayMerge) {
        EditCommand& newest = *steps_.back();
        const std::size_t before = stepCost(newest);
        if (newest.mergeWith(*command)) {
            cost_ = cost_ - before + stepCost(newest);
            state.doc.DirtyFlags = dirtyFlags();
            return change;
        }
    }
    if (open_ && canUndo())
        steps_.back()->sealed();
    cost_ += stepCost(*command);
    steps_.push_back(std::move(command));
    ++position_;
    open_ = true;
    while (cost_ > costLimit_ && position_ > 1)
        dropOldest();
    state.doc.DirtyFlags = dirtyFlags();
    return change;
}

void EditHistory::seal() {
    if (open_ && canUndo()) {
        EditCommand& newest = *steps_.back();
        const std::size_t before = stepCost(newest);
        newest.sealed();
        cost_ = cost_ - before + stepCost(newest);
    }
    open_ = false;
}

const EditCommand* EditHistory::nextUndo() const {
    return canUndo() ? steps_[position_ - 1].get() : nullptr;
}

const EditCommand* EditHistory::nextRedo() const {
    return canRedo() ? steps_[position_].get() : nullptr;
}

DocumentChange EditHistory::undo(Qxrked& state) {
    if (!canUndo())
        return {};
    seal();
    EditCommand& step = *steps_[position_ - 1];
    const std::size_t before = stepCost(step);
    step.revert(state);
    cost_ = cost_ - before + stepCost(step);
    --position_;
    stepBits_.reset();
    state.doc.DirtyFlags = dirtyFlags();
    return step.change();
}

DocumentChange EditHistory::redo(Qxrked& state) {
    if (!canRedo())
        return {};
    open_ = false;
    EditCommand& step = *steps_[position_];
    const std::size_t before = stepCost(step);
    step.apply(state);
    cost_ = cost_ - before + stepCost(step);
    ++position_;
    stepBits_.reset();
    state.doc.DirtyFlags = dirtyFlags();
    return step.change();
}

void EditHistory::markClean(std::uint16_t flags) {
    anchor_ = here();
    anchorFlags_ = flags;
    anchorIsSaved_ = flags == 0;
    sticky_ = 0;
    stepBits_.reset();
}

void EditHistory::clear() {
    steps_.clear();
    position_ = 0;
    dropped_ = 0;
    open_ = false;
    cost_ = 0;
    markClean();
}

EditHistory::StepListing EditHistory::listSteps() const {
    StepListing listing;
    listing.names.reserve(steps_.size());
    for (const auto& step : steps_)
        listing.names.push_back(step->name());
    listing.position = position_;
    if (anchorIsSaved_ && sticky_ == 0)
        listing.savedPosition = anchor_ - dropped_;
    return listing;
}

} // namespace qx
