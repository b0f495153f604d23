#pragma once

#include <cstdint>

namespace qx::art {

// Integer hashing in place of random numbers: every texture is a pure function of its
// pixel coordinates and a fixed seed, so the artwork comes out the same on every run.
constexpr std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

constexpr std::uint32_t hash(int x, int y, std::uint32_t seed) {
    return mix(static_cast<std::uint32_t>(x) * 0x9e3779b1U ^
               mix(static_cast<std::uint32_t>(y) * 0x85ebca6bU + seed));
}

// A whole number from 0 to n - 1 for the pixel (x, y).
constexpr int pick(int x, int y, std::uint32_t seed, int n) {
    return static_cast<int>(hash(x, y, seed) % static_cast<std::uint32_t>(n));
}

} // namespace qx::art
