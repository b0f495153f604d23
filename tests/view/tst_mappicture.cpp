// The map view's picture box. A new image is black until drawn. The grid's lines are made
// from the picture's pixels in the same pass as the copy into the window, or by the
// painter where the pixels cannot go straight there; either way the pixels are those of
// the grid as it was first drawn, line by line through the painter, which this test keeps
// as its reference.

#include "view/mappicture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

// ---- The grid as it was first drawn ----------------------------------------------------

int wrap20(int block) {
    const int r = block % MapPicture::StrongEvery;
    return r < 0 ? r + MapPicture::StrongEvery : r;
}

QRgb referenceLineOver(QRgb below, int percent) {
    const int lightness = (qRed(below) * 299 + qGreen(below) * 587 + qBlue(below) * 114) / 1000;
    const int towards = lightness >= 128 ? 0 : 255;
    const auto mix = [&](int channel) { return channel + (towards - channel) * percent / 100; };
    return qRgb(mix(qRed(below)), mix(qGreen(below)), mix(qBlue(below)));
}

QImage referenceLinePixels(const MapPicture& picture, const QRect& rect, int percent) {
    QImage line(rect.size(), QImage::Format_RGB32);
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < rect.width(); ++x) {
            const QPoint at = picture.imagePosition(rect.topLeft() + QPoint(x, y));
            line.setPixel(x, y, referenceLineOver(picture.image().pixel(at), percent));
        }
    return line;
}

void referenceGrid(QPainter& painter, const MapPicture& picture, const MapPicture::Grid& grid,
                   const QRect& shown) {
    const QRect area = picture.contentsRect();
    const QRect wanted =
        (shown & area).translated(-area.topLeft()) & QRect(QPoint(0, 0), picture.image().size());
    if (wanted.isEmpty())
        return;
    const int side = grid.blockPixels;
    struct Line {
        QRect rect;
        bool strong;
    };
    std::vector<Line> lines;
    for (int k = wanted.left() / side; k * side <= wanted.right(); ++k)
        if (k * side >= wanted.left())
            lines.push_back({QRect(k * side, wanted.top(), 1, wanted.height()),
                             wrap20(grid.firstBlock.x() + k) == 0});
    for (int k = wanted.top() / side; k * side <= wanted.bottom(); ++k)
        if (k * side >= wanted.top())
            lines.push_back({QRect(wanted.left(), k * side, wanted.width(), 1),
                             wrap20(grid.firstBlock.y() + k) == 0});
    std::stable_partition(lines.begin(), lines.end(), [](const Line& l) { return !l.strong; });
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    for (const Line& line : lines)
        painter.drawImage(line.rect,
                          referenceLinePixels(picture, line.rect, line.strong ? 70 : 40));
}

// A picture without a grid of its own, painted as the view first painted it: the picture,
// then the reference grid, then the frame (which, at some pixel ratios, reaches over the
// drawing area's last pixels).
class ReferencePicture : public MapPicture {
public:
    std::optional<Grid> referenceGridShown;

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const QRect area = contentsRect();
        const QImage shown = viewImage();
        for (const QRect& rect : event->region()) {
            const QRect wanted = (rect & area).translated(-area.topLeft()) & shown.rect();
            painter.drawImage(wanted.topLeft() + area.topLeft(), shown, wanted);
        }
        if (referenceGridShown) {
            painter.save();
            referenceGrid(painter, *this, *referenceGridShown, event->rect());
            painter.restore();
        }
        if (!area.contains(event->rect()))
            drawFrame(&painter);
    }
};

// ---- Fixture ---------------------------------------------------------------------------

// Light and dark pixels of every hue, and the greys around the lightness of 128 where a
// line turns from darkening to lightening.
void fillPicture(MapPicture& picture) {
    QImage& image = picture.image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int grey = 120 + (x + y) % 17;
            image.setPixel(x, y,
                           (x / 5 + y / 3) % 4 == 0
                               ? qRgb(grey, grey, grey)
                               : qRgb(x * 37 % 256, y * 53 % 256, (x * y) % 256));
        }
}

constexpr QSize AreaSize(403, 297); // not a whole number of blocks either way

void setUp(MapPicture& picture, QPoint ringOffset) {
    picture.resize(AreaSize + 2 * QSize(MapPicture::BorderWidth, MapPicture::BorderWidth));
    picture.syncImageSize();
    fillPicture(picture);
    picture.scrollImage(ringOffset.x(), ringOffset.y());
}

QImage rendered(MapPicture& picture, qreal ratio, const QRegion& region) {
    QImage target((QSizeF(picture.size()) * ratio).toSize(), QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    target.fill(0xFF123456);
    picture.render(&target, QPoint(), region);
    return target;
}

} // namespace

class tst_MapPicture : public QObject {
    Q_OBJECT

private slots:
    void newImageIsBlackUntilDrawn();
    void gridIsTheLineByLineGrid_data();
    void gridIsTheLineByLineGrid();
    void gridOnScreenIsTheLineByLineGrid_data();
    void gridOnScreenIsTheLineByLineGrid();
};

