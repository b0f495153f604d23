#include "document/recoveryrecord.h"

#include "base/crc32.h"

#include <charconv>
#include <iomanip>
#include <map>
#include <sstream>

namespace qx {

namespace {

const std::string FormatLine = "quarrix-mapeditor recovery ";

std::string percentEncoded(const std::string& text) {
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f && c != '%') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size())
            return std::nullopt;
        const auto [end, error] =
            std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc{} || end != text.data() + i + 3)
            return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

template <typename Number> std::optional<Number> number(const std::string& text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

Failure damaged(const std::string& what) {
    return Failure{"The recovery record is damaged: " + what + "."};
}

// The size and checksum lines, both or neither.
Expected<std::optional<CopyCheck>> copyCheckOf(const std::map<std::string, std::string>& fields) {
    const auto size = fields.find("size");
    const auto crc = fields.find("crc32");
    if (size == fields.end() && crc == fields.end())
        return std::optional<CopyCheck>();
    if (size == fields.end() || crc == fields.end())
        return damaged("it has a size or a checksum without the other");
    const auto bytes = number<std::uint64_t>(size->second);
    const auto sum = number<std::uint32_t>(crc->second, 16);
    if (!bytes || !sum || crc->second.size() != 8)
        return damaged("its size or checksum is wrong");
    return std::optional(CopyCheck{*bytes, *sum});
}

} // namespace

CopyCheck CopyCheck::of(std::span<const std::uint8_t> bytes) {
    return {bytes.size(), qx::crc32(bytes)};
}

std::string formatRecoveryRecord(const RecoveryRecord& record) {
    std::ostringstream out;
    out << FormatLine << RecoveryRecordFormat << '\n';
    if (record.mapPath)
        out << "path=" << percentEncoded(*record.mapPath) << '\n';
    out << "written=" << record.writtenAt << '\n';
    out << "pid=" << record.pid << '\n';
    out << "start=" << record.processStart << '\n';
    out << "boot=" << percentEncoded(record.bootId) << '\n';
    out << "flags=" << record.dirtyFlags << '\n';
    if (record.copyCheck) {
        out << "size=" << record.copyCheck->size << '\n';
        out << "crc32=" << std::hex << std::setw(8) << std::setfill('0') << record.copyCheck->crc32
            << '\n';
    }
    return out.str();
}

Expected<RecoveryRecord> parseRecoveryRecord(const std::string& text) {
    const int format = recoveryRecordFormat(text);
    if (format != 1 && format != RecoveryRecordFormat)
        return damaged("it is not a recovery record");
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    std::map<std::string, std::string> fields;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            return damaged("a line has no value");
        fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    for (const char* key : {"written", "pid", "start", "boot", "flags"})
        if (!fields.contains(key))
            return damaged(std::string("it has no ") + key);
    if (format == 1 && !fields.contains("path"))
        return damaged("it has no path");

    RecoveryRecord record;
    if (const auto path = fields.find("path"); path != fields.end()) {
        std::string stored = path->second;
        // The first format wrote every path behind a slash of its own, and none as an
        // empty value.
        const bool none = format == 1 && stored.empty();
        if (format == 1 && !none && stored.front() != '/')
            return damaged("its map path");
        if (format == 1 && !none)
            stored.erase(0, 1);
        const auto decoded = percentDecoded(stored);
        if (!decoded)
            return damaged("its map path");
        if (!none)
            record.mapPath = *decoded;
    }
    const auto written = number<std::int64_t>(fields["written"]);
    const auto pid = number<std::int64_t>(fields["pid"]);
    const auto start = number<std::uint64_t>(fields["start"]);
    const auto boot = percentDecoded(fields["boot"]);
    const auto flags = number<std::uint16_t>(fields["flags"]);
    if (!written || !pid || !start || !boot || !flags)
        return damaged("a number is wrong");
    auto check = copyCheckOf(fields);
    if (!check)
        return Failure{check.error()};
    record.copyCheck = *check;
    record.writtenAt = *written;
    record.pid = *pid;
    record.processStart = *start;
    record.bootId = *boot;
    record.dirtyFlags = *flags;
    return record;
}

int recoveryRecordFormat(const std::string& text) {
    const std::string line = text.substr(0, text.find('\n'));
    if (line.rfind(FormatLine, 0) != 0)
        return 0;
    const auto format = number<int>(line.substr(FormatLine.size()));
    return format && *format > 0 ? *format : 0;
}

} // namespace qx
