#include "base/processstatus.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qx {

std::optional<ProcessStatus> processStatus(std::int64_t pid) {
    if (pid <= 0)
        return std::nullopt;
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat{std::istreambuf_iterator<char>(file), {}};
    // The command's name in parentheses may hold spaces and parentheses of its own: the
    // fields go on after the last ")", from the state (field 3) to the start time (22).
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size())
        return std::nullopt;
    std::vector<std::string> fields;
    std::size_t at = close + 2;
    while (at < stat.size() && fields.size() < 20) {
        const auto end = stat.find(' ', at);
        fields.push_back(stat.substr(at, end - at));
        at = end == std::string::npos ? stat.size() : end + 1;
    }
    if (fields.size() < 20 || fields[0].size() != 1)
        return std::nullopt;
    ProcessStatus status;
    status.state = fields[0][0];
    const std::string& start = fields[19];
    const auto [end, error] =
        std::from_chars(start.data(), start.data() + start.size(), status.startTicks);
    if (error != std::errc{} || end != start.data() + start.size())
        return std::nullopt;
    return status;
}

bool processRuns(std::int64_t pid) {
    if (pid <= 0)
        return false;
    if (const auto status = processStatus(pid))
        return !status->hasEnded();
    // Without /proc the system still tells whether the id is taken.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace qx
