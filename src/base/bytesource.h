#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace qx {

// Bytes handed over in order as a few pieces at a time, each piece good only during the
// call. A sink gives false when it could not take them (the disk is full), which stops
// whoever hands them over.
using BytePieces = std::span<const std::span<const std::uint8_t>>;
using ByteSink = std::function<bool(BytePieces pieces)>;

// The contents of a file yet to be written: `size` bytes that `writeTo` hands to a sink
// in order, so that a file of gigabytes goes to disk without first being gathered in
// memory of its own. `writeTo` gives false as soon as the sink does.
struct ByteSource {
    std::size_t size = 0;
    std::function<bool(const ByteSink& sink)> writeTo;

    // Bytes already in memory, handed over as one piece; they must outlive the source.
    static ByteSource of(std::span<const std::uint8_t> bytes) {
        return {bytes.size(), [bytes](const ByteSink& sink) {
                    const std::span<const std::uint8_t> piece[] = {bytes};
                    return sink(piece);
                }};
    }
};

} // namespace qx
