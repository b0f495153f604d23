#pragma once

#include <QDialog>
#include <cstddef>
#include <cstdint>
#include <string_view>

class frmMain;
class QLineEdit;
class QListWidget;
class QPushButton;

// The message editor: all 256 messages of the map, one line each, and a text box for the
// selected one. Edits go into the message table as they are typed; nothing is undone.
class frmMessages : public QDialog {
    Q_OBJECT

public:
    explicit frmMessages(frmMain& main, QWidget* parent = nullptr);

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

    QLineEdit* txtMessage = nullptr;
    QListWidget* lstMessages = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void fillList();
    void selectionChanged();
    void keepOneSelected();
    void textChanged(const QString& text);
    std::string_view message(int index) const;

    frmMain& main_;
    std::int16_t currentIndex_ = 0;
};
