#include "rendercommand.h"

#include "base/atomicfile.h"
#include "pngencoding.h"
#include "qxmcommands.h"
#include "render/blockrenderer.h"
#include "render/scaledrender.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <optional>
#include <ostream>

namespace qxm {

namespace {

constexpr std::string_view RenderHelp =
    R"(Usage: qxm render FILE -o OUT.png [--layer LAYER] [--no-highlight] [--scale N]

Draws the whole map of the map file FILE as the editor's map view draws it,
16 pixels a block, and writes it as a PNG picture.

  -o, --output OUT.png   the picture to write (required)
  --layer LAYER          icons (the default), shapes, functions, or sprites
                         (the icons with the sprite templates and their paths)
  --no-highlight         leave out the red outline of foreground blocks
  --scale N              enlarge N times, 1 to 8, without smoothing; the
                         picture may be at most 16384 pixels on a side
)";

constexpr int MaxScale = 8;
constexpr int MaxSide = 16384;

std::optional<qx::Tool> layerOf(const std::string& name) {
    constexpr std::array<std::string_view, 4> Layers = {"icons", "shapes", "functions", "sprites"};
    for (std::size_t i = 0; i < Layers.size(); ++i)
        if (name == Layers[i])
            return static_cast<qx::Tool>(i);
    return std::nullopt;
}

struct RenderRequest {
    std::string output;
    qx::Tool layer = qx::Tool::Icons;
    bool highlight = true;
    int scale = 1;
};

qx::Expected<RenderRequest> requestOf(const CommandLine& line) {
    RenderRequest request;
    const auto output = line.value("-o");
    if (!output || output->empty() || *output == "-")
        return qx::Failure{"-o OUT.png is required"};
    request.output = *output;
    if (const auto layer = line.value("--layer")) {
        const auto mode = layerOf(*layer);
        if (!mode)
            return qx::Failure{"--layer must be icons, shapes, functions or sprites, not \"" +
                               *layer + "\""};
        request.layer = *mode;
    }
    request.highlight = !line.has("--no-highlight");
    if (const auto scale = line.value("--scale")) {
        const auto n = wholeNumberIn(*scale, 1, MaxScale);
        if (!n)
            return qx::Failure{"--scale must be a whole number from 1 to 8, not \"" + *scale +
                               "\""};
        request.scale = *n;
    }
    return request;
}

// The rows from picture row `top` on, whole block rows of about BandBytes in 32-bit pixels:
// the largest picture would take 1 GiB whole.
QImage band(const qx::MapDocument& doc, const RenderRequest& request, int top) {
    constexpr qsizetype BandBytes = qsizetype{16} << 20;
    const int blockRowPixels = BlockRenderer::BlockSize * request.scale;
    const qsizetype blockRowBytes =
        qsizetype{doc.MapWidth} * blockRowPixels * blockRowPixels * qsizetype{sizeof(QRgb)};
    const int firstRow = top / blockRowPixels;
    const int rows = static_cast<int>(std::clamp<qsizetype>(
        BandBytes / std::max<qsizetype>(blockRowBytes, 1), 1, doc.MapHeight - firstRow));
    return ScaledRender::renderMap(doc, QRect(0, firstRow, doc.MapWidth, rows), request.layer,
                                   request.highlight, request.scale);
}

int runRender(const CommandLine& line, Console& console) {
    const auto request = requestOf(line);
    if (!request) {
        console.err << "qxm render: " << request.error() << "\nTry \"qxm render --help\".\n";
        return exitcode::Failure;
    }
    auto map = loadMap(line.operands()[0], console.err);
    if (!map)
        return fail(console, map.error());
    const int side =
        std::max(map->doc.MapWidth, map->doc.MapHeight) * BlockRenderer::BlockSize * request->scale;
    if (side > MaxSide)
        return fail(console, "--scale " + std::to_string(request->scale) + " would make the " +
                                 "picture " + std::to_string(side) + " pixels on a side; " +
                                 "the largest is " + std::to_string(MaxSide));

    const auto png = encodePngInBands(QSize(map->doc.MapWidth, map->doc.MapHeight) *
                                          BlockRenderer::BlockSize * request->scale,
                                      [&](int top) { return band(map->doc, *request, top); });
    if (!png)
        return fail(console, png.error());
    const auto saved = qx::saveFileAtomically(
        request->output, {reinterpret_cast<const std::uint8_t*>(png->constData()),
                          static_cast<std::size_t>(png->size())});
    if (!saved)
        return fail(console, saved.error());
    return exitcode::Ok;
}

} // namespace

Subcommand renderSubcommand() {
    return {"render",
            "draw a map file as a PNG picture",
            RenderHelp,
            {{"-o", "--output", true},
             {"--layer", "", true},
             {"--no-highlight", "", false},
             {"--scale", "", true}},
            1,
            runRender};
}

} // namespace qxm
