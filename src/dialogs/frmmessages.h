#pragma once

#include <QDialog>
#include <cstddef>
#include <cstdint>
#include <string_view>

class EditorDocument;
class LineTextBox;
class QListWidget;
class QPushButton;

// The message editor: all 256 messages of the map, one line each, and a text box for the
// selected one. Edits go into the message table as they are typed; the edits of one
// message while it stays selected (until another is selected or the editor closes) are one
// step of the document's history. The text box keeps its own undo for its text; elsewhere
// in the window the undo keys undo the document's steps, and the editor shows them.
class frmMessages : public QDialog {
    Q_OBJECT

public:
    explicit frmMessages(EditorDocument& document, QWidget* parent = nullptr);

    // Shows the message of the selected line in txtMessage.
    void Update();
    // The number of the message shown in txtMessage.
    std::int16_t CurrentIndex() const { return currentIndex_; }

    // A list line shows this many characters of its message at most, then "…"; the
    // message itself keeps all of them. Longer lines would cost every keystroke in a long
    // message the layout of its whole text in the list.
    static constexpr std::size_t ListTextLength = 200;
    // The line of the list that shows message `index` with the text `text`: "7: Find the key".
    static QString listLine(int index, std::string_view text);

    LineTextBox* txtMessage = nullptr;
    QListWidget* lstMessages = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void createControls();
    void fillList();
    void selectionChanged();
    void keepOneSelected();
    void textChanged(const QString& text);
    void showLine(int index);
    // A message changed by an undo or redo: its line, and the box when it shows it.
    void messageChanged(int index);
    std::string_view message(int index) const;

    EditorDocument& document_;
    bool editing_ = false; // the change being reported is the box's own
    std::int16_t currentIndex_ = 0;
};
