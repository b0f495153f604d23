#pragma once

#include <QDialog>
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

    // The line of the list that shows message `index` with the text `text`: "7: Find the key".
    static QString listLine(int index, const QString& text);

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
