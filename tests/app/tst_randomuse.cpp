// Random use of the whole editor. Runs of random steps (see support/randomuser.h) are
// played in a child process, so that a crash or a sanitizer report ends only the child;
// after each step the editor's state must be consistent, and after each run the map must
// save, read back and rebuild through qxm byte for byte. A failing run is cut down to the
// shortest list of steps that still fails the same way, and printed with its seed.
//
//   QX_RANDOM_SECONDS=N   how long to play runs (default 10)
//   QX_RANDOM_SEED=S      the first run's seed (default: a fresh one, printed)
//   QX_RANDOM_STEPS=N     steps a run (default 60)
//   QX_RANDOM_SHRINK_SECONDS=N   how long shrinking may take (default 300)
//
// By hand: tst_randomuse --run-script MAPSEED:STEP,STEP,... [--verbose] replays a script
// in this process; --run-seeds FIRST SECONDS STEPS plays runs from seed FIRST on.

#include "app/frmmain.h"
#include "support/mapfolder.h"
#include "support/randomprompter.h"
#include "support/randomuser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <sys/prctl.h>
#include <vector>

namespace {

// A run's steps and the seed of the map file the run's folder starts with.
struct Script {
    std::uint32_t mapSeed = 0;
    std::vector<std::uint32_t> steps;

