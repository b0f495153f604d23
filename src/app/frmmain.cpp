#include "app/frmmain.h"

#include "app/frmabout.h"
#include "app/frminitialize.h"
#include "app/helpviewer.h"
#include "base/atomicfile.h"
#include "base/memoryfailure.h"
#include "dialogs/frmmessages.h"
#include "dialogs/frmparameters.h"
#include "dialogs/frmrobot.h"
#include "dialogs/frmspriteedit.h"
#include "document/mapfile.h"
#include "editor/busypointer.h"
#include "editor/positionlabel.h"
#include "editor/prompter.h"
#include "editor/twips.h"
#include "editor/undoshortcuts.h"
#include "palettes/frmblocks.h"
#include "palettes/frmfunctions.h"
#include "palettes/frmshapes.h"
#include "palettes/frmsprites.h"
#include "palettes/historywindow.h"
#include "palettes/problemswindow.h"
#include "palettes/toolindicator.h"
#include "render/artwork.h"
#include "view/frmmapedit.h"
#include "view/overviewwindow.h"
#include "view/zoomshortcuts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

namespace {

FileDialogSettings mapDialog(const QString& title, const QString& fileName) {
    return {title, QStringLiteral("Quarrix Map|*.qxm"), QStringLiteral("QXM"), fileName};
}

// F1 opens the help contents from every window of the program.
class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(frmMain& main) : QObject(&main), main_(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
            static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
            main_.showHelpContents();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmMain& main_;
};

} // namespace

frmMain::frmMain(Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), prompter_(prompter), quit_([] { QCoreApplication::exit(0); }) {
    document_.setMapPath(QStringLiteral("QXRKMAP0.qxm")); // what the file dialogs offer first
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Quarrix Map Editor"));
    setWindowIcon(Artwork::instance().programIcon());
    setAcceptDrops(true);

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    createToolBar();
    layout->addWidget(Picture1);
    workspace_ = new QMdiArea(client);
    workspace_->setObjectName(QStringLiteral("workspace"));
    workspace_->setBackground(QApplication::palette().brush(QPalette::Dark));
    // A palette or the parameters dialog brought to the front above a maximized map view
    // keeps its own size, and the map view stays maximized beneath it.
    workspace_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    layout->addWidget(workspace_, 1);
    setCentralWidget(client);
    createActions();
    // A stroke of the mouse still in progress ends before its step is undone.
    // A change of tool shows the new tool's layer.
    connect(&document_, &EditorDocument::toolModeChanged, this, &frmMain::refreshMapView);
    installUndoShortcuts(*this, document_, [this] {
        if (mapEdit_)
            mapEdit_->endStroke();
    });
    followDocument();
    qApp->installEventFilter(new HelpKeyFilter(*this));
    // The modifier keys are followed wherever they go in this window (eventFilter).
    qApp->installEventFilter(this);
    connect(new QShortcut(QKeySequence(HistoryWindow::Shortcut), this), &QShortcut::activated, this,
            [this] { historyWindow().toggle(); });
    connect(new QShortcut(QKeySequence(ProblemsWindow::Shortcut), this), &QShortcut::activated,
            this, [this] { problemsWindow().toggle(); });
}

frmMain::~frmMain() = default;

// The tool bar and the locks follow the document, whoever changed it.
void frmMain::followDocument() {
    connect(&document_, &EditorDocument::pathPlacementChanged, this, &frmMain::followPathPlacement);
}

// While a path is open everything but the map view is locked until it is finished; an
// undo back before its template unlocks, a redo of it locks again. A path opened by a
// redo is placed with the sprite tool, the only tool that can finish it.
void frmMain::followPathPlacement(bool placing) {
    if (placing && qx::toolOf(document_.state()) != qx::Tool::Sprites)
        document_.setTool(qx::Tool::Sprites); // its toolModeChanged repaints the map view
    // Only the map view can finish the path; a closed view comes back.
    if (placing && mapEdit_)
        if (QMdiSubWindow* frame = frameOf(mapEdit_); frame && frame->isHidden())
            frame->show();
    EnableStuff(!placing);
    ShowCurrentTool();
}

bool frmMain::hasMapEdit() const {
    return !mapEdit_.isNull();
}

