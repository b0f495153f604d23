#include "dialogs/charsettext.h"

#include "document/charset.h"

#include <QList>

namespace qx {

QString textFromBytes(std::string_view bytes) {
    std::u32string chars;
    chars.reserve(bytes.size());
    for (const char b : bytes)
        chars.push_back(charFromByte(static_cast<unsigned char>(b)));
    return QString::fromUcs4(chars.data(), static_cast<qsizetype>(chars.size()));
}

std::optional<std::string> bytesFromText(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    // An unpaired surrogate comes out as U+FFFD, which the set has no byte for.
    for (const char32_t c : text.toUcs4()) {
        const auto byte = byteFromChar(c);
        if (!byte)
            return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

bool fitsCharset(QStringView text) {
    return bytesFromText(text).has_value();
}

} // namespace qx