// A new size shows black, in the image and on screen, unless a drawing of the whole area
// comes first (resetRingOffset()), which then covers every pixel itself.
void tst_MapPicture::newImageIsBlackUntilDrawn() {
    MapPicture picture;
    const auto isOneColour = [](const QImage& image, QRgb colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != colour)
                    return false;
        return true;
    };
    const auto area = [&] {
        return rendered(picture, 1.0, QRegion(picture.rect())).copy(picture.contentsRect());
    };
    constexpr QRgb Black = 0xFF000000;
    constexpr QRgb Drawn = 0xFF3366CC;
    for (int round = 0; round < 2; ++round) {
        picture.resize(200 + 50 * round, 120);
        QVERIFY(picture.syncImageSize());
        fillPicture(picture);
        picture.resize(300 + 50 * round, 160);
        QVERIFY(picture.syncImageSize());
        // Whichever is asked first: the image, the drawing area's picture or the screen.
        if (round == 0) {
            QVERIFY(isOneColour(picture.viewImage(), Black));
            QVERIFY(isOneColour(area(), Black));
        } else {
            QVERIFY(isOneColour(area(), Black));
            QVERIFY(isOneColour(picture.image(), Black));
        }
    }
    picture.resize(320, 170);
    QVERIFY(picture.syncImageSize());
    picture.resetRingOffset();
    picture.drawInView(QRect(QPoint(0, 0), picture.image().size()),
                       [](QImage& piece, QPoint) { piece.fill(Drawn); });
    QVERIFY(isOneColour(picture.viewImage(), Drawn));
    QVERIFY(isOneColour(area(), Drawn));
}

void tst_MapPicture::gridIsTheLineByLineGrid_data() {
    QTest::addColumn<int>("blockPixels");
    QTest::addColumn<QPoint>("firstBlock");
    QTest::addColumn<QPoint>("ringOffset");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("twoRectangles");
    struct Row {
        const char* name;
        int blockPixels;
        QPoint firstBlock;
        QPoint ringOffset;
    };
    const Row rows[] = {
        {"16, at the map's corner", 16, {0, 0}, {0, 0}},
        {"16, a strong line at the first block", 16, {20, 40}, {0, 0}},
        {"16, strong lines inside", 16, {13, 7}, {0, 0}},
        {"16, turned ring", 16, {19, 19}, {-37, 21}},
        {"8", 8, {1, 18}, {0, 0}},
        {"8, turned ring", 8, {5, 5}, {8, -24}},
        {"4", 4, {3, 2}, {0, 0}},
        {"32", 32, {17, 0}, {64, 0}},
        {"48", 48, {0, 19}, {0, 0}},
        {"64, turned ring", 64, {39, 21}, {-128, -64}},
        {"128", 128, {18, 20}, {0, 0}},
    };
    for (const qreal ratio : {1.0, 2.0, 1.5})
        for (const Row& row : rows)
            for (const bool two : {false, true})
                QTest::addRow("%s, ratio %g%s", row.name, ratio, two ? ", two rectangles" : "")
                    << row.blockPixels << row.firstBlock << row.ringOffset << ratio << two;
}

// Rendered into an image of the ratio (one device pixel a pixel goes straight into its
// pixels, other ratios through the painter), the whole picture or two rectangles of it.
void tst_MapPicture::gridIsTheLineByLineGrid() {
    QFETCH(int, blockPixels);
    QFETCH(QPoint, firstBlock);
    QFETCH(QPoint, ringOffset);
    QFETCH(qreal, ratio);
    QFETCH(bool, twoRectangles);
    const MapPicture::Grid grid{blockPixels, firstBlock};
    MapPicture picture;
    setUp(picture, ringOffset);
    picture.setGrid(grid);
    ReferencePicture reference;
    setUp(reference, ringOffset);
    reference.referenceGridShown = grid;
    QCOMPARE(picture.viewImage(), reference.viewImage());
    const QRegion region = twoRectangles
                               ? QRegion(QRect(1, 30, 170, 101)) | QRegion(QRect(150, 140, 240, 90))
                               : QRegion(picture.rect());
    const QImage shown = rendered(picture, ratio, region);
    const QImage expected = rendered(reference, ratio, region);
    QCOMPARE(shown, expected);
    // The grid shows at all, and lies over the picture only.
    MapPicture plain;
    setUp(plain, ringOffset);
    QVERIFY(shown != rendered(plain, ratio, region));
    QCOMPARE(picture.viewImage(), reference.viewImage());
}

void tst_MapPicture::gridOnScreenIsTheLineByLineGrid_data() {
    QTest::addColumn<int>("blockPixels");
    QTest::addColumn<QPoint>("ringOffset");
    QTest::newRow("16") << 16 << QPoint(0, 0);
    QTest::newRow("16, turned ring") << 16 << QPoint(-40, 16);
    QTest::newRow("64") << 64 << QPoint(0, 0);
}

// In a window, straight into its pixels, side by side with the reference. (Other pixel
// ratios are rendered above: the offscreen platform grabs only part of a window shown at
// a scale factor.)
void tst_MapPicture::gridOnScreenIsTheLineByLineGrid() {
    QFETCH(int, blockPixels);
    QFETCH(QPoint, ringOffset);
    const MapPicture::Grid grid{blockPixels, {11, 18}};
    QWidget window;
    auto* picture = new MapPicture(&window);
    auto* reference = new ReferencePicture();
    reference->setParent(&window);
    setUp(*picture, ringOffset);
    setUp(*reference, ringOffset);
    reference->move(picture->width() + 10, 0);
    window.resize(2 * picture->width() + 10, picture->height());
    picture->setGrid(grid);
    reference->referenceGridShown = grid;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    picture->repaint();
    reference->repaint();
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const qreal ratio = qreal(shown.width()) / window.width();
    const auto part = [&](const QWidget* widget) {
        return shown.copy(QRect((QPointF(widget->pos()) * ratio).toPoint(),
                                (QSizeF(widget->size()) * ratio).toSize()));
    };
    QCOMPARE(part(picture), part(reference));
}

QTEST_MAIN(tst_MapPicture)
#include "tst_mappicture.moc"
