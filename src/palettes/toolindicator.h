#pragma once

#include "palettes/showntool.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <optional>

class EditorDocument;
class PositionLabel;
class QLabel;

// The tool bar's one line: "Block:", the picture of the current item (imgCurBlock), what
// the tool does (lblFuncDesc) and the block under the pointer (lblXY). The document tells
// it when the tool changes; the map view gives it the pointer's block.
class ToolIndicator : public QWidget {
    Q_OBJECT

public:
    explicit ToolIndicator(QWidget* parent = nullptr);

    // Shows the tool whenever the document says it changed.
    void follow(EditorDocument& document);
    // Brings the picture and the description up to date with the current tool of the
    // document followed; nothing before follow. Resets a CurrentItem that is too large
    // for the tool, through the document.
    void showCurrentTool();
    // showCurrentTool, unless the indicator already shows the current tool: for the map
    // view's every paint, which must not redraw the tool bar for nothing.
    void followCurrentTool();
    // What the indicator last showed; nullopt before it first showed a tool.
    const std::optional<ShownTool>& shownTool() const { return shown_; }

    // What a held modifier key will make the next click do, shown in lblFuncDesc in
    // place of the tool's description; an empty hint shows the description again.
    void showHint(const QString& hint);
    const QString& hint() const { return hint_; }

    // The pointer's block, as "12, 34"; repaints only when the text differs.
    void setPosition(const QString& text);
    // Gives lblFuncDesc the width its text needs, as far as the bar has room, and the
    // whole text as its tool tip.
    void fitDescription();

    // Owned by Qt; named as the user sees them referred to.
    QLabel* Label1 = nullptr;
    QLabel* imgCurBlock = nullptr;
    QLabel* lblFuncDesc = nullptr;
    PositionLabel* lblXY = nullptr;

protected:
    bool event(QEvent* event) override;

private:
    void layOut();
    void showTool(const qx::Qxrked& state);
    void showPicture(const QImage& picture, const QString& name);
    void showIcon(int icon);
    void showShape(std::uint8_t item);
    void showFunction(std::uint8_t item, const std::optional<qx::FunctionCode>& code);
    void showSprite(std::uint8_t item, bool placingPath);

    QPointer<EditorDocument> document_; // held weakly: the main window destroys it first
    std::optional<ShownTool> shown_;
    QString hint_;
    QString description_; // the tool's, while a hint is shown
    QRect funcDescPlace_; // the labels as laid out for the system font
    QRect xyPlace_;
};