    QString text() const {
        QStringList codes;
        for (std::uint32_t step : steps)
            codes << QString::number(step, 16);
        return QString::number(mapSeed, 16) + ':' + codes.join(',');
    }
    static std::optional<Script> parse(const QString& text) {
        const QStringList parts = text.split(':');
        if (parts.size() != 2)
            return std::nullopt;
        Script script;
        bool ok = false;
        script.mapSeed = parts[0].toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        for (const QString& code : parts[1].split(',', Qt::SkipEmptyParts)) {
            script.steps.push_back(code.toUInt(&ok, 16));
            if (!ok)
                return std::nullopt;
        }
        return script;
    }
    static Script fromSeed(std::uint32_t seed, int steps) {
        std::mt19937 random(seed);
        Script script{seed, {}};
        for (int i = 0; i < steps; ++i)
            script.steps.push_back(static_cast<std::uint32_t>(random()));
        return script;
    }
};

void say(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

QString qxmProgram() {
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/qxm");
    return QFileInfo(path).isExecutable() ? path : QString();
}

// Plays a script in this process; false after printing what failed.
bool play(const Script& script, bool verbose) {
    std::mt19937 folderRandom(script.mapSeed);
    MapFolder folder(folderRandom);
    RandomPrompter prompter(folder);
    frmMain main(prompter);
    main.setQuitHandler([] {});
    main.resize(900, 700);
    main.show();
    RandomUser user(main, prompter, folder);
    for (std::size_t i = 0; i < script.steps.size(); ++i) {
        say(QStringLiteral("step %1").arg(i));
        const QStringList log = user.step(script.steps[i]);
        if (verbose)
            for (const QString& line : log)
                say(QStringLiteral("  ") + line);
        if (const QString wrong = user.inconsistency(); !wrong.isEmpty()) {
            say(QStringLiteral("FAIL %1").arg(wrong));
            return false;
        }
    }
    if (const QString wrong = user.finalCheck(qxmProgram()); !wrong.isEmpty()) {
        say(QStringLiteral("FAIL %1").arg(wrong));
        return false;
    }
    return true;
}

int playSeeds(std::uint32_t first, double seconds, int steps, bool verbose) {
    QElapsedTimer clock;
    clock.start();
    long runs = 0;
    long played = 0;
    for (std::uint32_t seed = first;; ++seed) {
        say(QStringLiteral("seed %1").arg(seed));
        if (!play(Script::fromSeed(seed, steps), verbose))
            return 3;
        ++runs;
        played += steps;
        if (clock.elapsed() >= seconds * 1000) {
            say(QStringLiteral("done runs %1 steps %2 seeds %3..%4")
                    .arg(runs)
                    .arg(played)
                    .arg(first)
                    .arg(seed));
            return 0;
        }
    }
}

// How a child ended.
struct Outcome {
    bool failed = false;
    QString signature; // what failed, so that shrinking keeps to the same fault
    int lastStep = -1;
    QString out;
    QString err;
};

// The first line of a sanitizer's report, without addresses and thread numbers.
QString sanitizerSignature(const QString& err) {
    static const QRegularExpression report(
        QStringLiteral("(ERROR: \\w+Sanitizer: [\\w-]+|runtime error: [^\\n]*)"));
    const auto match = report.match(err);
    if (!match.hasMatch())
        return {};
    QString line = match.captured(1);
    line.remove(QRegularExpression(QStringLiteral("0x[0-9a-f]+")));
    return line;
}

Outcome runChild(const QStringList& args, int timeoutMs) {
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    Outcome outcome;
    const bool finished = child.waitForFinished(timeoutMs);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    outcome.out = QString::fromLocal8Bit(child.readAllStandardOutput());
    outcome.err = QString::fromLocal8Bit(child.readAllStandardError());
    static const QRegularExpression stepLine(QStringLiteral("^step (\\d+)$"),
                                             QRegularExpression::MultilineOption);
    for (auto it = stepLine.globalMatch(outcome.out); it.hasNext();)
        outcome.lastStep = it.next().captured(1).toInt();
    static const QRegularExpression failLine(QStringLiteral("^FAIL (.*)$"),
                                             QRegularExpression::MultilineOption);
    if (!finished) {
        outcome.failed = true;
        outcome.signature = QStringLiteral("no end within %1 s").arg(timeoutMs / 1000);
    } else if (const QString s = sanitizerSignature(outcome.err); !s.isEmpty()) {
        outcome.failed = true;
        outcome.signature = s;
    } else if (const auto fail = failLine.match(outcome.out); fail.hasMatch()) {
        outcome.failed = true;
        // The kind of inconsistency, without its numbers.
        outcome.signature = fail.captured(1).remove(QRegularExpression(QStringLiteral("[-0-9]+")));
    } else if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        outcome.failed = true;
        outcome.signature = child.exitStatus() != QProcess::NormalExit
                                ? QStringLiteral("crash")
                                : QStringLiteral("exit code %1").arg(child.exitCode());
    }
    return outcome;
}

int scriptTimeoutMs(const Script& script) {
    return 60000 + static_cast<int>(script.steps.size()) * 2000;
}

Outcome runScript(const Script& script, bool verbose = false) {
    QStringList args{QStringLiteral("--run-script"), script.text()};
    if (verbose)
        args << QStringLiteral("--verbose");
    return runChild(args, scriptTimeoutMs(script));
}

// Drops steps from a failing script as long as it fails the same way: first all after
// the failing step, then ever smaller runs of steps.
Script shrink(Script script, const Outcome& failure, double seconds) {
    QElapsedTimer clock;
    clock.start();
    const auto cutAfter = [](Script& s, int lastStep) {
        if (lastStep >= 0 && lastStep + 1 < static_cast<int>(s.steps.size()))
            s.steps.resize(lastStep + 1);
    };
    cutAfter(script, failure.lastStep);
    std::size_t chunk = std::max<std::size_t>(1, script.steps.size() / 2);
    while (clock.elapsed() < seconds * 1000) {
        bool removed = false;
        for (std::size_t i = 0; i < script.steps.size() && clock.elapsed() < seconds * 1000;) {
            Script candidate = script;
            candidate.steps.erase(candidate.steps.begin() + i,
                                  candidate.steps.begin() +
                                      std::min(i + chunk, candidate.steps.size()));
            const Outcome outcome = runScript(candidate);
            if (outcome.failed && outcome.signature == failure.signature) {
                cutAfter(candidate, outcome.lastStep);
                script = candidate;
                removed = true;
            } else {
                i += chunk;
            }
        }
        if (chunk == 1 && !removed)
            break;
        if (!removed)
            chunk = std::max<std::size_t>(1, chunk / 2);
    }
    return script;
}

double environmentNumber(const char* name, double fallback) {
    bool ok = false;
    const double value = qEnvironmentVariable(name).toDouble(&ok);
    return ok ? value : fallback;
}

} // namespace

class RandomUseTest : public QObject {
    Q_OBJECT

private slots:
    void randomUse();
};

