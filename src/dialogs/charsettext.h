#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace qx {

// Texts of the document, one byte per character of the map's 8-bit character set, as the
// widgets show them, and back.
QString textFromBytes(std::string_view bytes);
void appendTextFromBytes(QString& text, std::string_view bytes);
// Whether `text` is what `bytes` show, without converting either.
bool showsBytes(QStringView text, std::string_view bytes);
// nullopt when the text holds a character that the set has no byte for.
std::optional<std::string> bytesFromText(QStringView text);
bool fitsCharset(QStringView text);

} // namespace qx
