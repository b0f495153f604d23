#pragma once

class ToolIndicator;

// What the windows of the workspace use of the window that holds it: the tool bar, the
// Options menu and the parameters dialog. The document and the Prompter are handed to
// each window on their own; this is only what is really the main window's.
class WorkspaceHost {
public:
    // The tool bar's one line: the current tool, a modifier key's hint and the block
    // under the pointer.
    virtual ToolIndicator& toolIndicator() = 0;
    // Puts the Options menu's check marks to the values of the shared options.
    virtual void syncOptionChecks() = 0;
    // Opens the parameters dialog for the function just chosen, or brings the open one
    // to the front; its Cancel makes `blockCancel` and `modeCancel` the tool again.
    virtual void showParameters(int blockCancel, int modeCancel) = 0;

protected:
    WorkspaceHost() = default;
    WorkspaceHost(const WorkspaceHost&) = default;
    WorkspaceHost& operator=(const WorkspaceHost&) = default;
    // Never destroyed through this interface: the host owns the windows that use it.
    ~WorkspaceHost() = default;
};