frmParameters* frmMain::parametersDialog() const {
    return parameters_.data();
}

// The tool bar's indicator; its labels stay reachable under their own names.
void frmMain::createToolBar() {
    toolIndicator_ = new ToolIndicator(this);
    Picture1 = toolIndicator_;
    Label1 = toolIndicator_->Label1;
    imgCurBlock = toolIndicator_->imgCurBlock;
    lblFuncDesc = toolIndicator_->lblFuncDesc;
    lblXY = toolIndicator_->lblXY;
    toolIndicator_->follow(document_);
}

void frmMain::createActions() {
    auto item = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    auto separator = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    mnuFile = menu("mnuFile", "&File");
    mnuNew = item(mnuFile, "mnuNew", "&New");
    mnuOpen = item(mnuFile, "mnuOpen", "&Open");
    mnuSave = item(mnuFile, "mnuSave", "&Save");
    separator(mnuFile, "mnusep");
    mnuExit = item(mnuFile, "mnuExit", "E&xit");
    mnuSave->setEnabled(false);
    connect(mnuNew, &QAction::triggered, this, &frmMain::New);
    connect(mnuOpen, &QAction::triggered, this, &frmMain::Open);
    connect(mnuSave, &QAction::triggered, this, &frmMain::Save);
    connect(mnuExit, &QAction::triggered, this, &frmMain::Exit);

    mnuView = menu("mnuView", "&View");
    mnuViewIcons = item(mnuView, "mnuViewIcons", "&Icons");
    mnuViewShapes = item(mnuView, "mnuViewShapes", "&Shapes");
    mnuViewFunctions = item(mnuView, "mnuViewFunctions", "&Functions");
    separator(mnuView, "mnusep2");
    mnuHighlight = item(mnuView, "mnuHighlight", "&Highlight Foreground");
    separator(mnuView, "mnusep3");
    mnuMessages = item(mnuView, "mnuMessages", "&Messages");
    mnuRobot = item(mnuView, "mnuRobot", "&Robot Statistics");
    mnuView->menuAction()->setEnabled(false);
    connect(mnuViewIcons, &QAction::triggered, this,
            [this] { viewTool(qx::Tool::Icons, &blocks(), true); });
    connect(mnuViewShapes, &QAction::triggered, this,
            [this] { viewTool(qx::Tool::Shapes, &shapes(), false); });
    connect(mnuViewFunctions, &QAction::triggered, this,
            [this] { viewTool(qx::Tool::Functions, &functions(), false); });
    connect(mnuMessages, &QAction::triggered, this, [this] {
        frmMessages dialog(document(), this);
        showModal(dialog);
    });
    connect(mnuRobot, &QAction::triggered, this, [this] {
        frmRobot dialog(document(), prompter(), this);
        showModal(dialog);
    });

    mnuOptions = menu("mnuOptions", "&Options");
    mnuForeground = item(mnuOptions, "mnuForeground", "&Foreground");
    separator(mnuOptions, "mnuOptSep1");
    mnuActAutomatically = item(mnuOptions, "mnuActAutomatically", "Act &Automatically");
    mnuActOnDown = item(mnuOptions, "mnuActOnDown", "Act on &Down");
    mnuActOnFire = item(mnuOptions, "mnuActOnFire", "Act on &Fire");
    separator(mnuOptions, "mnuOptSep2");
    mnuIconRemain = item(mnuOptions, "mnuIconRemain", "&Icon remain after event");
    mnuFunctionRemain = item(mnuOptions, "mnuFunctionRemain", "&Function remain after event");
    mnuOptions->menuAction()->setEnabled(false);
    connectOption(mnuHighlight, &qx::EditOptions::highlightForeground);
    connectOption(mnuForeground, &qx::EditOptions::foreground);
    connectOption(mnuActAutomatically, &qx::EditOptions::actAutomatically);
    connectOption(mnuActOnDown, &qx::EditOptions::actOnDown);
    connectOption(mnuActOnFire, &qx::EditOptions::actOnFire);
    connectOption(mnuIconRemain, &qx::EditOptions::iconRemain);
    connectOption(mnuFunctionRemain, &qx::EditOptions::functionRemain);

    mnuHelp = menu("mnuHelp", "&Help");
    mnuHelpContents = item(mnuHelp, "mnuHelpContents", "&Contents");
    mnuHelpSearch = item(mnuHelp, "mnuHelpSearch", "&Search for Help on...");
    mnuHelpTechSupport = item(mnuHelp, "mnuHelpTechSupport", "&Technical Support");
    mnuTestSubmit = item(mnuHelp, "mnuTestSubmit", "Testi&ng and Submitting Maps");
    separator(mnuHelp, "mnuHelpSep1");
    mnuHelpAbout = item(mnuHelp, "mnuHelpAbout", "&About");
    connect(mnuHelpContents, &QAction::triggered, this, &frmMain::showHelpContents);
    connect(mnuHelpSearch, &QAction::triggered, this, &frmMain::showHelpSearch);
    connect(mnuHelpTechSupport, &QAction::triggered, this, [this] { showHelpTopic(58); });
    connect(mnuTestSubmit, &QAction::triggered, this, [this] { showHelpTopic(59); });
    connect(mnuHelpAbout, &QAction::triggered, this, &frmMain::showAbout);
}

