// Markers for numbers that have no picture: icons 160..255, sprite kinds outside 1..12
// and function codes without a palette entry. All three are magenta, a colour that no
// other picture uses, so that a designer spots such blocks at once.

#include "drawing.h"
#include "pixelmap.h"

namespace qx::art {

namespace {

const PixelMap QuestionMark(R"(
.####.
##..##
....##
...##.
..##..
..##..
......
..##..
)");

} // namespace

Canvas drawUnknownIcon() {
    // A magenta and black checker with a white question mark.
    Canvas c(16, 16, pal::Black);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((x / 4 + y / 4) % 2 == 0)
                c.set(x, y, pal::Magenta);
    QuestionMark.draw(c, {{'#', pal::White}},
                      {.x = 5, .y = 4, .outline = Outline::Square, .outlineColour = pal::Black});
    return c;
}

Canvas drawUnknownSprite() {
    // A magenta ghost with a question mark on black: something is here, but what?
    Canvas c(16, 16, pal::Black);
    const PixelMap ghost(R"(
.....######.....
....########....
...##########...
..############..
..############..
..############..
..############..
..############..
..############..
..############..
..############..
..############..
..############..
..##.###.###.#..
..#...#...#...#.
)");
    ghost.draw(c, {{'#', pal::Magenta}}, {.x = 0, .y = 1});
    QuestionMark.draw(c, {{'#', pal::Black}}, {.x = 5, .y = 4});
    return c;
}

Canvas drawUnknownFunction() {
    // The function sheet's marker: a magenta box with a black frame and question mark.
    Canvas c(16, 16, pal::Magenta);
    c.frame(0, 0, 16, 16, pal::Black);
    for (int i = 1; i < 15; i += 2) {
        c.set(i, 1, pal::Black);
        c.set(1, i, pal::Black);
        c.set(15 - i, 14, pal::Black);
        c.set(14, 15 - i, pal::Black);
    }
    QuestionMark.draw(c, {{'#', pal::Black}}, {.x = 5, .y = 4});
    return c;
}

} // namespace qx::art
