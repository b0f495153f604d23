#pragma once

class ParameterPicker;
class QString;
class ToolIndicator;

// What the windows of the workspace use of the window that holds it: the tool bar, the
// Options menu and the parameters dialog. The document and the Prompter are handed to
// each window on their own; this is only what is really the main window's.
class WorkspaceHost {
public:
    // The tool bar's one line: the current tool, a modifier key's hint and the block
    // under the pointer.
    virtual ToolIndicator& toolIndicator() = 0;
    // The same line as the map view uses it, which knows nothing of the palettes' widgets:
    // the current tool shown again, or followed by the pointer's position (the view's
    // repaints); the block under the pointer; the hint of the modifier keys held.
    virtual void showCurrentTool() = 0;
    virtual void followCurrentTool() = 0;
    virtual void showPosition(const QString& position) = 0;
    virtual void showHint(const QString& hint) = 0;
    // Puts the Options menu's check marks to the values of the shared options.
    virtual void syncOptionChecks() = 0;
    // Opens the parameters dialog for the function just chosen, or brings the open one
    // to the front; its Cancel makes `blockCancel` and `modeCancel` the tool again.
    virtual void showParameters(int blockCancel, int modeCancel) = 0;
    // The open parameters dialog, which a modifier-click on the map or the block palette
    // fills in; null while none is open.
    virtual ParameterPicker* parameterPicker() { return nullptr; }

protected:
    WorkspaceHost() = default;
    WorkspaceHost(const WorkspaceHost&) = default;
    WorkspaceHost& operator=(const WorkspaceHost&) = default;
    // Never destroyed through this interface: the host owns the windows that use it.
    ~WorkspaceHost() = default;
};
