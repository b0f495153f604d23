#pragma once

#include "base/expected.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace qx {

// The map copy as it was written, so that one damaged since is known for it.
struct CopyCheck {
    std::uint64_t size = 0;
    std::uint32_t crc32 = 0;

    static CopyCheck of(std::span<const std::uint8_t> bytes);
    friend bool operator==(const CopyCheck&, const CopyCheck&) = default;
};

// What the side file of a recovery copy tells about it: the map the copy belongs to, when
// it was written, which editor process wrote it, and the map's unsaved changes.
struct RecoveryRecord {
    std::optional<std::string> mapPath; // none for a map that has never been opened or saved
    std::int64_t writtenAt = 0;         // seconds since 1970-01-01 UTC
    std::int64_t pid = 0;
    // The process's start time in clock ticks since boot and the boot's id, so that a
    // later process that happens to get the same pid is not taken for the writer.
    std::uint64_t processStart = 0;
    std::string bootId;
    std::uint16_t dirtyFlags = 0;
    // None in the side files of the first format.
    std::optional<CopyCheck> copyCheck;

    friend bool operator==(const RecoveryRecord&, const RecoveryRecord&) = default;
};

// The side file is a few lines of text, "key=value", after a first line that names the
// format; the path is percent-encoded so that any byte of a file name survives. A record
// of a map never opened or saved has no path line.
constexpr int RecoveryRecordFormat = 2;
std::string formatRecoveryRecord(const RecoveryRecord& record);
// Reads a record of this format or of the first one, which stored the path behind a slash
// of its own.
Expected<RecoveryRecord> parseRecoveryRecord(const std::string& text);
// The format a text names on its first line, or 0 for a text that is no record.
int recoveryRecordFormat(const std::string& text);

} // namespace qx
