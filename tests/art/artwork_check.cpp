// The artwork as the editor needs it: sheet sizes and cells, opaque pictures, distinct
// pictures, icons drawn for their default shapes, and committed files that match what
// the generator draws.

#include "artwork.h"
#include "document/defaultshapes.h"

#include <QDir>
#include <QImage>
#include <QtTest>
#include <vector>

using namespace qx::art;

namespace {

// Draws the pictures afresh with the generator's functions, checks their pixels, and lastly
// compares them with the files in the source tree. The helpers cut single cells out of a sheet and
// describe the first fault as text, with an empty string for none, so a failed check can say where
// it failed. The shape tests build on each other: the column heights confirm both the shape
// pictures and shapeSolidAt, and the slope test then uses shapeSolidAt to split each icon into
// cave and ground.
constexpr int Cell = 16;

// Cells count left to right, then down. On the icon sheet, 320 / 16 gives 20 columns, so cell 45
// is column 5 of row 2, at pixel (80, 32). The conversion gives every cell one format, because
// images of different formats don't compare equal.
QImage cell(const QImage& sheet, int index) {
    const int columns = sheet.width() / Cell;
    return sheet.copy((index % columns) * Cell, (index / columns) * Cell, Cell, Cell)
        .convertToFormat(QImage::Format_ARGB32);
}

// A format without alpha reads as 255 after the conversion, so it passes. An image with no pixels
// passes too; sizes are left to sheetSizes.
bool fullyOpaque(const QImage& image) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 255)
                return false;
    return true;
}

// The first pair of equal cells among the first `count`, or an empty string.
QString firstDuplicate(const QImage& sheet, int count) {
    std::vector<QImage> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(cell(sheet, i));
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (cells[i] == cells[j])
                return QStringLiteral("cells %1 and %2 are equal").arg(i).arg(j);
    return {};
}

// The source directory is fixed at build time, so the files are found whatever directory the test
// runs in.
QString sourcePath(const QString& relative) {
    return QDir(QStringLiteral(QX_SOURCE_DIR)).filePath(relative);
}

// The first pixel where two pictures differ, or an empty string when they are equal.
QString firstDifference(const QImage& committed, const QImage& drawn) {
    // Both loops below run over the first picture's size, so unequal sizes must be reported before
    // any pixel of the second is read.
    if (committed.size() != drawn.size())
        return QStringLiteral("size %1x%2, drawn %3x%4")
            .arg(committed.width())
            .arg(committed.height())
            .arg(drawn.width())
            .arg(drawn.height());
    // Compared in one format, so a committed file stored without an alpha channel still equals an
    // opaque drawn picture.
    const QImage a = committed.convertToFormat(QImage::Format_ARGB32);
    const QImage b = drawn.convertToFormat(QImage::Format_ARGB32);
    // Row by row from the top. Colours are reported as eight hex digits with alpha first, so
    // opaque black reads ff000000.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3, drawn %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return {};
}

} // namespace

class ArtworkCheck : public QObject {
    Q_OBJECT

private slots:
    void sheetSizes_data();
    void sheetSizes();
    void opaqueCells();
    void iconsDiffer();
    void spritesDiffer();
    void pictogramsDiffer();
    void markersStandApart();
    void shapePicturesAreTwoColour();
    void shapePicturesMatchTheTable_data();
    void shapePicturesMatchTheTable();
    void iconsAreDrawnForTheirDefaultShapes();
    void slopedIconsShowTheCaveAboveTheLine();
    void solidIconsFillTheCell();
    void programIconUsesTransparencyOnlyAtItsEdge();
    void mapFileIconIsAPageThatDiffersFromTheProgramIcon();
    void committedFilesMatchTheGenerator();
};

void ArtworkCheck::sheetSizes_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QSize>("size");
    QTest::newRow("icons") << iconSheet() << QSize(320, 128);
    QTest::newRow("sprites") << spriteSheet() << QSize(96, 32);
    QTest::newRow("shapes") << shapeSheet() << QSize(128, 16);
    QTest::newRow("functions") << functionSheet() << QSize(160, 48);
    QTest::newRow("unknown icon") << unknownIconMarker() << QSize(16, 16);
    QTest::newRow("unknown sprite") << unknownSpriteMarker() << QSize(16, 16);
    for (const int size : {16, 32, 48, 256})
        QTest::newRow(qPrintable(QStringLiteral("program icon %1").arg(size)))
            << appIcon(size) << QSize(size, size);
    for (const int size : {16, 32, 48, 256})
        QTest::newRow(qPrintable(QStringLiteral("map file icon %1").arg(size)))
            << mapFileIcon(size) << QSize(size, size);
}

void ArtworkCheck::sheetSizes() {
    QFETCH(QImage, image);
    QFETCH(QSize, size);
    QCOMPARE(image.size(), size);
}

