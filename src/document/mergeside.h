#pragma once

#include <cstdint>

namespace qx {

// The two sides of a three-way merge: OURS, the version the merge goes into (git's
// current branch), and THEIRS, the version merged into it.
enum class MergeSide : std::uint8_t { Ours, Theirs };

} // namespace qx
