// Pick-ups and other loose things. Each is drawn on a clear layer, by hand-written
// pixel map or by a few integer strokes, and then laid over the picture below with a
// dark outline, so that it stands out from whatever wall it lies on.

#include "drawing.h"
#include "layer.h"
#include "pixelmap.h"

#include <stdexcept>

namespace qx::art {

namespace {

Legend rampLegend(const Ramp& r) {
    return {{'W', r[5]}, {'h', r[4]}, {'l', r[3]}, {'m', r[2]}, {'d', r[1]}, {'s', r[0]}};
}

// ---------------------------------------------------------------- keys

const PixelMap KeyMap(R"(
................
................
................
................
..mhhhm.........
.hWWhhhm........
.hW...ld........
.hW...ldhhhhhhh.
.hl...ldlllllld.
.llmmmld.dd.dd..
..ldddd..dd.dd..
..........d.....
................
................
................
................
)");

void key(Canvas& c, const Ramp& r) {
    KeyMap.draw(c, rampLegend(r));
}

// ---------------------------------------------------------------- gold

void coin(Canvas& c, int x, int y) {
    c.hline(x, x + 6, y, pal::Gold[3]);
    c.set(x + 1, y, pal::Gold[5]);
    c.set(x + 6, y, pal::Gold[2]);
    c.hline(x, x + 6, y + 1, pal::Gold[1]);
}

void coinStack(Canvas& c, int x, int top, int count) {
    c.hline(x + 1, x + 5, top, pal::Gold[4]);
    c.hline(x, x + 6, top + 1, pal::Gold[5]);
    c.set(x + 3, top + 1, pal::Gold[3]);
    for (int i = 0; i < count; ++i)
        coin(c, x, top + 2 + 2 * i);
}

void goldCoins(Canvas& c) {
    coinStack(c, 1, 4, 5);
    coinStack(c, 8, 8, 3);
    c.set(13, 3, pal::White);
    c.set(12, 3, pal::Gold[5]);
    c.set(14, 3, pal::Gold[5]);
    c.set(13, 2, pal::Gold[5]);
    c.set(13, 4, pal::Gold[5]);
}

const PixelMap GoldBarMap(R"(
................
................
................
................
................
................
.....hhhhhh.....
....hWWhhhhh....
...llllllllll...
...lWllllllldm..
..llllllllllmm..
..llllllllllmmd.
..mmmmmmmmmmmdd.
................
................
................
)");

void goldBar(Canvas& c) {
    // A second bar behind the first, then the front bar and a glint.
    GoldBarMap.draw(c, rampLegend(pal::Gold), {.x = 2, .y = -4});
    GoldBarMap.draw(c, rampLegend(pal::Gold), {.x = -1, .y = 1});
    c.set(13, 2, pal::White);
    c.set(13, 1, pal::Gold[5]);
    c.set(12, 2, pal::Gold[5]);
    c.set(14, 2, pal::Gold[5]);
}

// ---------------------------------------------------------------- gear and tools

const PixelMap FuelMap(R"(
................
................
..........mm....
....hhhh.mlm....
....h..lmld.....
...hWhhhhhhhm...
...hlllllllld...
...hlmllllmld...
...hllmllmlld...
...hlllmmllld...
...hllmllmlld...
...hlmllllmld...
...hlllllllld...
...mddddddddd...
................
................
)");

void fuel(Canvas& c) {
    FuelMap.draw(c, rampLegend(pal::Red));
    // A yellow band round the can says "fuel" at a glance.
    for (int x = 4; x <= 11; ++x)
        if (c.at(x, 9) != 0)
            c.set(x, 9, x == 4 ? pal::Gold[4] : pal::Gold[3]);
}

void bomb(Canvas& c) {
    c.fillEllipse(2, 4, 12, 12, pal::Charcoal[2]);
    c.fillEllipse(3, 5, 9, 9, pal::Charcoal[3]);
    c.fillEllipse(4, 6, 4, 4, pal::Charcoal[4]);
    c.set(5, 7, pal::Charcoal[5]);
    c.set(5, 6, pal::Charcoal[5]);
    c.fillRect(7, 3, 3, 2, pal::Steel[3]);
    c.hline(7, 9, 3, pal::Steel[4]);
    c.set(9, 4, pal::Steel[1]);
    c.set(9, 2, pal::Wood[3]);
    c.set(10, 1, pal::Wood[4]);
    c.set(11, 1, pal::Gold[4]);
    c.set(12, 0, pal::White);
    c.set(11, 0, pal::Orange[3]);
    c.set(12, 1, pal::Orange[3]);
    c.set(13, 0, pal::Gold[4]);
}

void energyCell(Canvas& c) {
    c.fillRect(7, 1, 2, 1, pal::Steel[4]);
    c.fillRect(4, 2, 8, 2, pal::Steel[3]);
    c.hline(4, 11, 2, pal::Steel[4]);
    const int tone[8] = {3, 4, 5, 4, 3, 3, 2, 1};
    for (int x = 0; x < 8; ++x)
        for (int y = 4; y < 14; ++y)
            c.set(4 + x, y, pal::Cyan[tone[x]]);
    c.fillRect(4, 14, 8, 1, pal::Steel[1]);
    c.hline(4, 11, 13, pal::Steel[2]);
    // The bolt.
    const int bolt[][2] = {{8, 5}, {7, 6}, {7, 7},  {6, 8}, {7, 8},
                           {8, 8}, {8, 9}, {7, 10}, {7, 11}};
    for (const auto& p : bolt)
        c.set(p[0], p[1], pal::White);
    c.set(9, 8, pal::White);
    c.set(6, 12, pal::Cyan[2]);
}

const PixelMap MagnetMap(R"(
................
................
.....mmmmmm.....
...mhhhhhhhhm...
..mhWhhhhhhhmd..
..mhhmd..dmhmd..
..mhld....dhmd..
..mhld....dhmd..
..mhld....dhmd..
..mhld....dhmd..
..aWaa....aWaa..
..aaab....aaab..
..bbbb....bbbb..
................
................
................
)");

void magnet(Canvas& c) {
    Legend legend = rampLegend(pal::Red);
    legend.push_back({'a', pal::Steel[4]});
    legend.push_back({'b', pal::Steel[2]});
    MagnetMap.draw(c, legend);
}

const PixelMap SwordMap(R"(
.............hW
............hWl
...........hWl.
..........hWl..
.........hWl...
........hWl....
.......hWl.....
......hWl......
..g..hWl.......
..ggmWl........
...gGg.........
...bGgg........
..bb..g........
.oo............
.o.............
)");

// A straight sword, blade up to the right; `mirrored` turns it to point up-left.
void sword(Canvas& c, bool mirrored, const Ramp& hilt) {
    SwordMap.draw(c,
                  {{'W', pal::Steel[5]},
                   {'h', pal::Steel[4]},
                   {'l', pal::Steel[2]},
                   {'m', pal::Steel[3]},
                   {'g', hilt[3]},
                   {'G', hilt[5]},
                   {'b', pal::Wood[2]},
                   {'o', hilt[4]}},
                  {.x = 0, .y = 1, .mirrored = mirrored});
}

void wrench(Canvas& c) {
    for (int t = 0; t < 8; ++t) {
        c.set(4 + t, 11 - t, pal::Steel[4]);
        c.set(5 + t, 11 - t, pal::Steel[2]);
        c.set(4 + t, 12 - t, pal::Steel[3]);
    }
    // Open jaw at the top right.
    c.fillEllipse(9, 1, 6, 6, pal::Steel[3]);
    c.set(10, 2, pal::Steel[5]);
    c.set(10, 3, pal::Steel[4]);
    c.set(11, 2, pal::Steel[4]);
    for (int t = 0; t < 3; ++t) {
        c.set(12 + t, 3 - t, 0);
        c.set(13 + t, 3 - t, 0);
        c.set(12 + t, 2 - t, 0);
    }
    c.set(12, 4, pal::Steel[1]);
    // Ring at the other end.
    c.fillEllipse(1, 10, 5, 5, pal::Steel[3]);
    c.set(2, 11, pal::Steel[5]);
    c.set(3, 12, 0);
    c.set(4, 13, pal::Steel[1]);
}

void pickAxe(Canvas& c) {
    for (int t = 0; t < 10; ++t) {
        c.set(2 + t, 14 - t, pal::Wood[4]);
        c.set(3 + t, 14 - t, pal::Wood[2]);
    }
    const int head[][3] = {{4, 2, 4},  {5, 2, 5},  {6, 2, 5},   {7, 2, 5},  {8, 3, 4},  {9, 3, 4},
                           {10, 4, 3}, {11, 4, 3}, {11, 5, 3},  {12, 5, 3}, {12, 6, 2}, {13, 7, 2},
                           {13, 8, 2}, {14, 9, 1}, {14, 10, 1}, {3, 1, 4},  {5, 3, 3},  {6, 3, 3},
                           {7, 3, 2},  {9, 4, 2},  {10, 5, 1},  {11, 6, 1}, {12, 7, 1}};
    for (const auto& p : head)
        c.set(p[0], p[1], pal::Steel[p[2]]);
    c.set(10, 3, pal::Steel[5]);
}

const PixelMap GunMap(R"(
................
................
................
................
...hhhhhhhhh....
..hWWWhhhhhhlaa.
..hllllllllllab.
..hlmmccclmmd...
..hlmmmmmmmd....
..hlmd.m.d......
..hlmd.dd.......
..hlmd..........
..hlmd..........
..mmdd..........
................
................
)");

void gun(Canvas& c) {
    Legend legend = rampLegend(pal::Steel);
    legend.push_back({'c', pal::Cyan[4]});
    legend.push_back({'a', pal::Cyan[5]});
    legend.push_back({'b', pal::Cyan[3]});
    GunMap.draw(c, legend);
}

const PixelMap JetPackMap(R"(
................
....hh....hh....
...hWlm..hWlm...
...hllm..hllm...
...hlmmbbhlmm...
...rrrrbbrrrr...
...hlmmbbhlmm...
...hlmmbbhlmm...
...rrrrbbrrrr...
...hlmm..hlmm...
...mmdd..mmdd...
....dd....dd....
....fo....fo....
....yf....yf....
.....f.....f....
................
)");

void jetPack(Canvas& c) {
    Legend legend = rampLegend(pal::Steel);
    legend.push_back({'r', pal::Red[3]});
    legend.push_back({'b', pal::Wood[2]});
    legend.push_back({'f', pal::Orange[3]});
    legend.push_back({'o', pal::Gold[4]});
    legend.push_back({'y', pal::Gold[5]});
    JetPackMap.draw(c, legend);
}

// ---------------------------------------------------------------- extras

const PixelMap GemMap(R"(
................
................
................
.....hhWhhl.....
....hWhhhlll....
...hhhhhlllmm...
...lllllmmmmd...
....lllmmmmd....
.....llmmmd.....
......lmmd......
.......md.......
................
................
................
................
................
)");

void gem(Canvas& c) {
    GemMap.draw(c, rampLegend(pal::Red), {.x = 0, .y = 2});
}

const PixelMap HeartMap(R"(
................
................
................
...llll..llll...
..lhWhllllllmd..
..lhhlllllllmd..
..lllllllllmmd..
...llllllllmd...
....llllllmd....
.....lllmmd.....
......lmmd......
.......md.......
................
................
................
................
)");

void heart(Canvas& c) {
    HeartMap.draw(c, rampLegend(pal::Red), {.x = 0, .y = 1});
}

const PixelMap RobotHeadMap(R"(
................
.......r........
.......s........
....hhhhhhhh....
...hWhhhhhhhm...
..bhkkkkkkkkmb..
..bhkcCkkcCkmb..
..bhkkkkkkkkmb..
...hllllllllm...
...hlkmkmkmlm...
...mmmmmmmmmd...
....dddddddd....
................
................
................
................
)");

void extraRobot(Canvas& c) {
    Legend legend = rampLegend(pal::Steel);
    legend.push_back({'k', pal::Ink});
    legend.push_back({'c', pal::Cyan[4]});
    legend.push_back({'C', pal::Cyan[5]});
    legend.push_back({'r', pal::Red[4]});
    legend.push_back({'b', pal::Red[2]});
    RobotHeadMap.draw(c, legend, {.x = 0, .y = 1});
    // A green plus: one more robot.
    c.fillRect(12, 1, 3, 1, pal::Green[4]);
    c.fillRect(13, 0, 1, 3, pal::Green[4]);
}

void bone(Canvas& c) {
    const Ramp& r = pal::Sand;
    for (int t = 0; t < 7; ++t) {
        c.set(5 + t, 7 + t / 2, r[5]);
        c.set(5 + t, 8 + t / 2, r[3]);
    }
    for (const auto& [x, y] :
         std::initializer_list<std::pair<int, int>>{{3, 6}, {4, 5}, {12, 10}, {13, 11}}) {
        c.fillRect(x, y, 2, 2, r[4]);
        c.set(x, y, r[5]);
    }
    c.set(3, 8, r[3]);
    c.set(4, 8, r[3]);
    c.set(12, 12, r[2]);
    c.set(13, 13, r[2]);
}

const PixelMap CrystalMap(R"(
................
................
................
.......W........
......hlm.......
......hlm.......
..h...hlmd..h...
.hlm..hlmd.hlm..
.hlmd.hlmd.hlmd.
..lmd.hlmd.hlmd.
..lmdhhlmdhhlmd.
...mdhllmmdlmd..
...mmdllmmdmd...
....mmdddmmd....
................
................
)");

void crystal(Canvas& c, const Ramp& r) {
    CrystalMap.draw(c, rampLegend(r));
}

} // namespace

void drawPickup(Canvas& canvas, Pickup which, int x, int y) {
    Canvas layer = clearLayer();
    switch (which) {
    case Pickup::KeyRed:
        key(layer, pal::Red);
        break;
    case Pickup::KeyGreen:
        key(layer, pal::Green);
        break;
    case Pickup::KeyBlue:
        key(layer, pal::Blue);
        break;
    case Pickup::KeyBlack:
        key(layer, pal::Charcoal);
        break;
    case Pickup::GoldCoins:
        goldCoins(layer);
        break;
    case Pickup::GoldBar:
        goldBar(layer);
        break;
    case Pickup::Fuel:
        fuel(layer);
        break;
    case Pickup::Bomb:
        bomb(layer);
        break;
    case Pickup::EnergyCell:
        energyCell(layer);
        break;
    case Pickup::Magnet:
        magnet(layer);
        break;
    case Pickup::Sword:
        sword(layer, false, pal::Gold);
        break;
    case Pickup::Swords:
        sword(layer, false, pal::Gold);
        sword(layer, true, pal::Blue);
        break;
    case Pickup::Wrench:
        wrench(layer);
        break;
    case Pickup::PickAxe:
        pickAxe(layer);
        break;
    case Pickup::Gun:
        gun(layer);
        break;
    case Pickup::JetPack:
        jetPack(layer);
        break;
    case Pickup::Gem:
        gem(layer);
        break;
    case Pickup::Heart:
        heart(layer);
        break;
    case Pickup::ExtraRobot:
        extraRobot(layer);
        break;
    case Pickup::Bone:
        bone(layer);
        break;
    case Pickup::CrystalPurple:
        crystal(layer, pal::Purple);
        break;
    case Pickup::CrystalCyan:
        crystal(layer, pal::Cyan);
        break;
    case Pickup::CrystalGreen:
        crystal(layer, pal::Green);
        break;
    }
    overlay(canvas, layer, x, y, pal::Ink);
}

} // namespace qx::art