// A check mark that only toggles itself and keeps the shared option in step with it.
void frmMain::connectOption(QAction* action, bool qx::EditOptions::*option) {
    action->setCheckable(true);
    action->setChecked(document_.state().options.*option);
    connect(action, &QAction::toggled, this,
            [this, option](bool checked) { document_.setOption(option, checked); });
}

void frmMain::syncOptionChecks() {
    const std::pair<QAction*, bool qx::EditOptions::*> checks[] = {
        {mnuHighlight, &qx::EditOptions::highlightForeground},
        {mnuForeground, &qx::EditOptions::foreground},
        {mnuActAutomatically, &qx::EditOptions::actAutomatically},
        {mnuActOnDown, &qx::EditOptions::actOnDown},
        {mnuActOnFire, &qx::EditOptions::actOnFire},
        {mnuIconRemain, &qx::EditOptions::iconRemain},
        {mnuFunctionRemain, &qx::EditOptions::functionRemain}};
    for (const auto& [action, option] : checks)
        action->setChecked(document_.state().options.*option);
}

void frmMain::ShowCurrentTool() {
    toolIndicator_->showCurrentTool();
}

QMdiSubWindow* frmMain::addWindow(QWidget* window, Qt::WindowFlags flags) {
    QMdiSubWindow* frame = workspace_->addSubWindow(window, flags);
    frame->setObjectName(window->objectName() + QStringLiteral("Frame"));
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    return frame;
}

namespace {
// Palettes: a frame with a title and no window menu, close, minimize or maximize button;
// their fixed size comes from the palette itself. (The fixed-size dialog hint would bring
// the window menu back inside a workspace.)
constexpr Qt::WindowFlags PaletteFlags =
    Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
} // namespace

// A window of the workspace, created in its frame the first time it is referred to.
template <typename Window, typename... Arguments>
Window& frmMain::windowInWorkspace(QPointer<Window>& window, Qt::WindowFlags flags,
                                   Arguments&... arguments) {
    if (!window) {
        window = new Window(arguments...);
        addWindow(window, flags);
    }
    return *window;
}

// A palette is handed the document it changes the tool of and this window as its host.
template <typename Palette> Palette& frmMain::paletteInWorkspace(QPointer<Palette>& palette) {
    WorkspaceHost& host = *this;
    return windowInWorkspace(palette, PaletteFlags, document_, host);
}

frmMapEdit& frmMain::mapEdit() {
    const bool created = !mapEdit_;
    frmMapEdit& view = windowInWorkspace(mapEdit_, Qt::SubWindow, document_, prompter_,
                                         static_cast<WorkspaceHost&>(*this));
    if (created) {
        frameOf(&view)->resize(312, 216); // the size the map view was designed at
        installZoomShortcuts(*this, view);
        connect(&view, &frmMapEdit::templateManagerRequested, this, &frmMain::openTemplateManager);
        // The block palette waits for a map view before it takes clicks.
        frmBlocks& palette = blocks();
        palette.setEnabled(true);
        if (QMdiSubWindow* frame = frameOf(&palette))
            frame->setEnabled(true);
        installOverviewShortcut(*this,
                                [this]() -> QMdiSubWindow& { return *frameOf(&overview()); });
    }
    return view;
}

