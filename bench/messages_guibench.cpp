// The message editor with 256 messages of the longest length the file allows, against the
// same editor with 256 short messages: opening it, selecting a line and typing should cost
// the designer the same either way. Each figure and its limit are timed in turn within
// every iteration, and each includes the paint events the change causes.

#include "app/frmmain.h"
#include "benchprompter.h"
#include "dialogs/frmmessages.h"
#include "dialogs/linetextbox.h"
#include "document/messagetable.h"
#include "document/qxrked.h"
#include "guibenchmain.h"
#include "pairedtiming.h"
#include "support/teststate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

constexpr std::size_t ShortLength = 20;
// Each interaction with the longest messages may cost this many times the same with
// short ones, at the same window size.
constexpr double TargetRatio = 1.5;

// A map whose every message is `length` characters long, and its editor.
class MessagesEditor {
public:
    explicit MessagesEditor(std::size_t length) {
        main.setQuitHandler([] {});
        setUpNewMap(main.document(), 20, 20);
        for (int i = 0; i < qx::MessageCount; ++i)
            TestState::of(main.document()).doc.MessageTable.set(i, message(i, length));
    }

    std::unique_ptr<frmMessages> open() {
        auto dialog = std::make_unique<frmMessages>(main.document(), &main);
        dialog->show();
        deliverPendingEvents();
        return dialog;
    }

    BenchPrompter prompter;
    frmMain main{prompter};
    const qx::Qxrked& state = main.state();

private:
    // Words of several lengths, so that the text lays out as a real one does.
    static std::string message(int index, std::size_t length) {
        const std::string words = "Find the key behind door " + std::to_string(index) + " now ";
        std::string text;
        text.reserve(length);
        while (text.size() < length)
            text.push_back(words[text.size() % words.size()]);
        return text;
    }
};

std::unique_ptr<MessagesEditor> shortOnes;
std::unique_ptr<MessagesEditor> longestOnes;

void type(QWidget* box, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(box, &release);
    deliverPendingEvents();
}

void BM_PairedMessagesOpen(benchmark::State& state) {
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([] { shortOnes->open().reset(); });
        timing.figure([] { longestOnes->open().reset(); });
    }
    timing.reportAgainst(state, TargetRatio);
}

void BM_PairedMessagesSelectLine(benchmark::State& state) {
    const auto shortDialog = shortOnes->open();
    const auto longestDialog = longestOnes->open();
    int row = 0;
    auto select = [&row](frmMessages& dialog) {
        return [&dialog, &row] {
            dialog.lstMessages->setCurrentRow(row);
            deliverPendingEvents();
        };
    };
    PairedTiming timing;
    for (auto _ : state) {
        row = (row + 1) % qx::MessageCount;
        timing.limit(select(*shortDialog));
        timing.figure(select(*longestDialog));
    }
    timing.reportAgainst(state, TargetRatio);
}

// One keystroke an iteration at the end of the message: a character, then a Backspace
// that takes it back, so that the length stays.
void BM_PairedMessagesKeystroke(benchmark::State& state) {
    const auto shortDialog = shortOnes->open();
    const auto longestDialog = longestOnes->open();
    for (frmMessages* dialog : {shortDialog.get(), longestDialog.get()}) {
        dialog->lstMessages->setCurrentRow(100);
        dialog->txtMessage->setFocus();
        dialog->txtMessage->end(false);
        deliverPendingEvents();
    }
    bool adding = true;
    auto keystroke = [&adding](frmMessages& dialog) {
        return [&dialog, &adding] {
            if (adding)
                type(dialog.txtMessage, Qt::Key_A, QStringLiteral("a"));
            else
                type(dialog.txtMessage, Qt::Key_Backspace, QString());
        };
    };
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit(keystroke(*shortDialog));
        timing.figure(keystroke(*longestDialog));
        adding = !adding;
    }
    timing.reportAgainst(state, TargetRatio);
}

} // namespace

BENCHMARK(BM_PairedMessagesOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedMessagesSelectLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedMessagesKeystroke)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] {
            shortOnes = std::make_unique<MessagesEditor>(ShortLength);
            longestOnes = std::make_unique<MessagesEditor>(qx::MaxMessageLength);
        },
        [] {
            longestOnes.reset();
            shortOnes.reset();
        });
}
