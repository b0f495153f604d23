#pragma once

#include <QImage>
#include <functional>

// Drawing of a large picture shared out over the cores, a band of rows each: the cells of
// a full repaint of a large view, and their copy into the window, take one core's memory
// bandwidth too long (docs/performance.md has the figures).
namespace ParallelBands {

// The most bands a picture is cut into: past about this many the memory, not the cores,
// limits the copying.
inline constexpr int MostBands = 8;

// Calls work(first, count) for bands of rows that together cover rows 0 .. rows - 1 once,
// each of at least `leastRows` rows, on the calling thread and the drawing threads at
// once, and returns when all are done. A picture of fewer than 2 * leastRows rows is
// drawn on the calling thread in one call. `work` may write only the rows it is given.
void run(int rows, int leastRows, const std::function<void(int first, int count)>& work);

// The same, drawing into `target`. A picture drawn in one call is handed `target` itself;
// bands are each handed an image of their own over target's pixels, since even reading a
// QImage's pixels for writing counts as a change of the object and two threads may not do
// it to one QImage.
void runOver(QImage& target, int rows, int leastRows,
             const std::function<void(QImage& band, int first, int count)>& work);

// Calls work(first, count) for bands of `bandRows` rows (the last may have fewer) that
// together cover rows 0 .. rows - 1 once, each band taken by whichever of the calling
// thread and the drawing threads (up to one a core) is free first, and returns when all
// are done. Where the bands differ in cost, or some cores are busy with other programs,
// the threads that are free take more bands and none waits long for the last one. A
// single band is drawn on the calling thread in one call. `work` may write only the rows
// it is given.
void runShared(int rows, int bandRows, const std::function<void(int first, int count)>& work);

// How many rows a band of a picture of `rows` rows of `pixelsPerRow` pixels needs to be
// worth a thread of its own: all of them when the picture is too small to be cut.
int leastRowsFor(qint64 pixelsPerRow, int rows);

} // namespace ParallelBands
