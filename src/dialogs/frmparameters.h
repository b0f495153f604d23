#pragma once

#include "editor/parameterpicker.h"

#include <QWidget>
#include <vector>

class EditorDocument;
class Prompter;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;

// Asks for the parameters of the function just chosen in the palette and packs them into
// CurrentFunctionCode. It is not modal, so the palettes stay usable while it is open; it
// stays bound to the function it was opened for, whatever is selected meanwhile. It lives
// in a frame of the workspace; OK and Cancel set the document's tool and say so.
class frmParameters : public QWidget, public ParameterPicker {
    Q_OBJECT

public:
    frmParameters(EditorDocument& document, Prompter& prompter, QWidget* parent = nullptr);

    // The selection and tool mode that Cancel puts back; set by whoever shows the dialog.
    int BlockCancel = 0;
    int ModeCancel = 0;

    // The palette index whose parameters the dialog asks for.
    int functionIndex() const { return function_; }

    BlockFields blockFields() const override;
    void pickBlock(qx::BlockPosition p, qx::BlockPosition origin) override;
    bool takesIcon() const override;
    void pickIcon(int icon) override;
    void showPicked() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void addRow(int row, const QString& caption);
    void fitCheckBoxes();
    void setTabOrderFromRows();
    void cmdOK_Click();
    void cmdCancel_Click();
    void closeDialog();
    void centreInWorkspace();
    QMdiSubWindow* frame() const;
    // The row captioned `caption`, or null.
    QLineEdit* field(const char* caption) const;

    EditorDocument& document_;
    Prompter& prompter_;
    const int function_;
    std::vector<QLineEdit*> txtParams;
    QCheckBox* chkCopyParm[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool placed_ = false;
};
