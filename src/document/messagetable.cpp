#include "document/messagetable.h"

#include <algorithm>
#include <utility>

namespace qx {

MessageTable::MessageTable(std::string characters, const Lengths& lengths)
    : text_(std::move(characters)) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < ends_.size(); ++i) {
        end += std::min(lengths[i], text_.size() - end);
        ends_[i] = end;
    }
    text_.resize(end);
}

void MessageTable::set(int i, std::string_view text) {
    const std::size_t old = length(i);
    text_.replace(start(i), old, text);
    // Every later message moves by the change in length; unsigned wrap-around adds it
    // correctly whether the message grew or shrank.
    const std::size_t change = text.size() - old;
    for (std::size_t j = static_cast<std::size_t>(i); j < ends_.size(); ++j)
        ends_[j] += change;
}

void MessageTable::clear() {
    text_.clear();
    ends_.fill(0);
}

} // namespace qx
