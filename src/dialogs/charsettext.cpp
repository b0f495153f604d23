#include "dialogs/charsettext.h"

#include "base/charset.h"

#include <array>

namespace qx {

namespace {

// Every character of the set lies in the basic plane, one UTF-16 unit each.
const std::array<char16_t, 256>& charsOfBytes() {
    static const std::array<char16_t, 256> chars = [] {
        std::array<char16_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = static_cast<char16_t>(charFromByte(static_cast<unsigned char>(b)));
        return table;
    }();
    return chars;
}

// A surrogate, paired or not, is outside the basic plane and so outside the set.
std::optional<unsigned char> byteOf(QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return static_cast<unsigned char>(unit);
    if (c.isSurrogate())
        return std::nullopt;
    return byteFromChar(unit);
}

} // namespace

// Messages run to 32767 characters and are converted whenever one is shown: one pass
// into the string's own buffer, with no wider copy in between.
QString textFromBytes(std::string_view bytes) {
    QString text;
    appendTextFromBytes(text, bytes);
    return text;
}

void appendTextFromBytes(QString& text, std::string_view bytes) {
    const auto& chars = charsOfBytes();
    const qsizetype start = text.size();
    text.resize(start + static_cast<qsizetype>(bytes.size()));
    QChar* out = text.data() + start;
    for (const char b : bytes)
        *out++ = QChar(chars[static_cast<unsigned char>(b)]);
}

bool showsBytes(QStringView text, std::string_view bytes) {
    if (static_cast<std::size_t>(text.size()) != bytes.size())
        return false;
    const auto& chars = charsOfBytes();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() != chars[static_cast<unsigned char>(bytes[i])])
            return false;
    return true;
}

std::optional<std::string> bytesFromText(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const auto byte = byteOf(c);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

bool fitsCharset(QStringView text) {
    for (const QChar c : text)
        if (!byteOf(c))
            return false;
    return true;
}

} // namespace qx
