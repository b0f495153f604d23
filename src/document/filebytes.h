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
    explicit FileBytes(std::size_t size)
        : data_(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size_(size) {}

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }
    std::string_view text() const { return {reinterpret_cast<const char*>(data_.get()), size_}; }

    // Keeps only the first `size` bytes: a file that shrank while it was read.
    void truncate(std::size_t size) { size_ = std::min(size, size_); }

private:
    std::unique_ptr<std::uint8_t[]> data_;
    std::size_t size_ = 0;
};

} // namespace qx
