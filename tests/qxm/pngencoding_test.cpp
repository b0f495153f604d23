#include "pngencoding.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace qxm;

namespace {

// A picture of `colours` different colours in stripes, the last colour filling the rest.
QImage striped(int colours) {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int c = std::min(y * image.width() + x, colours - 1);
            image.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) * 40, 7));
        }
    return image;
}

QImage decoded(const QByteArray& png) {
    return QImage::fromData(png, "png").convertToFormat(QImage::Format_RGB32);
}

QImage qtScaled(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

TEST(PngEncoding, LosslessWithAndWithoutAPalette) {
    struct Case {
        int colours;
        int scale;
        bool paletted;
    };
    const Case cases[] = {
        {1, 1, true}, {256, 1, true}, {256, 3, true}, {257, 1, false}, {1200, 2, false}};
    for (const auto& c : cases) {
        const QImage image = striped(c.colours);
        EXPECT_EQ(toPaletteImage(image).isNull(), !c.paletted) << c.colours;
        const auto png = encodePng(image, c.scale);
        ASSERT_TRUE(png.ok()) << png.error();
        const QImage back = QImage::fromData(*png, "png");
        EXPECT_EQ(back.format() == QImage::Format_Indexed8, c.paletted) << c.colours;
        EXPECT_EQ(decoded(*png), qtScaled(image, c.scale)) << c.colours << " x" << c.scale;
    }
}

TEST(PngEncoding, EnlargedMatchesNearestNeighbourScaling) {
    const QImage rgb = striped(1200).convertToFormat(QImage::Format_RGB888);
    const QImage indexed = toPaletteImage(striped(200));
    for (const int factor : {1, 2, 5}) {
        EXPECT_EQ(enlarged(rgb, factor), qtScaled(rgb, factor)) << factor;
        EXPECT_EQ(enlarged(indexed, factor).convertToFormat(QImage::Format_RGB32),
                  qtScaled(indexed, factor).convertToFormat(QImage::Format_RGB32))
            << factor;
    }
}

// Bands of any height give the file of the whole picture, with a palette and without one.
TEST(PngEncoding, InBandsGivesTheFileOfTheWholePicture) {
    for (const int colours : {1, 200, 256, 257, 1200}) {
        const QImage image = striped(colours);
        const auto whole = encodePng(image, 1);
        ASSERT_TRUE(whole.ok());
        for (const int bandHeight : {1, 7, 30}) {
            int asked = 0;
            const auto banded = encodePngInBands(image.size(), [&](int top) {
                ++asked;
                return image.copy(0, top, image.width(),
                                  std::min(bandHeight, image.height() - top));
            });
            ASSERT_TRUE(banded.ok()) << banded.error();
            EXPECT_TRUE(*banded == *whole) << colours << " colours in bands of " << bandHeight;
            EXPECT_GE(asked, (image.height() + bandHeight - 1) / bandHeight);
        }
    }
}

TEST(PngEncoding, InBandsFailsWhenABandCannotBeDrawn) {
    const QImage image = striped(3);
    const auto banded = encodePngInBands(image.size(), [&](int top) {
        return top < 10 ? image.copy(0, top, image.width(), 10) : QImage();
    });
    EXPECT_FALSE(banded.ok());
}
