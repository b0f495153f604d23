#pragma once

#include <QPointer>
#include <QWidget>

class frmMain;
class QLabel;

// What the four palettes share: a fixed client area designed in twips, a title for the
// workspace frame, and clearing the tool bar's picture when the palette goes away.
class PaletteWindow : public QWidget {
    Q_OBJECT

public:
    ~PaletteWindow() override;

protected:
    PaletteWindow(frmMain& main, QWidget* parent, const QString& objectName, const QString& title,
                  QSize clientTwips);

    frmMain& mainWindow() const { return main_; }

    // Never refuses: the palettes have nothing to save.
    void closeEvent(QCloseEvent* event) override;

private:
    void clearToolPicture();

    frmMain& main_;
    // Held weakly: when the main window closes, the tool bar may be destroyed before the
    // palettes are.
    QPointer<QLabel> toolPicture_;
};
