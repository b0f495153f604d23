// The program icon: the game's robot head. The 16-pixel icon is drawn by hand; the
// larger ones are drawn from one design with smooth edges, each at its own size with
// its lines put on whole pixels, so that none is a scaled copy of another.

#include "drawing.h"
#include "layer.h"
#include "pixelmap.h"
#include "smoothpainter.h"

#include <algorithm>
#include <cstdint>

namespace qx::art {

namespace {

const PixelMap Head16(R"(
......kkkk......
......kRrk......
......kRRk......
.......ss.......
..kkkkkkkkkkkk..
.kWhhhhhhhhhhlk.
.khllllllllllmk.
kkhkkkkkkkkkkmkk
kbhkCckkkkCckmbk
kbhkcckkkkcckmbk
kkhkkkkkkkkkkmkk
.khllllllllllmk.
.khlkdkdkdkdlmk.
.klmmmmmmmmmmdk.
..kkkkkkkkkkkk..
................
)");

Canvas head16() {
    Canvas c = clearLayer();
    Head16.draw(c, {{'k', pal::Ink},
                    {'W', pal::Steel[5]},
                    {'h', pal::Steel[4]},
                    {'l', pal::Steel[3]},
                    {'m', pal::Steel[2]},
                    {'d', pal::Steel[1]},
                    {'s', pal::Steel[3]},
                    {'R', pal::Red[3]},
                    {'r', pal::Red[5]},
                    {'b', pal::Red[2]},
                    {'c', pal::Cyan[3]},
                    {'C', pal::Cyan[5]}});
    return c;
}

Canvas smoothHead(int size) {
    SmoothPainter p(size);
    const auto box = [&](int x0, int y0, int x1, int y1) {
        return Box{p.px(x0), p.px(y0), p.px(x1), p.px(y1)};
    };
    const auto grow = [](Box b, std::int64_t d) {
        return Box{b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d};
    };
    const std::int64_t ink = std::max<std::int64_t>(16, p.px(8));

    const Box head = box(40, 64, 216, 224);
    const Box earLeft = box(18, 112, 44, 176), earRight = box(212, 112, 238, 176);
    const Box stem = box(120, 34, 136, 66);
    const Box ball = box(104, 10, 152, 54);

    // Outlines first, then the parts over them.
    for (const Box& b : {earLeft, earRight, stem})
        p.roundRect(grow(b, ink), p.len(8) + ink, pal::Ink);
    p.ellipse(grow(ball, ink), pal::Ink);
    p.roundRect(grow(head, ink), p.px(40) + ink, pal::Ink);

    for (const Box& b : {earLeft, earRight}) {
        p.roundRect(b, p.len(8), pal::Red[1]);
        p.roundRect({b.x0, b.y0, b.x1 - p.px(8), b.y1 - p.px(8)}, p.len(6), pal::Red[3]);
        p.roundRect({b.x0 + p.px(4), b.y0 + p.px(6), b.x0 + p.px(12), b.y1 - p.px(20)}, p.len(3),
                    pal::Red[4]);
    }
    p.roundRect(stem, p.len(4), pal::Steel[2]);
    p.roundRect({stem.x0, stem.y0, stem.x0 + p.len(6), stem.y1}, p.len(2), pal::Steel[4]);
    p.ellipse(ball, pal::Red[2]);
    p.ellipse(box(106, 12, 146, 48), pal::Red[3]);
    p.ellipse(box(114, 18, 132, 34), pal::Red[5]);

    // The head: dark edge, lit face, a bright rim at the top left.
    p.roundRect(head, p.px(40), pal::Steel[1]);
    p.roundRect({head.x0, head.y0, head.x1 - p.px(10), head.y1 - p.px(12)}, p.px(36),
                pal::Steel[3]);
    p.roundRect({head.x0 + p.px(10), head.y0 + p.px(8), head.x1 - p.px(28), head.y0 + p.px(24)},
                p.len(8), pal::Steel[4]);
    p.roundRect({head.x0 + p.px(12), head.y0 + p.px(12), head.x0 + p.px(60), head.y0 + p.px(20)},
                p.len(4), pal::Steel[5]);

    // The visor with its two eyes.
    const Box visor = box(60, 100, 196, 160);
    p.roundRect(grow(visor, ink / 2), p.px(24), pal::Ink);
    p.roundRect(visor, p.px(20), rgb(0x0a, 0x14, 0x24));
    p.roundRect({visor.x0 + p.px(6), visor.y0 + p.px(4), visor.x1 - p.px(6), visor.y0 + p.px(12)},
                p.len(4), rgb(0x1a, 0x2a, 0x40));
    for (const int ex : {78, 140}) {
        p.ellipse(box(ex - 4, 108, ex + 42, 152), pal::Cyan[1]);
        p.ellipse(box(ex, 112, ex + 38, 148), pal::Cyan[3]);
        p.ellipse(box(ex + 6, 116, ex + 30, 140), pal::Cyan[4]);
        p.ellipse(box(ex + 8, 118, ex + 18, 128), pal::Cyan[5]);
    }

    // The mouth grille.
    const Box mouth = box(82, 178, 174, 204);
    p.roundRect(mouth, p.len(8), pal::Steel[1]);
    const int slotCount = size >= 48 ? 5 : 3;
    for (int i = 0; i < slotCount; ++i) {
        const int x = 92 + i * (72 / slotCount) + (size >= 48 ? 2 : 6);
        p.roundRect(box(x, 184, x + (size >= 48 ? 8 : 10), 198), p.len(2), pal::Ink);
    }
    // Bolts in the corners of the face.
    if (size >= 48)
        for (const int bx : {58, 186})
            for (const int by : {80, 194}) {
                p.ellipse(box(bx, by, bx + 14, by + 14), pal::Steel[1]);
                p.ellipse(box(bx, by, bx + 10, by + 10), pal::Steel[5]);
            }
    return p.result();
}

} // namespace

Canvas drawAppIcon(int size) {
    if (size <= 16)
        return head16();
    return smoothHead(size);
}

} // namespace qx::art