void RandomUseTest::randomUse() {
    const double seconds = environmentNumber("QX_RANDOM_SECONDS", 10);
    const int steps = static_cast<int>(environmentNumber("QX_RANDOM_STEPS", 60));
    const std::uint32_t first = qEnvironmentVariableIsSet("QX_RANDOM_SEED")
                                    ? qEnvironmentVariable("QX_RANDOM_SEED").toUInt()
                                    : std::random_device()() & 0x7FFFFFFF;
    qInfo("random use for %g s from seed %u (QX_RANDOM_SEED=%u repeats it)", seconds, first, first);
    const Outcome outcome = runChild({QStringLiteral("--run-seeds"), QString::number(first),
                                      QString::number(seconds), QString::number(steps)},
                                     static_cast<int>(seconds * 1000) + 300000);
    if (!outcome.failed) {
        const auto done = QRegularExpression(QStringLiteral("done [^\\n]*")).match(outcome.out);
        qInfo("random use %s", qPrintable(done.captured(0)));
        return;
    }
    static const QRegularExpression seedLine(QStringLiteral("^seed (\\d+)$"),
                                             QRegularExpression::MultilineOption);
    std::uint32_t seed = first;
    for (auto it = seedLine.globalMatch(outcome.out); it.hasNext();)
        seed = it.next().captured(1).toUInt();
    qWarning("random use failed with seed %u: %s", seed, qPrintable(outcome.signature));
    qWarning("%s", qPrintable(outcome.err.right(6000)));

    const Script full = Script::fromSeed(seed, steps);
    const Outcome alone = runScript(full);
    if (!alone.failed) {
        QFAIL(qPrintable(QStringLiteral("seed %1 failed (%2) after the runs before it, but not "
                                        "alone: run QX_RANDOM_SEED=%3 to see it again")
                             .arg(seed)
                             .arg(outcome.signature)
                             .arg(first)));
    }
    const Script shortest = shrink(full, alone, environmentNumber("QX_RANDOM_SHRINK_SECONDS", 300));
    const Outcome replay = runScript(shortest, true);
    qWarning("the shortest failing script of seed %u, %zu steps:\n%s\n%s", seed,
             shortest.steps.size(), qPrintable(replay.out), qPrintable(replay.err.right(8000)));
    QFAIL(qPrintable(QStringLiteral("random use failed (%1), seed %2; shortest script: "
                                    "tst_randomuse --run-script %3 --verbose")
                         .arg(alone.signature)
                         .arg(seed)
                         .arg(shortest.text())));
}

QtMessageHandler standardMessages = nullptr;

// The offscreen platform's notes on what it cannot do and the font database's on scripts
// that odd texts bring up, which every run would repeat.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.startsWith(QStringLiteral("This plugin does not support")) &&
        !text.startsWith(QStringLiteral("OpenType support missing")))
        standardMessages(type, context, text);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.contains(QStringLiteral("--run-seeds")) ||
        args.contains(QStringLiteral("--run-script"))) {
        standardMessages = qInstallMessageHandler(dropPlatformNotes);
        // A child ends with the test that started it, even when that is killed.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    }
    const qsizetype seeds = args.indexOf(QStringLiteral("--run-seeds"));
    if (seeds >= 0 && seeds + 3 < args.size())
        return playSeeds(args[seeds + 1].toUInt(), args[seeds + 2].toDouble(),
                         args[seeds + 3].toInt(), args.contains(QStringLiteral("--verbose")));
    const qsizetype script = args.indexOf(QStringLiteral("--run-script"));
    if (script >= 0 && script + 1 < args.size()) {
        const auto parsed = Script::parse(args[script + 1]);
        if (!parsed) {
            say(QStringLiteral("a script reads MAPSEED:STEP,STEP,... in hexadecimal"));
            return 2;
        }
        return play(*parsed, args.contains(QStringLiteral("--verbose"))) ? 0 : 3;
    }
    // The test function lasts the runs and the shrinking, longer than QtTest's watchdog
    // allows a function by default.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) {
        const double seconds = environmentNumber("QX_RANDOM_SECONDS", 10) +
                               environmentNumber("QX_RANDOM_SHRINK_SECONDS", 300) + 900;
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(seconds * 1000)));
    }
    RandomUseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_randomuse.moc"
