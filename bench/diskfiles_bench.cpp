// Open and Save of a large map on disk, and qxm build, against plain reads and writes of
// the same bytes: what the file code adds to what the disk and the kernel cost anyway.
// Each figure and its limit are timed in turn in every iteration.

#include "base/atomicfile.h"
#include "base/filedescriptor.h"
#include "document/json/documentjson.h"
#include "document/mapfile.h"
#include "largestmap.h"
#include "pairedtiming.h"
#include "spreadtemplates.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A map of some 64 MiB, nearly all of it sprite paths: 512 templates of 32767 nodes.
const std::string& largeMapFile() {
    static const std::string path = [] {
        qx::MapDocument doc;
        doc.makeNewMap(255, 255);
        for (int t = 0; t < 512; ++t) {
            auto nodes = doc.SpriteTemplates.appendWithNodes({2, 16, 16, true, 0}, 32767);
            for (std::size_t n = 0; n < nodes.size(); ++n)
                nodes[n] = {static_cast<std::int16_t>(n), static_cast<std::int16_t>(t)};
        }
        const std::string file = (fs::temp_directory_path() / "qx-bench-large.qxm").string();
        qx::saveFileAtomically(file, *qx::writeMapFile(doc));
        return file;
    }();
    return path;
}

// A legal map of some 1.9 GB, as large as the format lets a designer make one: the largest
// map with 32767 templates of 14500 nodes spread over it, its template chunk just under the
// 2^31 - 1 bytes its length field holds. Written only when QX_BENCH_2GB=1 asks for it.
const std::string& hugeMapFile() {
    static const std::string path = [] {
        const std::string file = (fs::temp_directory_path() / "qx-bench-huge.qxm").string();
        // Made in a scope of its own, so that the document and its bytes are given back
        // before anything is timed.
        const auto bytes = qx::writeMapFile(spreadtemplates::largestWithTemplates(14500));
        if (!bytes) {
            std::fprintf(stderr, "The 1.9 GB map was not made: %s\n", bytes.error().c_str());
            std::exit(1);
        }
        qx::saveFileAtomically(file, *bytes);
        return file;
    }();
    return path;
}

// The JSON of the largest map a designer makes, some 2 MB.
const std::string& largestMapJson() {
    static const std::string path = [] {
        const std::string json = qxm::documentToJson(largestMap());
        const std::string file = (fs::temp_directory_path() / "qx-bench-largest.json").string();
        qx::saveFileAtomically(file,
                               {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()});
        return file;
    }();
    return path;
}

std::string outputBeside(const std::string& file) {
    return file + ".out";
}

// The files are large; none stays behind in the temporary folder.
void removeFiles() {
    std::error_code ignored;
    for (const char* name : {"qx-bench-large.qxm", "qx-bench-largest.json", "qx-bench-huge.qxm"}) {
        const fs::path file = fs::temp_directory_path() / name;
        fs::remove(file, ignored);
        fs::remove(outputBeside(file.string()), ignored);
    }
}
const bool filesRemovedAtExit = std::atexit(removeFiles) == 0;

// The process's resident memory now and at its peak since the peak was last reset, in
// bytes, from /proc/self/status.
struct ResidentMemory {
    std::int64_t now = 0;
    std::int64_t peak = 0;
};

ResidentMemory residentMemory() {
    ResidentMemory memory;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        const auto kib = [&] { return std::stoll(line.substr(line.find(':') + 1)) * 1024; };
        if (line.starts_with("VmRSS:"))
            memory.now = kib();
        else if (line.starts_with("VmHWM:"))
            memory.peak = kib();
    }
    return memory;
}

// Makes the peak the present resident size (Linux 4.0 and later).
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The limit: what any program pays to read a file into memory of its own and write the
// bytes to another file, flushed to disk as a save is.
void plainCopy(const std::string& from, const std::string& to) {
    qx::FileDescriptor in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    const auto size = static_cast<std::size_t>(::lseek(in.get(), 0, SEEK_END));
    auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    for (std::size_t done = 0; done < size;) {
        const ssize_t n =
            ::pread(in.get(), buffer.get() + done, size - done, static_cast<off_t>(done));
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
    qx::FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(out.get(), buffer.get() + done, size - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
    ::fsync(out.get());
    benchmark::DoNotOptimize(buffer.get());
}

// The editor's Open then Save of `file`, saving beside it.
void openThenSave(const std::string& file) {
    const qx::MapDocument previous;
    auto doc = [&] {
        const auto bytes = qx::readWholeFile(file);
        return qx::readMapFile(bytes->bytes(), previous);
    }();
    benchmark::DoNotOptimize(qx::saveFileAtomically(outputBeside(file), *qx::mapFileSource(*doc)));
}

// What qxm build does with `json`: read, parse, write the map file beside it.
void build(const std::string& json) {
    const auto text = qx::readWholeFile(json);
    const auto doc = qxm::documentFromJsonText(text->text());
    benchmark::DoNotOptimize(qx::saveFileAtomically(outputBeside(json), *qx::mapFileSource(*doc)));
}

void BM_PairedOpenSaveLargeMap(benchmark::State& state) {
    const std::string& file = largeMapFile();
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { plainCopy(file, outputBeside(file)); });
        timing.figure([&] { openThenSave(file); });
    }
    timing.report(state);
}

// Open and Save of the 1.9 GB map. Besides the times, the memory the two took at their
// peak beyond what the process held before, as a multiple of the file's size: the file's
// buffer and the document side by side are twice the file.
void BM_PairedOpenSaveHugeMap(benchmark::State& state) {
    const std::string& file = hugeMapFile();
    const auto fileSize = static_cast<double>(fs::file_size(file));
    PairedTiming timing;
    double peak = 0;
    for (auto _ : state) {
        timing.limit([&] { plainCopy(file, outputBeside(file)); });
        resetPeakMemory();
        const std::int64_t before = residentMemory().now;
        timing.figure([&] { openThenSave(file); });
        peak = std::max(peak, static_cast<double>(residentMemory().peak - before) / fileSize);
    }
    timing.report(state);
    state.counters["peak_memory_per_file"] = peak;
    state.counters["file_mib"] = fileSize / (1 << 20);
}

void BM_PairedQxmBuild(benchmark::State& state) {
    const std::string& json = largestMapJson();
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([&] { plainCopy(json, outputBeside(json)); });
        timing.figure([&] { build(json); });
    }
    timing.report(state);
}

} // namespace

BENCHMARK(BM_PairedOpenSaveLargeMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedQxmBuild)->Unit(benchmark::kMillisecond);

// Ordinary runs and CI must not write 2 GB twice: the case runs only when asked for.
const bool hugeMapRegistered = [] {
    const char* wanted = std::getenv("QX_BENCH_2GB");
    if (wanted == nullptr || std::string(wanted) != "1")
        return false;
    benchmark::RegisterBenchmark("BM_PairedOpenSaveHugeMap", BM_PairedOpenSaveHugeMap)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    return true;
}();
