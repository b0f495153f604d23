// Runs the built qxm program itself: what the in-process tests cannot see, the real
// standard streams, exit statuses and the render subcommand with its Qt parts.

#include "document/mapfile.h"
#include "pngencoding.h"
#include "qxmtestsupport.h"
#include "render/blockrenderer.h"
#include "support/mapbuilder.h"

#include <QImage>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace qxm::test;

namespace {

std::string shellQuoted(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs the program and arguments `args`, its standard output and error caught in files of
// `dir`.
RunResult runCommand(const TempDir& dir, const std::vector<std::string>& args) {
    std::string command;
    for (const auto& a : args)
        command += shellQuoted(a) + " ";
    command += " >" + shellQuoted(dir.file("stdout")) + " 2>" + shellQuoted(dir.file("stderr"));
    const int status = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(dir.file("stdout"));
    run.err = readFile(dir.file("stderr"));
    return run;
}

// Runs qxm with `args`.
RunResult runProgram(const TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), QXM_PROGRAM);
    return runCommand(dir, args);
}

QImage scaledRender(const qx::MapDocument& doc, std::uint8_t layer, bool highlight, int scale) {
    const QImage image = BlockRenderer::renderMap(doc, qx::Tool(layer), highlight);
    return image.scaled(image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// A PNG file without its pixel density (pHYs) chunk: QImage takes the density from the
// screen of the process that makes the image, which is not part of the drawing.
std::string withoutDensity(const std::string& png) {
    constexpr std::size_t Signature = 8;
    std::string out = png.substr(0, Signature);
    for (std::size_t at = Signature; at + 8 <= png.size();) {
        const auto byte = [&](std::size_t i) { return std::uint32_t{std::uint8_t(png[at + i])}; };
        const std::size_t length = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        const std::size_t chunk = std::min(png.size() - at, length + 12);
        if (png.compare(at + 4, 4, "pHYs") != 0)
            out += png.substr(at, chunk);
        at += chunk;
    }
    return out;
}

} // namespace

TEST(QxmProgram, DumpBuildAndExitStatuses) {
    TempDir dir;
    const Bytes original = save(variedDocument(255, 255, 11));
    writeFile(dir.file("a.qxm"), original);

    RunResult run = runProgram(dir, {"dump", dir.file("a.qxm"), "-o", dir.file("a.json")});
    ASSERT_EQ(run.status, 0) << run.err;
    run = runProgram(dir, {"build", dir.file("a.json"), "-o", dir.file("b.qxm")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readFile(dir.file("b.qxm")), asString(original));

    run = runProgram(dir, {"check", dir.file("a.qxm")});
    EXPECT_EQ(run.status, 1); // random blocks carry every kind of problem
    EXPECT_EQ(run.out.substr(0, 6), "block ");

    writeFile(dir.file("not.qxm"), std::string("PK\x03\x04"));
    run = runProgram(dir, {"info", dir.file("not.qxm")});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "qxm: " + dir.file("not.qxm") + ": Not a Quarrix Map\n");

    run = runProgram(dir, {"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "qxm 1.1.0\n");
}

TEST(QxmProgram, RenderDrawsWhatTheEditorsRendererDraws) {
    TempDir dir;
    qx::MapDocument doc = qx::test::sampleDocument(23, 21);
    writeFile(dir.file("m.qxm"), save(doc));
    struct Case {
        std::vector<std::string> options;
        std::uint8_t layer;
        bool highlight;
        int scale;
    };
    const Case cases[] = {
        {{}, 0, true, 1},
        {{"--layer", "shapes", "--no-highlight"}, 1, false, 1},
        {{"--layer=functions", "--scale", "3"}, 2, true, 3},
        {{"--layer", "sprites", "--scale=2"}, 3, true, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"render", dir.file("m.qxm"), "-o", dir.file("m.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult run = runProgram(dir, args);
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage png(QString::fromStdString(dir.file("m.png")));
        ASSERT_EQ(png.width(), 23 * 16 * c.scale);
        ASSERT_EQ(png.height(), 21 * 16 * c.scale);
        EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) ==
                    scaledRender(doc, c.layer, c.highlight, c.scale))
            << "layer " << int(c.layer);
    }
}

// The picture drawn in bands at the scale is the very file the whole 16-pixels-a-block
// picture enlarged while encoding gave: a large map takes several bands at every scale,
// and templates whose pictures and paths cross the bands' edges are drawn in each.
TEST(QxmProgram, RenderAtAScaleWritesTheEnlargedPictureByteForByte) {
    TempDir dir;
    qx::MapDocument doc = variedDocument(200, 100, 5);
    // At scale 1 the first band ends at map pixel row 1312.
    doc.SpriteTemplates.append({3, 100, 1305, true, 0},
                               std::vector<qx::PathNode>{{900, 1310}, {40, 100}});
    doc.SpriteTemplates.append({12, 2030, 700, false, 0});
    doc.SpriteTemplates.append({7, 3192, 1592, true, 0}, std::vector<qx::PathNode>{{-30, 0}});
    const Bytes file = save(doc);
    writeFile(dir.file("m.qxm"), file);
    // The map as read back: reading makes the random blocks' bytes what the editor holds.
    const auto read = qx::readMapFile(file, qx::MapDocument{});
    ASSERT_TRUE(read.ok()) << read.error();
    doc = *read;
    struct Case {
        std::vector<std::string> options;
        std::uint8_t layer;
        bool highlight;
    };
    const Case cases[] = {
        {{}, 0, true},
        {{"--layer", "shapes", "--no-highlight"}, 1, false},
        {{"--layer", "functions"}, 2, true},
        {{"--layer", "sprites"}, 3, true},
    };
    for (const auto& c : cases)
        for (const int scale : {1, 2, 3}) {
            std::vector<std::string> args = {"render",  dir.file("m.qxm"),
                                             "-o",      dir.file("m.png"),
                                             "--scale", std::to_string(scale)};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const RunResult run = runProgram(dir, args);
            ASSERT_EQ(run.status, 0) << run.err;
            const auto old = qxm::encodePng(
                BlockRenderer::renderMap(doc, qx::Tool(c.layer), c.highlight), scale);
            ASSERT_TRUE(old.ok()) << old.error();
            EXPECT_TRUE(withoutDensity(readFile(dir.file("m.png"))) ==
                        withoutDensity(old->toStdString()))
                << "layer " << int(c.layer) << " at scale " << scale;
        }
}

TEST(QxmProgram, RenderRefusals) {
    TempDir dir;
    qx::MapDocument big;
    big.makeNewMap(255, 255);
    writeFile(dir.file("big.qxm"), save(big));
    writeFile(dir.file("nomap.qxm"), std::string("QXRK0001"));
    writeFile(dir.file("old.png"), std::string("old"));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"render", dir.file("big.qxm")}, "qxm render: -o OUT.png is required"},
        {{"render", dir.file("big.qxm"), "-o", dir.file("old.png"), "--layer", "paths"},
         "--layer must be icons, shapes, functions or sprites, not \"paths\""},
        {{"render", dir.file("big.qxm"), "-o", dir.file("old.png"), "--scale", "0"},
         "--scale must be a whole number from 1 to 8, not \"0\""},
        {{"render", dir.file("big.qxm"), "-o", dir.file("old.png"), "--scale", "2x"},
         "--scale must be a whole number from 1 to 8"},
        {{"render", dir.file("big.qxm"), "-o", dir.file("old.png"), "--scale", "5"},
         "--scale 5 would make the picture 20400 pixels on a side; the largest is 16384"},
        {{"render", dir.file("nomap.qxm"), "-o", dir.file("old.png")},
         "nomap.qxm: The file holds no map: it has no TMAP chunk."},
    };
    for (const auto& c : cases) {
        const RunResult run = runProgram(dir, c.args);
        EXPECT_EQ(run.status, 2) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(readFile(dir.file("old.png")), "old");
}

TEST(QxmProgram, RendersTheLargestMap) {
    TempDir dir;
    writeFile(dir.file("big.qxm"), save(variedDocument(255, 255, 3)));
    const RunResult run = runProgram(
        dir, {"render", dir.file("big.qxm"), "-o", dir.file("big.png"), "--layer", "sprites"});
    ASSERT_EQ(run.status, 0) << run.err;
    const QImage png(QString::fromStdString(dir.file("big.png")));
    EXPECT_EQ(png.size(), QSize(4080, 4080));
}

TEST(QxmProgram, EverySubcommandRefusesAtOnceWhatIsNotAFile) {
    TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("pipe.qxm").c_str(), 0666), 0);
    std::filesystem::create_directories(dir.file("folder.qxm"));
    struct Input {
        std::string path;
        std::string text;
    };
    const Input inputs[] = {
        {"/dev/zero", "it is a device, not a file"},
        {dir.file("folder.qxm"), "it is a folder, not a file"},
        {dir.file("pipe.qxm"), "it is a pipe (FIFO), not a file"},
    };
    const std::vector<std::vector<std::string>> commands = {
        {"dump"},
        {"check"},
        {"functions"},
        {"info"},
        {"render", "-o", dir.file("out.png")},
        {"build", "-o", dir.file("out.qxm")},
    };
    for (const auto& input : inputs) {
        for (auto args : commands) {
            args.insert(args.begin() + 1, input.path);
            // A reader that blocks on the pipe or reads the device for ever is stopped.
            args.insert(args.begin(), {"timeout", "20", QXM_PROGRAM});
            const RunResult run = runCommand(dir, args);
            EXPECT_EQ(run.status, 2) << args[3] << " " << input.path;
            EXPECT_EQ(run.err, "qxm: Cannot open \"" + input.path + "\": " + input.text + "\n")
                << args[3];
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.qxm")));
}
