/*
 * Works out line widths by adding up character advances instead of building the text. The
 * constructor measures the kind names, the fixed words and the numbers below 32768 once; a line's
 * width is then a few table lookups and additions. The widest-line methods scan a whole list and
 * round up only the final maximum.
 */
#include "document/spritelinewidths.h"

#include "document/spritekinds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qx {

namespace {

constexpr long long MeasuredNumbers = 32768;

} // namespace

SpriteLineWidths::SpriteLineWidths(const std::array<double, 256>& advances)
    : advances_(advances), at_(textWidth(" at")), comma_(textWidth(",")),
      colonBlank_(textWidth(": ")) {
    for (std::size_t kind = 0; kind < kindWidths_.size(); ++kind)
        kindWidths_[kind] = textWidth(spriteKindName(static_cast<int>(kind)));
    // Each number's digits are its tenth's and one more.
    digitsWidths_.resize(MeasuredNumbers);
    // Has to run upwards: 327 takes the width stored for 32 and adds the advance of '7'. Numbers
    // below 10 get no prefix, so 0 is one digit wide.
    for (long long n = 0; n < MeasuredNumbers; ++n)
        digitsWidths_[static_cast<std::size_t>(n)] =
            (n >= 10 ? digitsWidths_[static_cast<std::size_t>(n / 10)] : 0) +
            advances_[static_cast<std::size_t>('0' + n % 10)];
}

double SpriteLineWidths::textWidth(const std::string& text) const {
    double width = 0;
    // A plain char may be signed, so codes above 127 would otherwise index below the table.
    for (const char c : text)
        width += advances_[static_cast<unsigned char>(c)];
    return width;
}

// Takes no negative value; numberTextWidth splits off the sign first. Past the table, 40000 is the
// width of 4000 plus that of '0'.
double SpriteLineWidths::digitsWidth(long long value) const {
    if (value < MeasuredNumbers)
        return digitsWidths_[static_cast<std::size_t>(value)];
    return digitsWidth(value / 10) + advances_[static_cast<std::size_t>('0' + value % 10)];
}

double SpriteLineWidths::numberTextWidth(int value) const {
    const double sign = value < 0 ? advances_['-'] : advances_[' '];
    // Widened to long long, as the lowest int has no positive counterpart in int.
    return sign + digitsWidth(std::llabs(value));
}

double SpriteLineWidths::spriteLine(const SpriteRecord& record) const {
    return kindWidths_[record.Kind] + at_ + numberTextWidth(record.column()) + comma_ +
           numberTextWidth(record.row());
}

double SpriteLineWidths::templateLine(int number, const SpriteRecord& record) const {
    return digitsWidth(number) + colonBlank_ + spriteLine(record);
}

int SpriteLineWidths::widestSpriteLine(const SpriteList& sprites) const {
    double widest = 0;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        widest = std::max(widest, spriteLine(sprites[i]));
    return static_cast<int>(std::ceil(widest));
}

int SpriteLineWidths::widestTemplateLine(const SpriteList& templates) const {
    double widest = 0;
    for (std::size_t i = 0; i < templates.size(); ++i)
        widest = std::max(widest, templateLine(static_cast<int>(i), templates[i]));
    return static_cast<int>(std::ceil(widest));
}

} // namespace qx
