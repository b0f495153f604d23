#pragma once

#include "document/qxrked.h"
#include "editor/editordocument.h"
#include "editor/workspacehost.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <functional>
#include <memory>

class Prompter;
class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;
namespace qx {
class HelpViewer;
}
class frmBlocks;
class frmFunctions;
class frmMapEdit;
class frmParameters;
class frmShapes;
class frmSprites;
class HistoryWindow;
class OverviewWindow;
class ProblemsWindow;
class PositionLabel;
class ToolIndicator;

// The editor's frame: the menus, the one-line tool bar, the workspace that holds the map
// view, the four palettes and the parameters dialog, and the commands of the File, View
// and Help menus. It owns the document; its windows are handed the document and the
// Prompter, and reach the tool bar and the workspace through WorkspaceHost.
class frmMain : public QMainWindow, public WorkspaceHost {
    Q_OBJECT

public:
    explicit frmMain(Prompter& prompter, QWidget* parent = nullptr);
    ~frmMain() override;

    const qx::Qxrked& state() const { return document_.state(); }
    // The one writer of the shared state, with the undo history.
    EditorDocument& document() { return document_; }
    Prompter& prompter() const { return prompter_; }
    QMdiArea* workspace() const { return workspace_; }

    // Tool bar; its indicator shows the pointer's block in lblXY (setPosition).
    void ShowCurrentTool();
    ToolIndicator& toolIndicator() override { return *toolIndicator_; }
    void showCurrentTool() override;
    void followCurrentTool() override;
    void showPosition(const QString& position) override;
    void showHint(const QString& hint) override;

    // The editor's windows, each created on first use.
    frmMapEdit& mapEdit();
    frmBlocks& blocks();
    frmShapes& shapes();
    frmFunctions& functions();
    frmSprites& sprites();
    HistoryWindow& historyWindow(); // hidden until its shortcut is pressed
    // The Overview tool window, made hidden on first use (Ctrl+Shift+O shows it).
    OverviewWindow& overview();
    ProblemsWindow& problemsWindow(); // hidden until its shortcut is pressed
    bool hasMapEdit() const;
    // The workspace window that frames one of the editor's windows.
    QMdiSubWindow* frameOf(const QWidget* window) const;

    void InitView();
    // A full repaint of the map view, when it exists.
    void refreshMapView();
    // Enables or disables the four palettes and the File, View and Options menus.
    void EnableStuff(bool enable);
    // Puts the Options menu's check marks to the values of the shared options.
    void syncOptionChecks() override;
    // Opens the parameters dialog for the function just chosen in the palette, or brings
    // the open one to the front.
    void showParameters(int blockCancel, int modeCancel) override;
    ParameterPicker* parameterPicker() override;
    frmParameters* parametersDialog() const;

    // Commands.
    void New();
    void Open();
    void Save();
    void Exit();
    // The part of Open that follows its file dialog: loads `path`, shows a failure in a
    // message box, and returns whether the map was loaded.
    bool openMapFile(const QString& path);
    // Confirms with the user before unsaved changes are dropped.
    bool ConfirmDiscardChanges();
    // The file name the shared Open/Save dialog offers next: the document's map path.
    QString dialogFileName() const { return document_.mapPath(); }
    void setDialogFileName(const QString& name) { document_.setMapPath(name); }

    // How the program ends; tests replace it so that the test process goes on.
    void setQuitHandler(std::function<void()> quit) { quit_ = std::move(quit); }
    void endProgram();

    // Help requests.
    void showHelpContents();
    void showHelpSearch();
    void showHelpTopic(int contextNumber);
    qx::HelpViewer* helpViewer();

    // Menus and tool bar, named as the user sees them referred to; owned by Qt.
    QMenu* mnuFile = nullptr;
    QAction* mnuNew = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSave = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuViewIcons = nullptr;
    QAction* mnuViewShapes = nullptr;
    QAction* mnuViewFunctions = nullptr;
    QAction* mnuHighlight = nullptr;
    QAction* mnuMessages = nullptr;
    QAction* mnuRobot = nullptr;
    QMenu* mnuOptions = nullptr;
    QAction* mnuForeground = nullptr;
    QAction* mnuActAutomatically = nullptr;
    QAction* mnuActOnDown = nullptr;
    QAction* mnuActOnFire = nullptr;
    QAction* mnuIconRemain = nullptr;
    QAction* mnuFunctionRemain = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpSearch = nullptr;
    QAction* mnuHelpTechSupport = nullptr;
    QAction* mnuTestSubmit = nullptr;
    QAction* mnuHelpAbout = nullptr;

    QWidget* Picture1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* imgCurBlock = nullptr;
    QLabel* lblFuncDesc = nullptr;
    PositionLabel* lblXY = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void followDocument();
    void followPathPlacement(bool placing);
    void createToolBar();
    void connectOption(QAction* action, bool qx::EditOptions::*option);
    QMdiSubWindow* addWindow(QWidget* window, Qt::WindowFlags flags);
    template <typename Window, typename... Arguments>
    Window& windowInWorkspace(QPointer<Window>& window, Qt::WindowFlags flags,
                              Arguments&... arguments);
    template <typename Palette> Palette& paletteInWorkspace(QPointer<Palette>& palette);
    void viewTool(qx::Tool tool, QWidget* palette, bool raiseOnly);
    void openTemplateManager(int column, int row);
    void showModal(QWidget& dialog);
    bool saveTo(const QString& path);
    void showAbout();

    EditorDocument document_;
    Prompter& prompter_;
    QMdiArea* workspace_ = nullptr;
    QPointer<frmMapEdit> mapEdit_;
    QPointer<frmBlocks> blocks_;
    QPointer<frmShapes> shapes_;
    QPointer<frmFunctions> functions_;
    QPointer<frmSprites> sprites_;
    QPointer<OverviewWindow> overview_;
    QPointer<frmParameters> parameters_;
    QPointer<HistoryWindow> history_;
    QPointer<ProblemsWindow> problems_;
    std::unique_ptr<qx::HelpViewer> help_; // a top-level window of its own
    std::function<void()> quit_;
    bool ending_ = false;
    ToolIndicator* toolIndicator_ = nullptr; // owned by Qt
};
