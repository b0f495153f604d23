#pragma once

#include "editor/toolwindow.h"

#include <QKeySequence>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class EditorDocument;
class QListWidget;

// The undo history in view: a tool window of the workspace that lists the document's
// steps by name, oldest first, under a first line for the state before them. The line of
// the state the document is in is the current one, in bold; the steps after it, undone
// and still to redo, are grey; the state last saved carries "(saved)". A click on a line
// undoes or redoes, one step at a time, to that state.
class HistoryWindow : public QWidget {
    Q_OBJECT

public:
    // The window shortcut that shows and hides the window.
    static constexpr QKeyCombination Shortcut = Qt::CTRL | Qt::Key_H;
    // A frame with a title and a close button, which hides the window.
    static constexpr Qt::WindowFlags FrameFlags = toolwindow::FrameFlags;

    // `beforeStep`, when given, runs before the document is moved: it ends an edit in
    // progress, as it does for the undo keys.
    HistoryWindow(EditorDocument& document, std::function<void()> beforeStep,
                  QWidget* parent = nullptr);

    // Shows the window's hidden frame on top of the workspace, leaving the keyboard with
    // the window that has it, or hides the shown frame. The first time, the frame goes to
    // the workspace's top right corner, away from the palettes.
    void toggle();

    // The first line's text: the state before the steps listed.
    static QString startText(bool stepsDropped);

    QListWidget* lstSteps = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The document moves to the state of `row`: row 0 before every step listed, row n
    // after the n-th.
    void moveTo(int row);
    // Brings the list up to date with the history; nothing while hidden, as the list is
    // brought up to date when it is shown again.
    void showSteps();
    void forgetSteps();
    void followNames(const std::vector<std::string_view>& names, std::size_t dropped);
    void showMarks(std::size_t position, std::optional<std::size_t> saved);

    EditorDocument& document_;
    std::function<void()> beforeStep_;
    bool placed_ = false;
    // What the list shows: the names of its steps, the steps dropped before them and
    // each line's marks.
    std::vector<std::string_view> names_;
    std::size_t dropped_ = 0;
    std::vector<std::uint8_t> marks_;
    bool moving_ = false;
};
