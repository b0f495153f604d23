#include "palettes/toolselection.h"

#include "app/frmmain.h"
#include "functions/functioncatalogue.h"
#include "palettes/currenttool.h"

#include <optional>

namespace toolselection {

namespace {

// The code of a function that has no parameters to ask for.
std::optional<qx::FunctionCode> codeWithoutParameters(int index) {
    if (index == 0)
        return qx::MakeFunctionCode(0, 0, 0);
    if (index == 25 || index == 26)
        return qx::MakeFunctionCode(112, 15, static_cast<std::uint8_t>(index - 25));
    return std::nullopt;
}

} // namespace

void switchMode(frmMain& main, std::uint8_t mode) {
    if (main.state().ToolMode != mode)
        main.document().setToolMode(mode);
}

void selectItem(frmMain& main, std::uint8_t mode, std::uint8_t item) {
    main.state().CurrentItem = item;
    switchMode(main, mode);
    ShowCurrentTool(main);
}

void selectFunction(frmMain& main, int index) {
    if (index < 0 || index >= qx::FunctionCount)
        return;
    qx::Qxrked& state = main.state();
    const int previousItem = state.CurrentItem;
    const int previousMode = state.ToolMode;
    state.CurrentItem = static_cast<std::uint8_t>(index);
    if (const auto code = codeWithoutParameters(index)) {
        state.CurrentFunctionCode = *code;
        switchMode(main, qx::tool::Functions);
        ShowCurrentTool(main);
        return;
    }
    // The code stays as it was until the dialog's OK builds the new one, so the tool bar
    // is left alone here.
    switchMode(main, qx::tool::Functions);
    main.showParameters(previousItem, previousMode);
}

} // namespace toolselection
