#pragma once

#include <QPointer>
#include <QWidget>

class EditorDocument;
class QLabel;
class WorkspaceHost;

// What the four palettes share: a fixed client area designed in twips, a title for the
// workspace frame, and clearing the tool bar's picture when the palette goes away. A pick
// changes the tool through the document; the host is what lies outside the palette.
class PaletteWindow : public QWidget {
    Q_OBJECT

public:
    ~PaletteWindow() override;

protected:
    PaletteWindow(EditorDocument& document, WorkspaceHost& host, QWidget* parent,
                  const QString& objectName, const QString& title, QSize clientTwips);

    EditorDocument& document() const { return document_; }
    WorkspaceHost& host() const { return host_; }

    // Never refuses: the palettes have nothing to save.
    void closeEvent(QCloseEvent* event) override;

private:
    void clearToolPicture();

    EditorDocument& document_;
    WorkspaceHost& host_;
    // Held weakly: when the main window closes, the tool bar may be destroyed before the
    // palettes are.
    QPointer<QLabel> toolPicture_;
};
