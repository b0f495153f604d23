#pragma once

// Helpers shared by the qxm tests: scratch directories, files, varied documents and an
// in-process run of the command line.

#include "document/mapdocument.h"
#include "document/mapfile.h"
#include "qxmcommands.h"
#include "qxmmain.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace qxm::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh directory below the system's temporary directory, removed with its contents.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("qxm-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
inline void writeFile(const std::string& path, const Bytes& bytes) {
    writeFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
inline std::string asString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

inline Bytes save(const qx::MapDocument& doc) {
    auto bytes = qx::writeMapFile(doc);
    return bytes.ok() ? *bytes : Bytes{};
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs qxm's Qt-free subcommands in this process.
inline RunResult runQxm(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    Console console{in, out, err};
    const auto subcommands = coreSubcommands();
    RunResult run;
    run.status = qxm::runQxm(args, subcommands, console);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// A document with something in every part, of the given size, filled from `seed`:
// icons and all block bytes over their whole range, messages with every byte value,
// records with and without node storage, odd kinds and positions, extreme statistics.
inline qx::MapDocument variedDocument(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    auto byte = [&] { return static_cast<std::uint8_t>(random() & 0xFF); };
    auto i16 = [&] { return static_cast<std::int16_t>(random() & 0xFFFF); };
    qx::MapDocument d;
    d.resizeLayers(static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height));
    for (auto& b : d.blocks)
        b = qx::Block{byte(), byte(), byte(), byte(), byte()};
    for (int i = 0; i < qx::MessageCount; i += 1 + static_cast<int>(random() % 7)) {
        std::string text(random() % 40, '\0');
        for (auto& c : text)
            c = static_cast<char>(byte());
        d.MessageTable.set(i, text);
    }
    d.MessageTable.set(
        1, std::string("\x80\x81\x8D\x8F\x90\x9D\x9F\xA0\xE9\xFF \"\\\x00\x1F\x7F", 16));
    d.MessageTable.set(2, std::string(qx::MaxMessageLength, 'z'));
    const int records = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < records; ++i) {
        qx::SpriteRecord r;
        r.Kind = i == 0 ? 0 : byte();
        r.X = i16();
        r.Y = i16();
        r.hasNodeStorage = i % 3 != 0;
        r.nodeLowerBound = i == 2 ? -5 : (i == 4 ? 7 : 0);
        std::vector<qx::PathNode> path;
        if (r.hasNodeStorage)
            path.resize(random() % 5); // an empty stored list too
        for (auto& n : path)
            n = qx::PathNode{i16(), i16()};
        d.SpriteTemplates.append(r, path);
        if (i % 2 == 1)
            d.ActiveSprites.append(r, path);
    }
    for (auto& field : d.RobotStats.fields)
        field = i16();
    d.RobotStats.fields[0] = -32768;
    d.RobotStats.fields[1] = 32767;
    return d;
}

} // namespace qxm::test
