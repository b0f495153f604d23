#include "thumbnailcommand.h"

#include "document/atomicfile.h"
#include "pngencoding.h"
#include "qxmcommands.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <ostream>

namespace qxm {

namespace {

constexpr std::string_view ThumbnailHelp =
    R"(Usage: qxm thumbnail [-s SIZE] INPUT OUTPUT.png

Writes a small PNG picture of the whole map of the map file INPUT (a path or
a file:// URL) in the icon layer, for file managers. The map is reduced by a
whole factor, never smoothed, so that its longer side fits SIZE pixels, and
lies in the middle of a square picture, clear where its shape leaves room.
A file that cannot be read gives exit status 2 and no OUTPUT.png.

  -s, --size SIZE   the largest side in pixels, 1 to 4096 (default 256)
)";

constexpr int DefaultSize = 256;
constexpr int MaxSize = 4096;
constexpr int Block = BlockRenderer::BlockSize;

// A path, or the path of a file:// URL as file managers pass it; only the file scheme
// is a URL here, so that "a:b.qxm" stays a file name.
std::string inputPath(const std::string& input) {
    const QUrl url(QString::fromStdString(input));
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return input;
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

int runThumbnail(const CommandLine& line, Console& console) {
    int size = DefaultSize;
    if (const auto text = line.value("-s")) {
        const auto n = wholeNumberIn(*text, 1, MaxSize);
        if (!n) {
            console.err << "qxm thumbnail: --size must be a whole number from 1 to 4096, not \""
                        << *text << "\"\nTry \"qxm thumbnail --help\".\n";
            return exitcode::Failure;
        }
        size = *n;
    }
    auto map = loadMap(inputPath(line.operands()[0]), console.err);
    if (!map)
        return fail(console, map.error());
    const auto png = encodePngAsIs(mapThumbnail(map->doc, size));
    if (!png)
        return fail(console, png.error());
    const auto saved = qx::saveFileAtomically(
        line.operands()[1], {reinterpret_cast<const std::uint8_t*>(png->constData()),
                             static_cast<std::size_t>(png->size())});
    if (!saved)
        return fail(console, saved.error());
    return exitcode::Ok;
}

} // namespace

int thumbnailFactor(int side, int size) {
    return std::max(1, (side + size - 1) / size);
}

QImage mapThumbnail(const qx::MapDocument& doc, int size) {
    const int width = doc.MapWidth * Block, height = doc.MapHeight * Block;
    const int factor = thumbnailFactor(std::max(width, height), size);
    const int outWidth = (width + factor - 1) / factor, outHeight = (height + factor - 1) / factor;
    const int side = std::max(outWidth, outHeight);
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const int left = (side - outWidth) / 2, top = (side - outHeight) / 2;
    ScaledRender::paintReduced(image, {left, top}, doc, QRect(0, 0, outWidth, outHeight),
                               qx::Tool::Icons, factor);
    return image;
}

Subcommand thumbnailSubcommand() {
    return {"thumbnail",
            "draw a small picture of a map for file managers",
            ThumbnailHelp,
            {{"-s", "--size", true}},
            2,
            runThumbnail};
}

} // namespace qxm
