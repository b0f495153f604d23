#pragma once

#include "document/blockediting.h"
#include "document/mapcheck.h"
#include "editor/toolwindow.h"

#include <QKeySequence>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

class EditorDocument;
class ProblemListModel;
class QLabel;
class QModelIndex;
class QTableView;

// What the game would trip over in the map, as the designer works: a tool window of the
// workspace that lists the findings of the game-rule checks, the ones `qxm check` prints,
// each with its block, errors and warnings told apart. It follows every change of the
// document a moment after it, and only while it is shown. Enter or a double click on a
// line shows its block in the map view. Nothing is refused: a problem may stay in the map.
class ProblemsWindow : public QWidget {
    Q_OBJECT

public:
    // The window shortcut that shows and hides the window.
    static constexpr QKeyCombination Shortcut = QKeyCombination(Qt::Key_F8);
    static constexpr Qt::WindowFlags FrameFlags = toolwindow::FrameFlags;
    // How long after a change the map is checked again: the changes of a stroke, a paste
    // or several undos in a row are checked once, and a long stroke is checked as it goes.
    static constexpr int CheckDelayMs = 150;

    // `showBlock` scrolls the map view to a block and flashes it.
    ProblemsWindow(EditorDocument& document, std::function<void(qx::BlockPosition)> showBlock,
                   QWidget* parent = nullptr);

    // Shows the window's hidden frame on top of the workspace, leaving the keyboard with
    // the window that has it, or hides the shown frame. The first time, the frame goes to
    // the workspace's bottom right corner, away from the palettes.
    void toggle();

    // Checks the map now and lists what it finds: what a change leads to after the delay.
    void checkNow();
    std::vector<qx::Finding> findings() const;

    // "No problems", or the counts of those there are: "2 errors, 1 warning", "1 warning".
    static QString summaryText(qsizetype errors, qsizetype warnings);

    QTableView* lstProblems = nullptr;
    QLabel* lblSummary = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void scheduleCheck();
    void noteChange(const qx::DocumentChange& change);
    void jumpTo(const QModelIndex& index);

    EditorDocument& document_;
    std::function<void(qx::BlockPosition)> showBlock_;
    ProblemListModel* model_ = nullptr; // owned by Qt
    QTimer checkTimer_;
    bool placed_ = false;
};
