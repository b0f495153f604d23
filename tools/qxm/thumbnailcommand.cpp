#include "thumbnailcommand.h"

#include "pngencoding.h"
#include "qxmcommands.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <ostream>
#include <unistd.h>

namespace qxm {

namespace {

constexpr std::string_view ThumbnailHelp =
    R"(Usage: qxm thumbnail [-s SIZE] INPUT OUTPUT.png

Writes a small PNG picture of the whole map of the map file INPUT (a path or
a file:// URL) in the icon layer, for file managers. The map is reduced by a
whole factor, never smoothed, so that its longer side fits SIZE pixels, and
lies in the middle of a square picture, clear where its shape leaves room.
A file that cannot be read gives exit status 2 and no OUTPUT.png. OUTPUT.png
is written over in place, not replaced, for file managers that hold it open.

  -s, --size SIZE   the largest side in pixels, 1 to 4096 (default 256)
)";

constexpr int DefaultSize = 256;
constexpr int MaxSize = 4096;
constexpr int Block = BlockRenderer::BlockSize;

// A path, or the path of a file:// URL as file managers pass it; only the file scheme
// is a URL here, so that "a:b.qxm" stays a file name.
std::string inputPath(const std::string& input) {
    QUrl url(QString::fromStdString(input));
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return input;
    // "localhost" names this machine as an empty host does (RFC 8089).
    if (url.host() == QLatin1String("localhost"))
        url.setHost(QString());
    return QFile::encodeName(url.toLocalFile()).toStdString();
}

qx::Failure writeFailure(const std::string& path, int error) {
    return qx::Failure{"Cannot write \"" + path + "\": " + std::strerror(error)};
}

// The output is the file manager's scratch file, which it has made and reads back through
// the descriptor it holds (Tumbler does): the picture goes into that file itself. The
// atomic replacement of `qxm render` would leave that descriptor on the empty file.
qx::Expected<qx::Saved> writeInPlace(const std::string& path, const QByteArray& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return writeFailure(path, errno);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return writeFailure(path, error);
        }
        done += n;
    }
    if (::close(fd) != 0)
        return writeFailure(path, errno);
    return qx::Saved{};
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
    const auto saved = writeInPlace(line.operands()[1], *png);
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
