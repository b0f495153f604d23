#pragma once

#include <cstdint>
#include <optional>

namespace qx {

// What the system tells of a process by its id (Linux: /proc/<pid>/stat).
struct ProcessStatus {
    char state = '?';             // R, S, D, Z, X, ...
    std::uint64_t startTicks = 0; // clock ticks after boot

    // A zombie (Z) or a dead process (X) has ended: only its parent has not yet collected
    // it, and it writes nothing any more.
    bool hasEnded() const { return state == 'Z' || state == 'X' || state == 'x'; }
};

// Nothing for a process that does not exist (or a system without /proc).
std::optional<ProcessStatus> processStatus(std::int64_t pid);
// Whether a process of that id exists and has not ended.
bool processRuns(std::int64_t pid);

} // namespace qx
