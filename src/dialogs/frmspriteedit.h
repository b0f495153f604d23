#pragma once

#include "dialogs/linelistview.h"
#include "document/spritelinewidths.h"

#include <QDialog>
#include <memory>
#include <optional>

class EditorDocument;
enum class HistoryMove;
class Prompter;
class QLabel;
class QPushButton;
class QString;
namespace qx {
class EditCommand;
struct SpriteRecord;
} // namespace qx

// The sprite template manager: lists the map's sprite templates and active sprites and
// activates, deactivates, deletes and swaps them. Line i of each list is record i of its
// list in the document, made when the list shows it; the dialog keeps no other state. Every action
// is one step of the document's history and leaves both lists as UpdateView would build them,
// changing only the lines it must; a step undone or redone while the dialog is open rebuilds the
// list it changed.
class frmSpriteEdit : public QDialog {
    Q_OBJECT

public:
    frmSpriteEdit(EditorDocument& document, Prompter& prompter, QWidget* parent = nullptr);

    // Rebuilds both lists from the document, with no line selected.
    void UpdateView();

    // "Blob at 5, 3": a record's kind and start block.
    static QString spriteLine(const qx::SpriteRecord& record);
    // "0: Blob at 5, 3": the same after the template's number.
    static QString templateLine(int number, const qx::SpriteRecord& record);

    // Controls, named as the user sees them referred to; owned by Qt.
    QLabel* lblSpriteTemplates = nullptr;
    LineListView* lstSpriteTemplates = nullptr;
    QLabel* lblSprites = nullptr;
    LineListView* lstSprites = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdSwap = nullptr;
    QPushButton* cmdCreate = nullptr;
    QPushButton* cmdDeactivate = nullptr;

private:
    void createControls();
    void arrangeControls();
    void connectButtons();
    void showTemplates();
    void showSprites();
    // The lines' text from the document's records, made when a list shows them.
    QString templateLineAt(int row) const;
    QString spriteLineAt(int row) const;
    // After every change of a list's records: its sideways extent follows its widest line.
    void measureTemplates();
    void measureSprites();
    void measureFont();
    void measureCharacters();

    void Activate();
    void Deactivate();
    void Delete();
    void Swap();
    // The other template's number for a swap answer, or nullopt after telling the user
    // that it names no template.
    std::optional<int> swapPartner(const QString& answer);
    void dropSelections();
    void warn(const QString& text);
    // Applies one action of the dialog; the dialog updates its lines itself.
    void perform(std::unique_ptr<qx::EditCommand> command);
    // Whether the undo keys may take the step `move`; a step that would open a sprite
    // path is refused with a message.
    bool allowStep(HistoryMove move);
    void templatesChanged();
    void activeSpritesChanged();

    EditorDocument& document_;
    Prompter& prompter_;
    bool performing_ = false;
    std::optional<qx::SpriteLineWidths> widths_;
};
