// qxm thumbnail: the picture's size and place, its sharpness (nothing but pixels of the
// full picture), file:// URLs, and broken input that leaves no picture behind.

#include "qxmtestsupport.h"
#include "render/blockrenderer.h"
#include "subcommandrun.h"
#include "support/mapbuilder.h"
#include "thumbnailcommand.h"

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

using namespace qxm::test;

namespace {

RunResult runThumbnail(const std::vector<std::string>& args) {
    return runSubcommand(qxm::thumbnailSubcommand(), args);
}

QImage readPng(const std::string& path) {
    return QImage(QString::fromStdString(path), "PNG").convertToFormat(QImage::Format_ARGB32);
}

qx::MapDocument mapOfSize(int width, int height) {
    qx::MapDocument doc = qx::test::sampleDocument(width, height);
    doc.IconMap(width - 1, height - 1) = 200; // no cell on the sheet: the unknown marker
    return doc;
}

// Whether `colour` is one of the full picture's pixels in the `factor`-sided square at
// (x, y) of the reduced picture.
bool inSquare(const QImage& full, int x, int y, int factor, QRgb colour) {
    for (int fy = y * factor; fy < std::min(full.height(), (y + 1) * factor); ++fy)
        for (int fx = x * factor; fx < std::min(full.width(), (x + 1) * factor); ++fx)
            if ((full.pixel(fx, fy) | 0xFF000000u) == colour)
                return true;
    return false;
}

} // namespace

TEST(QxmThumbnail, FitsTheSizeByWholeFactorsAndIsSharp) {
    struct Case {
        int width, height, size;
        int factor;      // expected reduction
        int side;        // the square picture's side
        QRect mapPixels; // where the map lies in it
    };
    const Case cases[] = {
        {255, 255, 256, 16, 255, {0, 0, 255, 255}}, {20, 20, 256, 2, 160, {0, 0, 160, 160}},
        {60, 20, 128, 8, 120, {0, 40, 120, 40}},    {23, 21, 100, 4, 92, {0, 4, 92, 84}},
        {21, 40, 256, 3, 214, {51, 0, 112, 214}}, // 336 / 3 = 112, 640 / 3 rounds up
        {1, 1, 256, 1, 16, {0, 0, 16, 16}},         {255, 30, 1, 4080, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                     std::to_string(c.size));
        const qx::MapDocument doc = mapOfSize(c.width, c.height);
        const QImage full = BlockRenderer::renderMap(doc, qx::Tool::Icons, false);
        EXPECT_EQ(qxm::thumbnailFactor(std::max(full.width(), full.height()), c.size), c.factor);

        TempDir dir;
        writeFile(dir.file("m.qxm"), save(doc));
        const RunResult run =
            runThumbnail({"-s", std::to_string(c.size), dir.file("m.qxm"), dir.file("t.png")});
        ASSERT_EQ(run.status, 0) << run.err;
        const QImage image = readPng(dir.file("t.png"));
        ASSERT_EQ(image.size(), QSize(c.side, c.side));
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (!c.mapPixels.contains(x, y)) {
                    wrong += qAlpha(p) == 0 ? 0 : 1;
                    continue;
                }
                wrong += qAlpha(p) == 255 && inSquare(full, x - c.mapPixels.x(),
                                                      y - c.mapPixels.y(), c.factor, p)
                             ? 0
                             : 1;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(QxmThumbnail, ShowsEveryBlockOfALargeMap) {
    // At 256 pixels a 255 x 255 map is reduced 16 times: one pixel a block, from its
    // middle, so a block's icon decides its pixel.
    const qx::MapDocument doc = mapOfSize(255, 255);
    const QImage full = BlockRenderer::renderMap(doc, qx::Tool::Icons, false);
    const QImage image = qxm::mapThumbnail(doc, 256);
    ASSERT_EQ(image.size(), QSize(255, 255));
    for (const QPoint block : {QPoint(0, 0), QPoint(7, 200), QPoint(254, 254), QPoint(130, 3)})
        EXPECT_EQ(image.pixel(block), full.pixel(block * 16 + QPoint(8, 8)) | 0xFF000000u);
}

TEST(QxmThumbnail, ReadsFileUrls) {
    TempDir dir;
    writeFile(dir.file("my level.qxm"), save(mapOfSize(30, 30)));
    const std::string url = "file://" + dir.path().string() + "/my%20level.qxm";
    const RunResult run = runThumbnail({url, dir.file("t.png")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readPng(dir.file("t.png")).size(), QSize(240, 240));
}

TEST(QxmThumbnail, BrokenInputWritesNoPicture) {
    TempDir dir;
    writeFile(dir.file("not.qxm"), std::string("qxrk0001 not a map"));
    writeFile(dir.file("good.qxm"), save(mapOfSize(20, 20)));
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{dir.file("not.qxm"), dir.file("t.png")},
         "qxm: " + dir.file("not.qxm") + ": Not a Quarrix Map\n"},
        {{dir.file("missing.qxm"), dir.file("t.png")}, "qxm: Cannot open \""},
        {{"file://" + dir.file("missing.qxm"), dir.file("t.png")}, "qxm: Cannot open \""},
        {{"-s", "0", dir.file("good.qxm"), dir.file("t.png")},
         "qxm thumbnail: --size must be a whole number from 1 to 4096, not \"0\""},
        {{"-s", "4097", dir.file("good.qxm"), dir.file("t.png")},
         "qxm thumbnail: --size must be a whole number from 1 to 4096, not \"4097\""},
        {{dir.file("good.qxm")}, "qxm thumbnail: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const RunResult run = runThumbnail(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.substr(0, c.err.size()), c.err);
        EXPECT_FALSE(std::filesystem::exists(dir.file("t.png")));
    }
    // Only the two maps are left: no temporary file either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST(QxmThumbnail, TheProgramNeedsNoDisplay) {
    TempDir dir;
    writeFile(dir.file("m.qxm"), save(mapOfSize(64, 32)));
    // As a file manager's thumbnailer runs it: no display, no platform chosen.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(QXM_PROGRAM) + "' thumbnail -s 128 '" +
                                dir.file("m.qxm") + "' '" + dir.file("t.png") + "' 2>'" +
                                dir.file("err") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << readFile(dir.file("err"));
    EXPECT_EQ(readPng(dir.file("t.png")).size(), QSize(128, 128));
}

// A file manager's thumbnail service (Tumbler) creates the output file, holds it open and
// reads the picture back through that descriptor: the picture must land in that very file,
// written over whatever it held, and a file: URL naming this host is a local file.
TEST(QxmThumbnail, WritesIntoTheOutputFileItself) {
    TempDir dir;
    writeFile(dir.file("m.qxm"), save(mapOfSize(20, 20)));
    const std::string output = dir.file("tumbler-scratch.png");
    writeFile(output, std::string(5000, 'x')); // longer than the picture: cut to its size
    std::ifstream heldOpen(output, std::ios::binary);
    ASSERT_TRUE(heldOpen);
    struct stat before {};
    ASSERT_EQ(::stat(output.c_str(), &before), 0);

    const RunResult run =
        runThumbnail({"-s", "128", "file://localhost" + dir.file("m.qxm"), output});
    ASSERT_EQ(run.status, 0) << run.err;
    struct stat after {};
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    std::ostringstream read;
    read << heldOpen.rdbuf();
    const QImage image = QImage::fromData(QByteArray::fromStdString(read.str()), "PNG");
    EXPECT_EQ(image.size(), QSize(107, 107));
    EXPECT_EQ(read.str().size(), readFile(output).size());
    // Only the map and the picture: no temporary file beside them.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              2);
}