// The program and map file icons are left out because they must have clear pixels, which their own
// tests check.
void ArtworkCheck::opaqueCells() {
    for (const QImage& image : {iconSheet(), spriteSheet(), shapeSheet(), functionSheet(),
                                unknownIconMarker(), unknownSpriteMarker()})
        QVERIFY(fullyOpaque(image));
}

// Comparing with an empty string, not just testing for one, makes a failure print the equal pair.
void ArtworkCheck::iconsDiffer() {
    QCOMPARE(firstDuplicate(iconSheet(), IconCount), QString());
}

void ArtworkCheck::spritesDiffer() {
    QCOMPARE(firstDuplicate(spriteSheet(), SpriteCount), QString());
}

// The sheet has 10 columns and 3 rows, so with 27 pictograms the marker is cell 27, column 7 of
// row 2. The cells after it aren't compared.
void ArtworkCheck::pictogramsDiffer() {
    // The 27 pictograms and the marker for unknown codes after them.
    QCOMPARE(firstDuplicate(functionSheet(), FunctionPictureCount + 1), QString());
}

void ArtworkCheck::markersStandApart() {
    const QImage icons = iconSheet(), sprites = spriteSheet();
    // Converted to the format cell() returns. With another format every comparison below would
    // find a difference without looking at the pixels.
    const QImage unknownIcon = unknownIconMarker().convertToFormat(QImage::Format_ARGB32);
    const QImage unknownSprite = unknownSpriteMarker().convertToFormat(QImage::Format_ARGB32);
    QVERIFY(unknownIcon != unknownSprite);
    for (int i = 0; i < IconCount; ++i)
        QVERIFY2(cell(icons, i) != unknownIcon, qPrintable(QString::number(i)));
    for (int i = 0; i < SpriteCount; ++i)
        QVERIFY2(cell(sprites, i) != unknownSprite, qPrintable(QString::number(i)));
}

void ArtworkCheck::shapePicturesAreTwoColour() {
    const QImage shapes = shapeSheet().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shapes.height(); ++y)
        for (int x = 0; x < shapes.width(); ++x) {
            const QRgb p = shapes.pixel(x, y);
            // Opaque white or opaque black and nothing between. The next test takes every pixel
            // that isn't white as empty, which holds only because of this check.
            QVERIFY2(p == 0xffffffffu || p == 0xff000000u,
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
}

void ArtworkCheck::shapePicturesMatchTheTable_data() {
    // For each shape: how many pixels of each column are solid, left to right. The
    // counts say where the surface line runs: full diagonals climb one pixel a column,
    // half slopes one pixel every two columns and meet the middle of their edge.
    QTest::addColumn<int>("shape");
    QTest::addColumn<QList<int>>("columnHeights");
    QTest::newRow("0 empty") << 0 << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("1 solid") << 1 << QList<int>{16, 16, 16, 16, 16, 16, 16, 16,
                                                16, 16, 16, 16, 16, 16, 16, 16};
    // Column x holds x + 1 solid pixels, and its mirror below 16 - x.
    QTest::newRow("2 rising right")
        << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QTest::newRow("3 rising left")
        << 3 << QList<int>{16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    // Column x holds (x + 1) / 2 in whole numbers: 0 for column 0, 2 for column 3, 8 for column
    // 15. The next row starts at that 8 and adds the same steps, reaching 16.
    QTest::newRow("4 low rising right")
        << 4 << QList<int>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8};
    QTest::newRow("5 high rising right")
        << 5 << QList<int>{8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16};
    // Shape 5 mirrored: column 1 has the 15 of column 14 there. Shape 7 mirrors shape 4 in the
    // same way.
    QTest::newRow("6 high rising left")
        << 6 << QList<int>{16, 15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8};
    QTest::newRow("7 low rising left")
        << 7 << QList<int>{8, 7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0};
}

void ArtworkCheck::shapePicturesMatchTheTable() {
    QFETCH(int, shape);
    QFETCH(QList<int>, columnHeights);
    const QImage picture = cell(shapeSheet(), shape);
    for (int x = 0; x < Cell; ++x) {
        // Solid pixels sit at the bottom of the column, empty ones above them.
        const int height = columnHeights[x];
        for (int y = 0; y < Cell; ++y) {
            const bool solid = picture.pixel(x, y) == 0xffffffffu;
            // y grows downwards, so a height of 3 makes rows 13, 14 and 15 solid, from 16 - 3 on.
            QVERIFY2(solid == (y >= Cell - height),
                     qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            QCOMPARE(shapeSolidAt(shape, x, y), solid);
        }
    }
}

// The generator's shape for each icon must agree with the document's default table. The two tests
// after this one choose their icons by iconShape, so they rely on that agreement.
void ArtworkCheck::iconsAreDrawnForTheirDefaultShapes() {
    for (int i = 0; i < IconCount; ++i)
        QVERIFY2(iconShape(i) == qx::DefaultShapesTable[static_cast<std::size_t>(i)],
                 qPrintable(QString::number(i)));
}

void ArtworkCheck::slopedIconsShowTheCaveAboveTheLine() {
    const QImage icons = iconSheet();
    const QImage cave = backdrop().convertToFormat(QImage::Format_ARGB32);
    // Icon 0 must be the bare backdrop, the picture that the other icons are measured against.
    QCOMPARE(cell(icons, 0), cave);
    for (int i = 0; i < IconCount; ++i) {
        const int shape = iconShape(i);
        // Shapes 0 and 1, empty and solid, have no surface line to check.
        if (shape < 2)
            continue;
        const QImage icon = cell(icons, i);
        int solid = 0, solidLikeCave = 0;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                // Compared at the same place in the cell, so the cave's pattern has to run on
                // behind a slope without a shift.
                const bool same = icon.pixel(x, y) == cave.pixel(x, y);
                if (!shapeSolidAt(shape, x, y)) {
                    QVERIFY2(same, qPrintable(
                                       QStringLiteral("icon %1 at (%2, %3)").arg(i).arg(x).arg(y)));
                } else {
                    ++solid;
                    solidLikeCave += same ? 1 : 0;
                }
            }
        // Fewer than one solid pixel in 20 may match the cave. A full diagonal has 1 + 2 + ... +
        // 16 = 136 solid pixels, so 6 may match (120 < 136) but 7 may not (140). A low half slope
        // has 64 and allows 3.
        QVERIFY2(solidLikeCave * 20 < solid,
                 qPrintable(QStringLiteral("icon %1: its slope is see-through").arg(i)));
    }
}

void ArtworkCheck::solidIconsFillTheCell() {
    const QImage icons = iconSheet();
    const QImage cave = backdrop().convertToFormat(QImage::Format_ARGB32);
    for (int i = 0; i < IconCount; ++i) {
        if (iconShape(i) != 1)
            continue;
        const QImage icon = cell(icons, i);
        int likeCave = 0;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x)
                likeCave += icon.pixel(x, y) == cave.pixel(x, y) ? 1 : 0;
        // At most 7 of the 256 pixels may equal the backdrop, which leaves room for a few chance
        // matches.
        QVERIFY2(
            likeCave < 8,
            qPrintable(QStringLiteral("icon %1 shows the cave in %2 pixels").arg(i).arg(likeCave)));
    }
}

