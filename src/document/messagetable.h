#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

constexpr int MessageCount = 256;
// The map file stores each message length as i16.
constexpr int MaxMessageLength = 32767;

// The map's 256 messages of 8-bit characters. They lie back to back in one buffer, in
// message order and without gaps, so that a table costs one allocation to read or copy
// and two tables holding the same messages are equal member for member.
class MessageTable {
public:
    using Lengths = std::array<std::size_t, MessageCount>;

    // 256 empty messages.
    MessageTable() = default;
    // The messages as they come one after the other in `characters`, message i being
    // `lengths[i]` long. A length that runs past the characters is cut at their end, and
    // characters past the last message are dropped.
    MessageTable(std::string characters, const Lengths& lengths);

    // Message i, for i in 0..255; good until the table next changes.
    std::string_view operator[](int i) const {
        return std::string_view(text_).substr(start(i), length(i));
    }
    std::size_t length(int i) const { return ends_[static_cast<std::size_t>(i)] - start(i); }
    // All messages back to back, in order.
    std::string_view characters() const { return text_; }

    // Replaces message i; the others keep their text.
    void set(int i, std::string_view text);
    // Makes every message empty.
    void clear();

    friend bool operator==(const MessageTable&, const MessageTable&) = default;

private:
    std::size_t start(int i) const { return i == 0 ? 0 : ends_[static_cast<std::size_t>(i) - 1]; }

    std::string text_;
    Lengths ends_{}; // where each message ends in text_
};

} // namespace qx
