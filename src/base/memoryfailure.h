#pragma once

#include "base/expected.h"

#include <new>
#include <stdexcept>
#include <string>

namespace qx {

// A legal map can be larger than the memory there is (its sprite paths alone may take
// gigabytes). Reading and parsing then fail with this message instead of ending the
// program.
inline Failure memoryFailure(const std::string& path) {
    return Failure{"Cannot read \"" + path + "\": not enough memory"};
}

// Runs `read`, which reads or parses what `path` holds, and turns a failure to get memory
// into memoryFailure(path). `read` returns an Expected.
template <typename Read>
auto catchMemoryFailure(const std::string& path, Read&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const std::bad_alloc&) {
        return memoryFailure(path);
    } catch (const std::length_error&) {
        return memoryFailure(path);
    }
}

} // namespace qx
