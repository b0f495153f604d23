#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qxm::json {

// Where a value sits in a JSON text, as JavaScript would address it: rows[3][7][1],
// robot.Lives. A chain of links on the caller's stack, each naming its parent, so that
// walking a large document costs nothing per value; the text is made only for a message.
// A path must not outlive the paths it was made from, nor the keys it names.
class JsonPath {
public:
    JsonPath() = default; // the top level

    JsonPath member(std::string_view key) const { return JsonPath(this, key, 0); }
    JsonPath element(std::size_t index) const { return JsonPath(this, {}, index); }

    bool isTop() const { return parent_ == nullptr; }

    std::string text() const {
        if (isTop())
            return {};
        std::string out = parent_->text();
        if (key_.data() == nullptr)
            return out + "[" + std::to_string(index_) + "]";
        return out.empty() ? std::string(key_) : out + "." + std::string(key_);
    }

private:
    JsonPath(const JsonPath* parent, std::string_view key, std::size_t index)
        : parent_(parent), key_(key), index_(index) {}

    const JsonPath* parent_ = nullptr;
    std::string_view key_; // no data: an element, named by index_
    std::size_t index_ = 0;
};

} // namespace qxm::json
