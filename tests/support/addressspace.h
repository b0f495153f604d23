#pragma once

// Lets a test see what the program does when memory cannot be had: from the call on, the
// process may map only `extra` bytes more than it has mapped now. Meant for a child
// process that ends after the check; AddressSanitizer builds cannot use it.

#include <cstddef>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace qx::test {

inline bool limitAddressSpace(std::size_t extra) {
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    if (pages == 0)
        return false;
    const auto now = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const rlimit limit{now + extra, now + extra};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

} // namespace qx::test
