#pragma once

class frmBlocks;
class QMdiSubWindow;
class QWidget;
class ToolIndicator;

// What the windows of the workspace use of the window that holds it: the tool bar, the
// Options menu, the frames the workspace puts around its windows, and the windows it
// creates on demand. The document and the Prompter are handed to each window on their
// own; this is only what is really the main window's.
class WorkspaceHost {
public:
    // The tool bar's one line: the current tool, a modifier key's hint and the block
    // under the pointer.
    virtual ToolIndicator& toolIndicator() = 0;
    // Puts the Options menu's check marks to the values of the shared options.
    virtual void syncOptionChecks() = 0;
    // The workspace window that frames one of the editor's windows; nullptr for a window
    // that is not in the workspace.
    virtual QMdiSubWindow* frameOf(const QWidget* window) const = 0;
    // The block palette, created in its frame on first use.
    virtual frmBlocks& blocks() = 0;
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
