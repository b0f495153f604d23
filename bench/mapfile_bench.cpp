// Reading and writing the largest map, against a plain copy of the same number of bytes:
// the limit of what any reader or writer can do.

#include "document/mapfile.h"
#include "largestmap.h"

#include <benchmark/benchmark.h>
#include <cstring>

namespace {

const qx::MapDocument& document() {
    static const qx::MapDocument d = largestMap();
    return d;
}

const std::vector<std::uint8_t>& fileBytes() {
    static const std::vector<std::uint8_t> bytes = *qx::writeMapFile(document());
    return bytes;
}

void BM_MemcpyOfTheFile(benchmark::State& state) {
    const auto& bytes = fileBytes();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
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
    for (auto _ : state) {
        auto doc = qx::readMapFile(fileBytes(), previous);
        auto bytes = qx::writeMapFile(*doc);
        benchmark::DoNotOptimize(bytes);
    }
}

} // namespace

BENCHMARK(BM_MemcpyOfTheFile);
BENCHMARK(BM_CopyOfTheDocument);
BENCHMARK(BM_WriteLargestMap);
BENCHMARK(BM_ReadLargestMap);
BENCHMARK(BM_ReadOverOpenMap);
BENCHMARK(BM_ReadPlusWriteLargestMap);
