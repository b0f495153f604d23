#pragma once

#include "document/robotstats.h"

#include <QDialog>
#include <array>
#include <optional>

class EditorDocument;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The robot's starting statistics: 21 numbers in text boxes and three equipment bits in
// check boxes. It works on the texts it shows; nothing reaches the document before OK,
// and an OK that changes the statistics is one step of the document's history.
class frmRobot : public QDialog {
    Q_OBJECT

public:
    frmRobot(EditorDocument& document, Prompter& prompter, QWidget* parent = nullptr);

    static constexpr int BoxCount = 21;
    static constexpr int CheckCount = 3;

    // Whether the user changed any box since the dialog was loaded.
    bool Changed() const { return changed_; }

    std::array<QLineEdit*, BoxCount> txtRobot{};
    std::array<QLabel*, BoxCount> lblRobot{};
    std::array<QCheckBox*, CheckCount> chkRobot{};
    QPushButton* cmdOK = nullptr;
    QPushButton* Command1 = nullptr;

private:
    void createControls();
    void addBox(int index, int row, int column);
    void addCheck(int index, int row, int column);
    void load();
    void accept() override;
    // The numbers typed into the boxes, or nullopt when one does not fit its field, which
    // has then been reported.
    std::optional<std::array<std::int16_t, BoxCount>> readBoxes();
    std::int16_t equipment() const;
    void store(const qx::RobotStats& stats);

    EditorDocument& document_;
    Prompter& prompter_;
    bool changed_ = false;
};
