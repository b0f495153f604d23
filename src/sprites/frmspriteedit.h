#pragma once

#include "dialogs/linelistwidget.h"

#include <QDialog>
#include <optional>

class frmMain;
class QLabel;
class QPushButton;
class QString;
namespace qx {
struct SpriteRecord;
}

// The sprite template manager: lists the map's sprite templates and active sprites and
// activates, deactivates, deletes and swaps them. Line i of each list is record i of its
// list in the document; the dialog keeps no other state. Every change leaves both lists
// as UpdateView would build them, changing only the lines it must.
class frmSpriteEdit : public QDialog {
    Q_OBJECT

public:
    explicit frmSpriteEdit(frmMain& main, QWidget* parent = nullptr);

    // Rebuilds both lists from the document, with no line selected.
    void UpdateView();

    // "Blob at 5, 3": a record's kind and start block.
    static QString spriteLine(const qx::SpriteRecord& record);
    // "0: Blob at 5, 3": the same after the template's number.
    static QString templateLine(int number, const qx::SpriteRecord& record);

    // Controls, named as the user sees them referred to; owned by Qt.
    QLabel* lblSpriteTemplates = nullptr;
    LineListWidget* lstSpriteTemplates = nullptr;
    QLabel* lblSprites = nullptr;
    LineListWidget* lstSprites = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSwap = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdDeactivate = nullptr;

private:
    void createControls();
    void arrangeControls();
    void connectButtons();

    void Activate();
    void Deactivate();
    void Delete();
    void Swap();
    // The other template's number for a swap answer, or nullopt after telling the user
    // that it names no template.
    std::optional<int> swapPartner(const QString& answer);
    void dropSelections();
    void renumberTemplateLines(int first, int last);
    void warn(const QString& text);
    void markChanged();

    frmMain& main_;
};
