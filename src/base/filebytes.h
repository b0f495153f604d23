#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace qx {

// A file's bytes in one buffer of exactly their number. The buffer is not cleared before
// it is filled, so reading a large map touches each byte once.
class FileBytes {
public:
    FileBytes() = default;
    // Throws std::bad_alloc when the memory cannot be had.
    explicit FileBytes(std::size_t size);

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }
    std::string_view text() const { return {reinterpret_cast<const char*>(data_.get()), size_}; }

    // Keeps only the first `size` bytes: a file that shrank while it was read.
    void truncate(std::size_t size) { size_ = std::min(size, size_); }

private:
    // Gives back a buffer as it was taken: from the heap, or mapped.
    struct Release {
        std::size_t mapped; // 0 for a buffer from the heap
        void operator()(std::uint8_t* bytes) const;
    };

    std::unique_ptr<std::uint8_t[], Release> data_;
    std::size_t size_ = 0;
};

} // namespace qx