// The sprite tool's right click on block (column, row), the last template that starts
// there selected.
void frmMain::openTemplateManager(int column, int row) {
    frmSpriteEdit dialog(document_, prompter_, this);
    const qx::SpriteList& templates = state().doc.SpriteTemplates;
    for (int i = 0; i < static_cast<int>(templates.size()); ++i)
        if (templates[i].column() == column && templates[i].row() == row)
            dialog.lstSpriteTemplates->setCurrentRow(i);
    dialog.setWindowModality(Qt::WindowModal); // blocks the editor's windows, not help
    dialog.exec();
    // The manager may have deleted or renumbered templates.
    refreshMapView();
}

void frmMain::showCurrentTool() {
    toolIndicator_->showCurrentTool();
}

void frmMain::followCurrentTool() {
    toolIndicator_->followCurrentTool();
}

void frmMain::showPosition(const QString& position) {
    toolIndicator_->setPosition(position);
}

void frmMain::showHint(const QString& hint) {
    toolIndicator_->showHint(hint);
}

OverviewWindow& frmMain::overview() {
    const bool created = !overview_;
    OverviewWindow& window =
        windowInWorkspace(overview_, OverviewWindow::FrameFlags, document_, mapEdit());
    if (created)
        frameOf(&window)->hide();
    return window;
}

frmBlocks& frmMain::blocks() {
    return paletteInWorkspace(blocks_);
}
frmShapes& frmMain::shapes() {
    return paletteInWorkspace(shapes_);
}
frmFunctions& frmMain::functions() {
    return paletteInWorkspace(functions_);
}
frmSprites& frmMain::sprites() {
    return paletteInWorkspace(sprites_);
}
HistoryWindow& frmMain::historyWindow() {
    // A move through the history ends a stroke in progress first, as the undo keys do.
    std::function<void()> endStroke = [this] {
        if (mapEdit_)
            mapEdit_->endStroke();
    };
    return windowInWorkspace(history_, HistoryWindow::FrameFlags, document_, endStroke);
}
ProblemsWindow& frmMain::problemsWindow() {
    // A problem's block is shown in the map view, which comes back if it was closed.
    std::function<void(qx::BlockPosition)> showBlock = [this](qx::BlockPosition p) {
        if (QMdiSubWindow* frame = mapEdit_ ? frameOf(mapEdit_) : nullptr) {
            frame->show();
            mapEdit_->showBlock(p.x, p.y);
        }
    };
    return windowInWorkspace(problems_, ProblemsWindow::FrameFlags, document_, showBlock);
}

QMdiSubWindow* frmMain::frameOf(const QWidget* window) const {
    for (QMdiSubWindow* frame : workspace_->subWindowList())
        if (frame->widget() == window)
            return frame;
    return nullptr;
}

