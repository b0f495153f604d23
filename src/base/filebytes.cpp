#include "base/filebytes.h"

#include <new>
#include <sys/mman.h>

namespace qx {

namespace {

// From this size on a buffer is mapped on its own and, up to HugePagesUpTo, asked for in
// huge pages: reading a large map into 4 KiB pages spends about as long taking the pages
// as copying the bytes. For a buffer of gigabytes the kernel may stall for seconds while
// it gathers that many huge pages, so such a buffer takes ordinary pages.
constexpr std::size_t LargeBuffer = std::size_t{8} << 20;
constexpr std::size_t HugePagesUpTo = std::size_t{256} << 20;

} // namespace

FileBytes::FileBytes(std::size_t size) : size_(size) {
    if (size < LargeBuffer) {
        data_ = std::unique_ptr<std::uint8_t[], Release>(new std::uint8_t[size], Release{0});
        return;
    }
    void* mapped =
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    data_ =
        std::unique_ptr<std::uint8_t[], Release>(static_cast<std::uint8_t*>(mapped), Release{size});
    // Only advice: a system without transparent huge pages gives ordinary ones.
    if (size <= HugePagesUpTo)
        ::madvise(mapped, size, MADV_HUGEPAGE);
}

void FileBytes::Release::operator()(std::uint8_t* bytes) const {
    if (mapped != 0)
        ::munmap(bytes, mapped);
    else
        delete[] bytes;
}

} // namespace qx
