#include "base/onelinetext.h"

#include <algorithm>

namespace qx {

namespace {

std::size_t commonStart(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

std::size_t commonEnd(std::string_view a, std::string_view b) {
    return static_cast<std::size_t>(
        std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

std::string withBreaksAsBlanks(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        joined.push_back(c == '\r' || c == '\n' ? ' ' : c);
    }
    return joined;
}

} // namespace

OneLineText joinInsertedLines(std::string_view before, std::string_view after) {
    const std::size_t start = commonStart(before, after);
    // The common end may not reach into the common start of either text.
    const std::size_t end =
        std::min(commonEnd(before, after), std::min(before.size(), after.size()) - start);
    const std::string_view inserted = after.substr(start, after.size() - start - end);
    if (inserted.find_first_of("\r\n") == std::string_view::npos)
        return {std::string(after), start + inserted.size()};
    OneLineText result;
    result.text.reserve(after.size());
    result.text.append(after.substr(0, start));
    result.text.append(withBreaksAsBlanks(inserted));
    result.insertedEnd = result.text.size();
    result.text.append(after.substr(after.size() - end));
    return result;
}

} // namespace qx
