#pragma once

#include <cstdint>
#include <span>

namespace qx {

// The CRC-32 of ISO 3309 and ITU-T V.42 (as zlib, PNG and gzip compute it).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);

} // namespace qx
