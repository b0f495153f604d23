#include "document/commands/compositecommand.h"

#include <utility>

namespace qx {

CompositeCommand::CompositeCommand(std::vector<std::unique_ptr<EditCommand>> parts,
                                   std::string_view name)
    : parts_(std::move(parts)), name_(name) {}

void CompositeCommand::apply(Qxrked& state) {
    for (const auto& part : parts_)
        part->apply(state);
}

void CompositeCommand::revert(Qxrked& state) {
    for (auto part = parts_.rbegin(); part != parts_.rend(); ++part)
        (*part)->revert(state);
}

std::uint16_t CompositeCommand::dirtyBits() const {
    std::uint16_t bits = 0;
    for (const auto& part : parts_)
        bits |= part->dirtyBits();
    return bits;
}

DocumentChange CompositeCommand::change() const {
    DocumentChange c;
    for (const auto& part : parts_)
        c |= part->change();
    return c;
}

std::size_t CompositeCommand::cost() const {
    std::size_t bytes = sizeof(*this) + parts_.capacity() * sizeof(parts_[0]);
    for (const auto& part : parts_)
        bytes += part->cost();
    return bytes;
}

} // namespace qx
