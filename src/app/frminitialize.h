#pragma once

#include <QDialog>
#include <cstdint>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the width and height of a new map. OK checks the sizes; Cancel (and Escape)
// means the user gave up on the new map, and New then ends the program.
class frmInitialize : public QDialog {
    Q_OBJECT

public:
    explicit frmInitialize(Prompter& prompter, QWidget* parent = nullptr);

    std::uint8_t mapWidth() const { return width_; }
    std::uint8_t mapHeight() const { return height_; }

    QLabel* Label1 = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtHeight = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    static constexpr int MinimumSize = 20;
    static constexpr int MaximumSize = 255;

private:
    void accept() override;

    Prompter& prompter_;
    std::uint8_t width_ = 0;
    std::uint8_t height_ = 0;
};
