#pragma once

// main() of a GUI benchmark: an application on the offscreen platform, then the
// benchmarks registered in the file, with the usual Google Benchmark flags.

#include <QApplication>
#include <QByteArray>
#include <benchmark/benchmark.h>
#include <functional>

// Lets the platform deliver what is pending, paint events and the delayed layout of item
// views among them, so that no work of one window is left for the next figure.
inline void deliverPendingEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// `setUp` runs once the application exists and `tearDown` before it ends, so that widgets
// made for the benchmarks live inside the application's lifetime.
inline int runGuiBenchmarks(int argc, char** argv, const std::function<void()>& setUp,
                            const std::function<void()>& tearDown) {
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    setUp();
    benchmark::RunSpecifiedBenchmarks();
    tearDown();
    benchmark::Shutdown();
    return 0;
}
