#include "palettes/toolselection.h"

#include "app/editordocument.h"
#include "functions/functioncatalogue.h"
#include "palettes/workspacehost.h"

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

void switchMode(EditorDocument& document, std::uint8_t mode) {
    if (document.state().ToolMode != mode)
        document.setToolMode(mode);
}

void selectItem(EditorDocument& document, std::uint8_t mode, std::uint8_t item) {
    document.editingState().CurrentItem = item;
    switchMode(document, mode);
    document.notifyToolChanged();
}

void selectFunction(EditorDocument& document, WorkspaceHost& host, int index) {
    if (index < 0 || index >= qx::FunctionCount)
        return;
    qx::Qxrked& state = document.editingState();
    const int previousItem = state.CurrentItem;
    const int previousMode = state.ToolMode;
    state.CurrentItem = static_cast<std::uint8_t>(index);
    if (const auto code = codeWithoutParameters(index)) {
        state.CurrentFunctionCode = *code;
        switchMode(document, qx::tool::Functions);
        document.notifyToolChanged();
        return;
    }
    // The code stays as it was until the dialog's OK builds the new one, so the tool bar
    // is left alone here.
    switchMode(document, qx::tool::Functions);
    host.showParameters(previousItem, previousMode);
}

} // namespace toolselection
