// Reading and writing the largest map, against a plain copy of the same number of bytes:
// the limit of what any reader or writer can do.

#include "document/mapfile.h"
#include "largestmap.h"
#include "pairedtiming.h"

#include <benchmark/benchmark.h>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Each iteration builds a document and a file of some 600 KiB each and frees them again.
// With glibc's default settings the heap gives that memory back to the system at the end
// of an iteration (how depends on which large blocks were freed before), and the next one
// takes a page fault for every 4 KiB it touches: on the development machine that was five
// times the reading and writing itself. The limit, a memcpy into a buffer it keeps, takes
// none, so the allocator here keeps what it has: the figures are the reader's and the
// writer's, not the kernel's.
#if defined(__GLIBC__)
const bool allocatorKeepsItsMemory = [] {
    constexpr int Limit = 16 << 20; // well above the largest block of the largest map
    return mallopt(M_MMAP_THRESHOLD, Limit) == 1 && mallopt(M_TRIM_THRESHOLD, Limit) == 1;
}();
#endif

const qx::MapDocument& document() {
    static const qx::MapDocument d = largestMap();
    return d;
}

const std::vector<std::uint8_t>& fileBytes() {
    static const std::vector<std::uint8_t> bytes = *qx::writeMapFile(document());
    return bytes;
}

// The limit: the file's bytes copied into a buffer of their size.
void copyTheFile(std::vector<std::uint8_t>& copy) {
    std::memcpy(copy.data(), fileBytes().data(), fileBytes().size());
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
}

// Open then Save in memory, the open map being `previous`.
void readThenWrite(const qx::MapDocument& previous) {
    auto doc = qx::readMapFile(fileBytes(), previous);
    auto bytes = qx::writeMapFile(*doc);
    benchmark::DoNotOptimize(bytes);
}

void BM_MemcpyOfTheFile(benchmark::State& state) {
    std::vector<std::uint8_t> copy(fileBytes().size());
    for (auto _ : state)
        copyTheFile(copy);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * copy.size()));
}

// The reader's own floor: building the same objects (the blocks, the message buffer, the
// records and node buffers of both sprite lists) from memory that is already laid out,
// and freeing them again.
void BM_CopyOfTheDocument(benchmark::State& state) {
    for (auto _ : state) {
        qx::MapDocument copy = document();
        benchmark::DoNotOptimize(copy);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}

void BM_WriteLargestMap(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = qx::writeMapFile(document());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}

void BM_ReadLargestMap(benchmark::State& state) {
    const qx::MapDocument previous;
    for (auto _ : state) {
        auto doc = qx::readMapFile(fileBytes(), previous);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}

// Open while the largest map is open: the parts the file holds are not copied from the
// open map first.
void BM_ReadOverOpenMap(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = qx::readMapFile(fileBytes(), document());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fileBytes().size()));
}

void BM_ReadPlusWriteLargestMap(benchmark::State& state) {
    const qx::MapDocument previous;
    for (auto _ : state)
        readThenWrite(previous);
}

// Read + write and the memcpy of the file's bytes timed in turn in every iteration.
void BM_PairedReadPlusWrite(benchmark::State& state) {
    std::vector<std::uint8_t> copy(fileBytes().size());
    const qx::MapDocument previous;
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { copyTheFile(copy); });
        timing.figure([&] { readThenWrite(previous); });
    }
    timing.report(state);
}

} // namespace

BENCHMARK(BM_MemcpyOfTheFile);
BENCHMARK(BM_CopyOfTheDocument);
BENCHMARK(BM_WriteLargestMap);
BENCHMARK(BM_ReadLargestMap);
BENCHMARK(BM_ReadOverOpenMap);
BENCHMARK(BM_ReadPlusWriteLargestMap);
BENCHMARK(BM_PairedReadPlusWrite);