void ArtworkCheck::programIconUsesTransparencyOnlyAtItsEdge() {
    for (const int size : {16, 32, 48, 256}) {
        const QImage icon = appIcon(size).convertToFormat(QImage::Format_ARGB32);
        // The bottom left corner must be clear and the middle opaque: (0, 15) and (8, 8) at size
        // 16.
        QCOMPARE(qAlpha(icon.pixel(0, size - 1)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    }
}

void ArtworkCheck::mapFileIconIsAPageThatDiffersFromTheProgramIcon() {
    for (const int size : {16, 32, 48, 256}) {
        const QImage icon = mapFileIcon(size).convertToFormat(QImage::Format_ARGB32);
        // Clear beside the page and beyond its folded corner, opaque on the page.
        QCOMPARE(qAlpha(icon.pixel(0, size / 2)), 0);
        QCOMPARE(qAlpha(icon.pixel(size - 1, 0)), 0);
        QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        // Both sides are in one format, so a difference here is one of pixels.
        QVERIFY(icon != appIcon(size).convertToFormat(QImage::Format_ARGB32));
    }
}

void ArtworkCheck::committedFilesMatchTheGenerator() {
    for (const ArtFile& file : resourceFiles()) {
        const QString path = sourcePath(QStringLiteral("resources/art/") + file.name);
        const QImage committed(path);
        // A file that is absent or can't be read gives a null image. Caught here, it is reported
        // as missing and not as a difference in size.
        QVERIFY2(!committed.isNull(),
                 qPrintable(path + QStringLiteral(" is missing; build the artwork target")));
        QVERIFY2(
            firstDifference(committed, file.image).isEmpty(),
            qPrintable(file.name + QStringLiteral(": ") + firstDifference(committed, file.image)));
    }
    // The contact sheet has a path of its own outside resources/art, so the loop above doesn't
    // cover it.
    const QImage sheet(sourcePath(QString::fromLatin1(ContactSheetPath)));
    QVERIFY2(!sheet.isNull(), "docs/artwork.png is missing; build the artwork target");
    QVERIFY2(
        firstDifference(sheet, contactSheet()).isEmpty(),
        qPrintable(QStringLiteral("docs/artwork.png: ") + firstDifference(sheet, contactSheet())));
}

QTEST_MAIN(ArtworkCheck)
#include "artwork_check.moc"
