// The twelve sprite kinds. Sprites are drawn opaque over the map, so each lies on the
// cave backdrop that it usually starts on.

#include "drawing.h"
#include "layer.h"
#include "materials.h"
#include "pixelmap.h"

namespace qx::art {

namespace {

Legend rampLegend(const Ramp& r) {
    return {{'W', r[5]}, {'h', r[4]}, {'l', r[3]},     {'m', r[2]},
            {'d', r[1]}, {'s', r[0]}, {'k', pal::Ink}, {'e', pal::White}};
}

const PixelMap BlobMap(R"(
................
................
................
................
................
......hhhh......
....hhWWhhhl....
...hWWhhhhlll...
..hhhhhhhhlllm..
..hhekhhhhekml..
.hhhkkhhhhkklmm.
.hlhhhhhhhhllmm.
.hllllkkkklllmm.
.lllmmmmmmmmmmd.
..lmmmdmmmmmdd..
...dd..ddd.dd...
)");

void blob(Canvas& c) {
    BlobMap.draw(c, rampLegend(pal::Green));
}

void platform(Canvas& c) {
    c.fillRect(0, 4, 16, 6, pal::Steel[3]);
    c.hline(0, 15, 4, pal::Steel[5]);
    c.hline(0, 15, 5, pal::Steel[4]);
    c.hline(0, 15, 7, pal::Steel[2]);
    for (int x = 0; x < 16; ++x) {
        c.set(x, 8, (x / 2) % 2 == 0 ? pal::Gold[3] : pal::Ink);
        c.set(x, 9, ((x + 1) / 2) % 2 == 0 ? pal::Gold[3] : pal::Ink);
    }
    c.hline(0, 15, 10, pal::Steel[1]);
    for (const int x : {2, 12}) {
        c.set(x, 6, pal::Steel[5]);
        c.set(x + 1, 6, pal::Steel[1]);
        // Hover jets under the platform.
        c.fillRect(x, 11, 2, 1, pal::Steel[2]);
        c.fillRect(x, 12, 2, 1, pal::Cyan[5]);
        c.fillRect(x, 13, 2, 1, pal::Cyan[3]);
        c.set(x, 14, pal::Cyan[2]);
    }
}

const PixelMap GroundMakerMap(R"(
................
.......kk.......
....hhhhhhhh....
...hWhhhhhhlm...
..hhhccccchllm..
..hhcCccccdllm..
..hlcccccdlllm..
..llllllllllmd..
..rrkkrrkkrrkd..
...mmmmmmmmmd...
.....ssssss.....
......sssS......
................
................
................
................
)");

void groundMaker(Canvas& c) {
    Legend legend = rampLegend(pal::Orange);
    legend.push_back({'c', pal::Cyan[3]});
    legend.push_back({'C', pal::Cyan[5]});
    legend.push_back({'r', pal::Gold[3]});
    legend.push_back({'S', pal::Steel[1]});
    for (auto& [ch, colour] : legend)
        if (ch == 's')
            colour = pal::Steel[3];
    GroundMakerMap.draw(c, legend);
    // The block of earth it is laying down.
    c.fillRect(4, 12, 8, 4, pal::Dirt[3]);
    c.hline(4, 11, 12, pal::Dirt[5]);
    c.set(4, 13, pal::Dirt[4]);
    c.set(9, 14, pal::Dirt[1]);
    c.set(6, 15, pal::Dirt[2]);
    c.set(11, 13, pal::Dirt[2]);
}

void energyPop(Canvas& c) {
    // Rays in the eight directions, then the glowing core.
    for (int t = 2; t < 8; ++t) {
        const QRgb ray = t < 5 ? pal::Gold[4] : pal::Gold[3];
        c.set(7, 7 - t, ray);
        c.set(8, 8 + t, ray);
        c.set(7 - t, 8, ray);
        c.set(8 + t, 7, ray);
    }
    for (int t = 3; t < 6; ++t) {
        c.set(7 - t, 7 - t, pal::Cyan[4]);
        c.set(8 + t, 8 + t, pal::Cyan[4]);
        c.set(8 + t, 7 - t, pal::Cyan[4]);
        c.set(7 - t, 8 + t, pal::Cyan[4]);
    }
    c.fillEllipse(4, 4, 8, 8, pal::Gold[3]);
    c.fillEllipse(5, 5, 6, 6, pal::Gold[4]);
    c.fillEllipse(5, 5, 4, 4, pal::Gold[5]);
    c.fillRect(6, 6, 2, 2, pal::White);
}

const PixelMap ExplosionMap(R"(
.g.....o.....g..
ggg..o.oo..o.gg.
.g..oorooroo....
...oorryyrroo...
..orryyyyyyrro..
.oorryyWWyyyrro.
..orryWWWWyyro..
.oorryyWWWyyrroo
..orryyyWyyyrro.
.oorryyyyyyrroo.
...orrryyyrrro..
..oorrrrrrrroo..
...oo.orrro.oo..
.gg.o..oo..o..g.
gggg.......o.ggg
.gg...........g.
)");

void explosion(Canvas& c) {
    ExplosionMap.draw(c, {{'o', pal::Red[3]},
                          {'r', pal::Orange[3]},
                          {'y', pal::Gold[4]},
                          {'W', pal::White},
                          {'g', pal::Stone[2]}});
}

void beamEmitter(Canvas& c, bool on) {
    c.fillRect(0, 4, 5, 8, pal::Steel[2]);
    c.hline(0, 4, 4, pal::Steel[4]);
    c.vline(0, 4, 11, pal::Steel[4]);
    c.hline(0, 4, 11, pal::Steel[0]);
    c.vline(4, 4, 11, pal::Steel[1]);
    c.set(2, 6, pal::Steel[5]);
    c.set(2, 9, pal::Steel[5]);
    c.fillRect(5, 6, 2, 4, pal::Steel[1]);
    c.fillRect(6, 7, 1, 2, on ? pal::Red[5] : pal::Red[1]);
    if (on) {
        for (int x = 7; x < 16; ++x) {
            c.set(x, 6, pal::Red[3]);
            c.set(x, 7, pal::White);
            c.set(x, 8, pal::Red[5]);
            c.set(x, 9, pal::Red[3]);
        }
        for (int x = 8; x < 16; x += 2) {
            c.set(x, 5, pal::Red[2]);
            c.set(x + 1, 10, pal::Red[2]);
        }
    } else {
        for (int x = 8; x < 16; x += 3)
            c.set(x, 7, pal::Red[1]);
    }
}

const PixelMap TimeBombMap(R"(
................
.....eeeeee.....
....eWWWWWWd....
...eWWWkWWWWd...
...eWWWkWWWWd...
...eWWWkkkWWd...
...eWWWWWWWWd...
....dWWWWWWd....
..rrrddddddrrr..
..RlrRlrRlrRlr..
..RlrRlrRlrRlr..
..kkkkkkkkkkkk..
..RlrRlrRlrRlr..
..RlrRlrRlrRlr..
..dsddsddsddsd..
................
)");

void timeBomb(Canvas& c) {
    TimeBombMap.draw(c, {{'e', pal::Steel[4]},
                         {'W', pal::Steel[5]},
                         {'d', pal::Steel[2]},
                         {'k', pal::Ink},
                         {'r', pal::Red[4]},
                         {'R', pal::Red[3]},
                         {'l', pal::Red[2]},
                         {'s', pal::Red[1]}});
    c.set(5, 0, pal::Gold[4]);
    c.set(10, 0, pal::Gold[4]);
}

void eyeball(Canvas& c) {
    c.fillEllipse(2, 2, 12, 12, pal::Stone[4]);
    c.fillEllipse(2, 2, 11, 11, pal::Stone[5]);
    c.fillEllipse(3, 3, 8, 8, pal::White);
    // Veins from the rim.
    c.line(2, 9, 4, 8, pal::Red[3]);
    c.line(12, 12, 10, 10, pal::Red[3]);
    c.line(9, 2, 9, 4, pal::Red[3]);
    c.set(12, 5, pal::Red[3]);
    c.fillEllipse(5, 5, 6, 6, pal::Blue[3]);
    c.fillEllipse(5, 5, 5, 5, pal::Blue[4]);
    c.fillRect(7, 7, 2, 2, pal::Ink);
    c.set(6, 6, pal::White);
}

void plasma(Canvas& c) {
    // Tendrils reach out from the ball, then the ball glows over them.
    const int tendrils[][4] = {
        {7, 7, 1, 1}, {8, 7, 14, 2}, {8, 8, 14, 13}, {7, 8, 1, 14}, {7, 7, 7, 0}};
    for (const auto& t : tendrils) {
        c.line(t[0], t[1], (t[0] + t[2]) / 2 + 1, (t[1] + t[3]) / 2, pal::Purple[4]);
        c.line((t[0] + t[2]) / 2 + 1, (t[1] + t[3]) / 2, t[2], t[3], pal::Purple[3]);
    }
    c.fillEllipse(3, 3, 10, 10, pal::Purple[2]);
    c.fillEllipse(4, 4, 8, 8, pal::Purple[3]);
    c.fillEllipse(5, 5, 5, 5, pal::Purple[4]);
    c.fillEllipse(6, 6, 3, 3, pal::Purple[5]);
    c.set(7, 7, pal::White);
    c.set(4, 6, pal::Purple[5]);
    c.set(11, 10, pal::Cyan[4]);
    c.set(14, 2, pal::Cyan[5]);
    c.set(1, 14, pal::Cyan[5]);
}

const PixelMap DeamonMap(R"(
................
...e.....e......
...ee...ee......
....hhhhh.......
...hhlllllm...oo
..hWyylyylmd....
..hlkydkydmd.ooo
..hllllllllmd...
..lekekekelmd.oo
...lkkkkkkmd....
....lkekemd..ooo
.....lmmmd......
......ss........
................
................
................
)");

void speedDeamon(Canvas& c, bool facingRight) {
    Legend legend = rampLegend(pal::Red);
    for (auto& [ch, colour] : legend)
        if (ch == 'e')
            colour = pal::Sand[5];
    legend.push_back({'y', pal::Gold[4]});
    legend.push_back({'o', pal::Orange[3]});
    DeamonMap.draw(c, legend, {.x = 0, .y = 1, .mirrored = facingRight});
}

} // namespace

Canvas drawSprite(int kind) {
    if (kind < 1 || kind > 12)
        return drawUnknownSprite();
    Canvas c = caveBackdrop();
    Canvas layer = clearLayer();
    switch (kind) {
    case 1:
        blob(layer);
        break;
    case 2:
        platform(layer);
        break;
    case 3:
        groundMaker(layer);
        break;
    case 4:
        energyPop(layer);
        break;
    case 5:
        explosion(layer);
        break;
    case 6:
        beamEmitter(layer, true);
        break;
    case 7:
        beamEmitter(layer, false);
        break;
    case 8:
        timeBomb(layer);
        break;
    case 9:
        eyeball(layer);
        break;
    case 10:
        plasma(layer);
        break;
    case 11:
        speedDeamon(layer, false);
        break;
    case 12:
        speedDeamon(layer, true);
        break;
    }
    overlay(c, layer, 0, 0, pal::Ink);
    return c;
}

} // namespace qx::art
