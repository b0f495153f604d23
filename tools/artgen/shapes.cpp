#include "shapes.h"

#include "palette.h"

namespace qx::art {

bool shapeCovers(int shape, int x, int y) {
    switch (shape) {
    case 1:
        return true;
    case 2:
        return x + y >= 15;
    case 3:
        return y >= x;
    case 4:
        return x + 2 * y >= 31;
    case 5:
        return x + 2 * y >= 15;
    case 6:
        return 2 * y >= x;
    case 7:
        return 2 * y >= x + 16;
    default:
        return false;
    }
}

Canvas shapePicture(int shape) {
    Canvas picture(CellSize, CellSize, pal::Black);
    for (int y = 0; y < CellSize; ++y)
        for (int x = 0; x < CellSize; ++x)
            if (shapeCovers(shape, x, y))
                picture.set(x, y, pal::White);
    return picture;
}

} // namespace qx::art
