// The sprite template manager on a map with as many templates as the file allows, against
// the same manager on a map with a few: opening and closing it, activating a template and
// deleting one should cost the designer the same either way. Each figure and its limit are
// timed in turn within every iteration, and each includes the paint events it causes.

#include "app/frmmain.h"
#include "benchprompter.h"
#include "dialogs/frmspriteedit.h"
#include "document/qxrked.h"
#include "editor/editordocument.h"
#include "guibenchmain.h"
#include "pairedtiming.h"
#include "support/teststate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int FewTemplates = 40;
constexpr int MostTemplates = 32767;
// Each interaction with the most templates may cost this many times the same with a few.
constexpr double TargetRatio = 1.5;

// A map with `count` templates spread over its blocks, each with a short path, and an
// editor around it.
class TemplatesEditor {
public:
    explicit TemplatesEditor(int count) {
        main.setQuitHandler([] {});
        setUpNewMap(main.document(), 255, 255);
        for (int t = 0; t < count; ++t) {
            const std::int16_t x = static_cast<std::int16_t>(16 * (t % 255));
            const std::int16_t y = static_cast<std::int16_t>(16 * (t / 255));
            const qx::SpriteRecord record{static_cast<std::uint8_t>(1 + t % 12), x, y, true, 0};
            const qx::PathNode path[] = {{x, y}, {x, static_cast<std::int16_t>(y + 16)}};
            TestState::of(main.document()).doc.SpriteTemplates.append(record, path);
        }
    }

    std::unique_ptr<frmSpriteEdit> open() {
        auto dialog = std::make_unique<frmSpriteEdit>(main.document(), prompter, &main);
        dialog->show();
        deliverPendingEvents();
        return dialog;
    }

    BenchPrompter prompter;
    frmMain main{prompter};
    const qx::Qxrked& state = main.state();
};

std::unique_ptr<TemplatesEditor> few;
std::unique_ptr<TemplatesEditor> most;

// Selects a line as a click on it would.
void select(QAbstractItemView& list, int row) {
    list.setCurrentIndex(list.model()->index(row, 0));
    deliverPendingEvents();
}

void press(QPushButton& button) {
    button.click();
    deliverPendingEvents();
}

void BM_PairedTemplateManagerOpenClose(benchmark::State& state) {
    PairedTiming timing;
    for (auto _ : state) {
        timing.limit([] { few->open().reset(); });
        timing.figure([] { most->open().reset(); });
    }
    timing.reportAgainst(state, TargetRatio);
}

// A press of the button `button` picks in each manager, the first template selected in
// both before the clock starts; `restore` runs after it stops, so that the lists keep
// their lengths.
template <typename Button, typename Restore>
void timePress(benchmark::State& state, Button button, Restore restore) {
    const auto fewDialog = few->open();
    const auto mostDialog = most->open();
    PairedTiming timing;
    for (auto _ : state) {
        for (frmSpriteEdit* dialog : {fewDialog.get(), mostDialog.get()})
            select(*dialog->lstSpriteTemplates, 0);
        timing.limit([&] { press(*button(*fewDialog)); });
        timing.figure([&] { press(*button(*mostDialog)); });
        restore(*fewDialog, *mostDialog);
    }
    timing.reportAgainst(state, TargetRatio);
}

// The sprite the template made is deactivated again.
void BM_PairedTemplateManagerActivate(benchmark::State& state) {
    timePress(
        state, [](frmSpriteEdit& dialog) { return dialog.cmdCreate; },
        [](frmSpriteEdit& fewDialog, frmSpriteEdit& mostDialog) {
            for (frmSpriteEdit* dialog : {&fewDialog, &mostDialog}) {
                select(*dialog->lstSprites, 0);
                press(*dialog->cmdDeactivate);
            }
        });
}

// The first template deleted, every later line renumbered; the step is undone through
// the document.
void BM_PairedTemplateManagerDelete(benchmark::State& state) {
    timePress(
        state, [](frmSpriteEdit& dialog) { return dialog.cmdDelete; },
        [](frmSpriteEdit&, frmSpriteEdit&) {
            for (TemplatesEditor* editor : {few.get(), most.get()}) {
                editor->main.document().undo();
                deliverPendingEvents();
            }
        });
}

} // namespace

BENCHMARK(BM_PairedTemplateManagerOpenClose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedTemplateManagerActivate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PairedTemplateManagerDelete)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return runGuiBenchmarks(
        argc, argv,
        [] {
            few = std::make_unique<TemplatesEditor>(FewTemplates);
            most = std::make_unique<TemplatesEditor>(MostTemplates);
        },
        [] {
            most.reset();
            few.reset();
        });
}
