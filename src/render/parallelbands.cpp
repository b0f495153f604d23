#include "render/parallelbands.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <latch>
#include <memory>

namespace {

// A pool of the drawing's own, so that a long task in the application's pool never holds
// a repaint up.
Q_GLOBAL_STATIC(QThreadPool, drawingThreads)

// Waking the drawing threads and waiting for them costs about what sharing out a picture
// of a few million pixels saves (the figures are in docs/performance.md), so only pictures
// of 4 M pixels or more are cut, in bands of at least 768 K pixels.
constexpr qint64 LeastBandedPixels = 4 * 1024 * 1024;
constexpr qint64 LeastBandPixels = 768 * 1024;

// Set on a drawing thread while it draws a band. A band that asks for bands of its own
// draws them itself: waiting for the pool from inside it could wait for itself.
thread_local bool onDrawingThread = false;

int bandCount(int rows, int leastRows) {
    // Most pictures are small (a block of a drag, a strip of a scroll): they are told
    // apart before anything else is asked.
    const int most = rows / std::max(leastRows, 1);
    if (most < 2 || onDrawingThread)
        return 1;
    static const int cores = std::clamp(QThread::idealThreadCount(), 1, ParallelBands::MostBands);
    return std::min(most, cores);
}

void runBands(int rows, int bands, const std::function<void(int first, int count)>& work) {
    const auto first = [&](int band) { return static_cast<int>(qint64{rows} * band / bands); };
    std::latch others(bands - 1);
    for (int band = 1; band < bands; ++band)
        drawingThreads()->start([&, band] {
            onDrawingThread = true;
            work(first(band), first(band + 1) - first(band));
            onDrawingThread = false;
            others.count_down();
        });
    work(0, first(1));
    others.wait();
}

// The bands of a runShared() call, shared by the threads that take them. A drawing thread
// that starts only after the last band was taken finds none left and never calls `work`,
// which may then be gone; so the state is shared, not on the caller's stack.
struct SharedBands {
    SharedBands(int rows, int bandRows, const std::function<void(int, int)>& work)
        : rows(rows), bandRows(bandRows), bands((rows + bandRows - 1) / bandRows), work(&work),
          done(bands) {}

    void takeBands() {
        for (int band = next.fetch_add(1); band < bands; band = next.fetch_add(1)) {
            const int first = band * bandRows;
            (*work)(first, std::min(bandRows, rows - first));
            done.count_down();
        }
    }

    const int rows;
    const int bandRows;
    const int bands;
    const std::function<void(int, int)>* const work;
    std::atomic<int> next{0};
    std::latch done;
};

} // namespace

void ParallelBands::runShared(int rows, int bandRows,
                              const std::function<void(int first, int count)>& work) {
    if (rows <= 0)
        return;
    bandRows = std::clamp(bandRows, 1, rows);
    const auto shared = std::make_shared<SharedBands>(rows, bandRows, work);
    static const int cores = std::max(QThread::idealThreadCount(), 1);
    const int helpers = onDrawingThread ? 0 : std::min(shared->bands, cores) - 1;
    if (helpers <= 0) {
        work(0, rows);
        return;
    }
    for (int i = 0; i < helpers; ++i)
        drawingThreads()->start([shared] {
            onDrawingThread = true;
            shared->takeBands();
            onDrawingThread = false;
        });
    // The calling thread takes bands too, and a band of its that shares out work of its own
    // draws it itself, as the drawing threads' bands do.
    const bool wasOnDrawingThread = onDrawingThread;
    onDrawingThread = true;
    shared->takeBands();
    onDrawingThread = wasOnDrawingThread;
    shared->done.wait();
}

void ParallelBands::run(int rows, int leastRows,
                        const std::function<void(int first, int count)>& work) {
    if (rows <= 0)
        return;
    const int bands = bandCount(rows, leastRows);
    if (bands == 1)
        work(0, rows);
    else
        runBands(rows, bands, work);
}

void ParallelBands::runOver(QImage& target, int rows, int leastRows,
                            const std::function<void(QImage& band, int first, int count)>& work) {
    if (target.isNull() || rows <= 0)
        return;
    const int bands = bandCount(rows, leastRows);
    if (bands == 1) {
        work(target, 0, rows);
        return;
    }
    uchar* const bits = target.bits();
    const QSize size = target.size();
    const qsizetype stride = target.bytesPerLine();
    const QImage::Format format = target.format();
    runBands(rows, bands, [&](int first, int count) {
        QImage band(bits, size.width(), size.height(), stride, format);
        work(band, first, count);
    });
}

int ParallelBands::leastRowsFor(qint64 pixelsPerRow, int rows) {
    pixelsPerRow = std::max<qint64>(pixelsPerRow, 1);
    if (pixelsPerRow * rows < LeastBandedPixels)
        return std::max(rows, 1);
    return static_cast<int>(std::max<qint64>(1, LeastBandPixels / pixelsPerRow));
}