void frmMain::InitView() {
    QMdiSubWindow* blocksFrame = frameOf(&blocks());
    QMdiSubWindow* shapesFrame = frameOf(&shapes());
    QMdiSubWindow* mapFrame = frameOf(&mapEdit());
    QMdiSubWindow* functionsFrame = frameOf(&functions());
    QMdiSubWindow* spritesFrame = frameOf(&sprites());
    // The palettes have fixed sizes. The map view keeps the size the user gave it (a new
    // view gets its designed size when it is created), and a maximized or minimized view
    // keeps its state: only a normal view is moved back into place.
    for (QMdiSubWindow* frame : {blocksFrame, shapesFrame, functionsFrame, spritesFrame})
        frame->adjustSize();

    blocksFrame->move(0, 0);
    shapesFrame->move(blocksFrame->width(), 0);
    if (!(mapFrame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
        mapFrame->move(0, blocksFrame->height());
    functionsFrame->move(shapesFrame->x(), shapesFrame->y() + shapesFrame->height());
    spritesFrame->move(shapesFrame->x(), functionsFrame->y() + functionsFrame->height());

    for (QMdiSubWindow* frame : {blocksFrame, shapesFrame, mapFrame, functionsFrame, spritesFrame})
        frame->show();
    mapEdit().DoResize();
    mapEdit().refresh();

    mnuView->menuAction()->setEnabled(true);
    mnuOptions->menuAction()->setEnabled(true);
    mnuSave->setEnabled(true);
}

void frmMain::refreshMapView() {
    if (mapEdit_)
        mapEdit_->refresh();
}

void frmMain::EnableStuff(bool enable) {
    // The parameters dialog is locked with the palettes: its OK and Cancel switch the tool,
    // which must stay the sprite tool until the open path is finished.
    for (QWidget* window : {static_cast<QWidget*>(&blocks()), static_cast<QWidget*>(&shapes()),
                            static_cast<QWidget*>(&functions()), static_cast<QWidget*>(&sprites()),
                            static_cast<QWidget*>(parameters_.data())})
        if (QMdiSubWindow* frame = window ? frameOf(window) : nullptr)
            frame->setEnabled(enable);
    mnuFile->menuAction()->setEnabled(enable);
    mnuView->menuAction()->setEnabled(enable);
    mnuOptions->menuAction()->setEnabled(enable);
}

void frmMain::viewTool(qx::Tool tool, QWidget* palette, bool raiseOnly) {
    document_.setTool(tool);
    QMdiSubWindow* frame = frameOf(palette);
    if (!frame)
        return;
    if (raiseOnly) {
        frame->raise();
    } else {
        frame->show();
        workspace_->setActiveSubWindow(frame);
    }
}

void frmMain::showParameters(int blockCancel, int modeCancel) {
    if (!parameters_) {
        parameters_ = new frmParameters(document(), prompter());
        QMdiSubWindow* frame = workspace_->addSubWindow(parameters_, PaletteFlags);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setObjectName(QStringLiteral("frmParametersFrame"));
        parameters_->BlockCancel = blockCancel;
        parameters_->ModeCancel = modeCancel;
        frame->show();
    } else {
        parameters_->BlockCancel = blockCancel;
        parameters_->ModeCancel = modeCancel;
    }
    if (QMdiSubWindow* frame = frameOf(parameters_)) {
        frame->raise();
        workspace_->setActiveSubWindow(frame);
    }
}

ParameterPicker* frmMain::parameterPicker() {
    return parameters_.data();
}

void frmMain::showModal(QWidget& dialog) {
    if (auto* d = qobject_cast<QDialog*>(&dialog)) {
        // Modal to the editor's windows only, so that help opened with F1 from inside the
        // dialog can be read and used while the dialog waits.
        d->setWindowModality(Qt::WindowModal);
        d->exec();
    }
}

bool frmMain::ConfirmDiscardChanges() {
    const auto text = qx::discardChangesText(document_.dirtyFlags());
    if (!text)
        return true;
    return prompter_.message(QString::fromStdString(*text), MessageButtons::OkCancel,
                             MessageIcon::Warning, 1,
                             Prompter::programTitle()) == MessageAnswer::Ok;
}

void frmMain::New() {
    if (!ConfirmDiscardChanges())
        return;
    frmInitialize dialog(prompter_);
    if (dialog.exec() != QDialog::Accepted) {
        // The user has already agreed to lose the open map; Cancel ends the program.
        endProgram();
        return;
    }
    // A new map keeps the robot statistics of the one it replaces, and the file name.
    qx::MapDocument map;
    map.RobotStats = document_.map().RobotStats;
    map.makeNewMap(dialog.mapWidth(), dialog.mapHeight());
    document_.replaceMap(std::move(map), document_.mapPath());
    InitView();
}

void frmMain::Open() {
    if (!ConfirmDiscardChanges())
        return;
    const auto path =
        prompter_.openFileName(mapDialog(QStringLiteral("Open Map"), document_.mapPath()));
    if (!path)
        return;
    document_.setMapPath(*path);
    openMapFile(*path);
}

bool frmMain::openMapFile(const QString& path) {
    std::optional<qx::Expected<qx::MapDocument>> loaded;
    {
        BusyPointer busy;
        const std::string file = QFile::encodeName(path).toStdString();
        loaded.emplace(qx::catchMemoryFailure(file, [&]() -> qx::Expected<qx::MapDocument> {
            const auto bytes = qx::readWholeFile(file);
            if (!bytes.ok())
                return qx::Failure{bytes.error()};
            qx::MapReadOptions options;
            options.confirmNewerVersion = [&] {
                return prompter_.message(QFileInfo(path).absoluteFilePath() +
                                             QStringLiteral(" may require a newer version."),
                                         MessageButtons::OkCancel, MessageIcon::None, 0,
                                         Prompter::programTitle()) == MessageAnswer::Ok;
            };
            return qx::readMapFile(bytes->bytes(), document_.map(), options);
        }));
    }
    if (!loaded->ok()) {
        prompter_.tell(QString::fromStdString(loaded->error()), MessageIcon::Warning);
        return false;
    }
    BusyPointer busy;
    document_.replaceMap(std::move(loaded->value()), path);
    InitView();
    return true;
}

void frmMain::Save() {
    const auto path =
        prompter_.saveFileName(mapDialog(QStringLiteral("Save Map"), document_.mapPath()));
    if (!path) {
        prompter_.tell(QStringLiteral("Save cancelled."));
        return;
    }
    document_.setMapPath(*path);
    saveTo(*path);
}

bool frmMain::saveTo(const QString& path) {
    std::optional<std::string> failure;
    {
        BusyPointer busy;
        // The bytes go to disk as they are made, never gathered: a map of gigabytes is
        // not held in memory twice.
        const auto contents = qx::mapFileSource(document_.map());
        if (!contents.ok()) {
            failure = contents.error();
        } else {
            const auto saved =
                qx::saveFileAtomically(QFile::encodeName(path).toStdString(), *contents);
            if (!saved.ok())
                failure = saved.error();
        }
    }
    if (failure) {
        prompter_.tell(QString::fromStdString(*failure));
        return false;
    }
    document_.markClean();
    return true;
}

void frmMain::Exit() {
    if (!ConfirmDiscardChanges())
        return;
    imgCurBlock->clear();
    imgCurBlock->repaint();
    endProgram();
}

void frmMain::endProgram() {
    ending_ = true;
    quit_();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // The title bar's close button asks as Exit does: a stray click must not lose work.
    if (ending_ || ConfirmDiscardChanges()) {
        ending_ = true;
        event->accept();
        quit_();
    } else {
        event->ignore();
    }
}

// A key that no control of the window took comes up to the window: the selection's keys
// act on the map view's selection from wherever the focus is, as the zoom and undo keys
// do. A focused text box takes its own Ctrl+C, X, V and Delete before they get here.
void frmMain::keyPressEvent(QKeyEvent* event) {
    if (mapEdit_ && mapEdit_->toolKey(*event)) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Ctrl and Shift change the hint of the view under the pointer whichever control has the
// focus; only a press or release tells, as the pointer need not move. The event passes on
// unchanged.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && mapEdit_) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto* widget = qobject_cast<QWidget*>(watched);
        if ((key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift) && widget &&
            widget->window() == this)
            mapEdit_->followModifierKey(*key);
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls() && mnuOpen->isEnabled() && mnuFile->menuAction()->isEnabled())
        event->acceptProposedAction();
}

void frmMain::dropEvent(QDropEvent* event) {
    const auto urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile() || !mnuFile->menuAction()->isEnabled())
        return;
    event->acceptProposedAction();
    if (!ConfirmDiscardChanges())
        return;
    const QString path = urls.front().toLocalFile();
    document_.setMapPath(path);
    openMapFile(path);
}

qx::HelpViewer* frmMain::helpViewer() {
    if (!help_) {
        // A window of its own, not a child of the frame, so that the editor's modal
        // dialogs do not block it.
        help_ = std::make_unique<qx::HelpViewer>(
            qx::HelpViewer::locateHelpFile(QStringLiteral("QXRK.HLP")));
        help_->setWindowIcon(windowIcon());
    }
    return help_.get();
}

void frmMain::showHelpContents() {
    helpViewer()->showContents();
}

void frmMain::showHelpSearch() {
    helpViewer()->showSearch(QString());
}

void frmMain::showHelpTopic(int contextNumber) {
    helpViewer()->showTopic(contextNumber);
}

void frmMain::showAbout() {
    frmAbout about(this);
    showModal(about);
}
