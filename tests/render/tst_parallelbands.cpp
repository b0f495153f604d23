// Work shared out over the cores a band of rows at a time: runShared's bands of a fixed
// height cover every row once, whichever thread takes them, also from inside a band; run()
// still cuts a picture into at most MostBands bands.

#include "render/parallelbands.h"

#include <QThread>
#include <QtTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using Calls = std::vector<std::pair<int, int>>; // first row, count

// The calls, in the order of their rows, and whether each row was given once.
class Recorder {
public:
    explicit Recorder(int rows) : given_(static_cast<std::size_t>(std::max(rows, 0)), 0) {}

    void operator()(int first, int count) {
        const std::lock_guard lock(mutex_);
        calls_.emplace_back(first, count);
        for (int row = first; row < first + count; ++row)
            ++given_.at(static_cast<std::size_t>(row));
    }
    Calls calls() const {
        Calls sorted = calls_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    bool eachRowOnce() const {
        return std::all_of(given_.begin(), given_.end(), [](int n) { return n == 1; });
    }

private:
    std::mutex mutex_;
    Calls calls_;
    std::vector<int> given_;
};

} // namespace

class TestParallelBands : public QObject {
    Q_OBJECT

private slots:
    void runShared_data();
    void runShared();
    void runSharedInsideABand();
    void runKeepsAtMostMostBands();
};

void TestParallelBands::runShared_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("bandRows");
    QTest::addColumn<Calls>("expected");

    const auto bands = [](int rows, int bandRows) {
        Calls calls;
        for (int first = 0; first < rows; first += bandRows)
            calls.emplace_back(first, std::min(bandRows, rows - first));
        return calls;
    };
    QTest::newRow("bands of 32, the last short") << 1000 << 32 << bands(1000, 32);
    QTest::newRow("a row a band") << 100 << 1 << bands(100, 1);
    QTest::newRow("one row past a whole band") << 65 << 64 << Calls{{0, 64}, {64, 1}};
    QTest::newRow("one band: one call") << 64 << 64 << Calls{{0, 64}};
    QTest::newRow("bands taller than the picture: one call") << 7 << 100 << Calls{{0, 7}};
    QTest::newRow("no rows: no call") << 0 << 4 << Calls{};
}

void TestParallelBands::runShared() {
    QFETCH(int, rows);
    QFETCH(int, bandRows);
    QFETCH(Calls, expected);
    Recorder recorder(rows);
    ParallelBands::runShared(rows, bandRows, [&](int first, int count) {
        // Some work, so that the drawing threads take bands too.
        QThread::usleep(50);
        recorder(first, count);
    });
    QCOMPARE(recorder.calls(), expected);
    QVERIFY(recorder.eachRowOnce());
}

void TestParallelBands::runSharedInsideABand() {
    // A band that shares out work of its own draws it itself, on its own thread.
    constexpr int Outer = 40;
    constexpr int Inner = 50;
    std::vector<std::unique_ptr<Recorder>> inner;
    for (int i = 0; i < Outer; ++i)
        inner.push_back(std::make_unique<Recorder>(Inner));
    Recorder outer(Outer);
    std::atomic<bool> sameThread = true;
    ParallelBands::runShared(Outer, 1, [&](int first, int count) {
        outer(first, count);
        const auto thread = QThread::currentThread();
        ParallelBands::runShared(Inner, 5, [&](int f, int c) {
            if (QThread::currentThread() != thread)
                sameThread = false;
            (*inner[static_cast<std::size_t>(first)])(f, c);
        });
    });
    QVERIFY(sameThread);
    QVERIFY(outer.eachRowOnce());
    for (const auto& r : inner)
        QVERIFY(r->eachRowOnce());
}

void TestParallelBands::runKeepsAtMostMostBands() {
    Recorder recorder(1000);
    ParallelBands::run(1000, 1, [&](int first, int count) { recorder(first, count); });
    QVERIFY(recorder.eachRowOnce());
    const auto bands = static_cast<int>(recorder.calls().size());
    QCOMPARE(bands, std::min(QThread::idealThreadCount(), ParallelBands::MostBands));
}

QTEST_GUILESS_MAIN(TestParallelBands)
#include "tst_parallelbands.moc"
