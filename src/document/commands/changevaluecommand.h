#pragma once

#include "document/commands/editcommand.h"

#include <utility>

namespace qx {

// A step that gives one value of the document a new value, after Tiled's ChangeValue: it
// holds the value it will set and, once applied, the value it replaced, so applying and
// reverting are the same exchange and the step keeps one copy of the value, never two.
// A subclass says where the value lives (get and set) and what the change is.
template <typename Value> class ChangeValueCommand : public EditCommand {
public:
    void apply(Qxrked& state) final { exchange(state); }
    void revert(Qxrked& state) final { exchange(state); }

protected:
    explicit ChangeValueCommand(Value value) : value_(std::move(value)) {}

    virtual Value get(const Qxrked& state) const = 0;
    virtual void set(Qxrked& state, const Value& value) const = 0;

    // The value the step will set, or the one it replaced once applied.
    const Value& heldValue() const { return value_; }

private:
    void exchange(Qxrked& state) {
        Value replaced = get(state);
        set(state, value_);
        value_ = std::move(replaced);
    }

    Value value_;
};

} // namespace qx
