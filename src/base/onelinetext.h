#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qx {

// A text after an edit of a one-line box, and where the part the edit put in ends.
struct OneLineText {
    std::string text;
    std::size_t insertedEnd = 0;

    friend bool operator==(const OneLineText&, const OneLineText&) = default;
};

// What a one-line box keeps of an edit that turned `before` into `after`: each line break
// the edit put in (CR LF, CR or LF) becomes one blank. Everything else is kept byte for
// byte, so a line break that came with a map file stays until an edit replaces it. The
// part put in is what lies between the longest common start and end of the two texts.
OneLineText joinInsertedLines(std::string_view before, std::string_view after);

} // namespace qx
