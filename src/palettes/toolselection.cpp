#include "palettes/toolselection.h"

#include "document/functioncatalogue.h"
#include "editor/editordocument.h"
#include "editor/workspacehost.h"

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

void switchTool(EditorDocument& document, qx::Tool tool) {
    if (qx::toolOf(document.state()) != tool)
        document.setTool(tool);
}

void selectItem(EditorDocument& document, qx::Tool tool, std::uint8_t item) {
    document.setCurrentItem(item);
    switchTool(document, tool);
    document.notifyToolChanged();
}

void selectFunction(EditorDocument& document, WorkspaceHost& host, int index) {
    if (index < 0 || index >= qx::FunctionCount)
        return;
    const qx::Qxrked& state = document.state();
    const int previousItem = state.CurrentItem;
    const int previousMode = state.ToolMode;
    document.setCurrentItem(static_cast<std::uint8_t>(index));
    if (const auto code = codeWithoutParameters(index)) {
        document.setFunctionCode(*code);
        switchTool(document, qx::Tool::Functions);
        document.notifyToolChanged();
        return;
    }
    // The code stays as it was until the dialog's OK builds the new one, so the tool bar
    // is left alone here.
    switchTool(document, qx::Tool::Functions);
    host.showParameters(previousItem, previousMode);
}

} // namespace toolselection
