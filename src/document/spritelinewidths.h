#pragma once

#include "document/spritelist.h"
#include "document/spriterecord.h"

#include <array>
#include <vector>

namespace qx {

// How wide the template manager's lines are, from the advance of each character in the
// lists' font, without writing the lines out: the widest of 32767 lines is needed after
// every change, and writing each line would cost more than the change. A line's width is
// the sum of its characters' advances, the kind name's, the numbers' digits' and the
// words' between them; the names and the numbers are measured once.
class SpriteLineWidths {
public:
    // advances[c]: the advance of the character of code c in the 8-bit set.
    explicit SpriteLineWidths(const std::array<double, 256>& advances);

    // The widths of frmSpriteEdit::spriteLine and templateLine of the same arguments.
    double spriteLine(const SpriteRecord& record) const;
    double templateLine(int number, const SpriteRecord& record) const;

    // The widest line of each list, rounded up to whole pixels; 0 for an empty list.
    int widestSpriteLine(const SpriteList& sprites) const;
    int widestTemplateLine(const SpriteList& templates) const;

private:
    double textWidth(const std::string& text) const;
    double digitsWidth(long long value) const;
    // numberText's form: a blank or a minus sign before the digits.
    double numberTextWidth(int value) const;

    std::array<double, 256> advances_;
    std::array<double, 256> kindWidths_{};
    // The width of the digits of every number a list's line can show: template numbers
    // up to 32766 and block positions of at most 2048 either way.
    std::vector<double> digitsWidths_;
    double at_ = 0;
    double comma_ = 0;
    double colonBlank_ = 0;
};

} // namespace qx
