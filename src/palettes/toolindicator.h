#pragma once

#include "palettes/currenttool.h"

#include <QRect>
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

    // Brings the picture and the description up to date with the current tool. May reset
    // a CurrentItem that is too large for the tool.
    void showTool(qx::Qxrked& state);
    // showTool, unless the indicator already shows the current tool.
    void followTool(qx::Qxrked& state);
    // What showTool last showed; nullopt before its first call.
    const std::optional<ShownTool>& shownTool() const { return shown_; }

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
    void showPicture(const QImage& picture, const QString& name);
    void showIcon(int icon);
    void showShape(std::uint8_t& item);
    void showFunction(std::uint8_t& item, const std::optional<qx::FunctionCode>& code);
    void showSprite(std::uint8_t& item, bool placingPath);

    std::optional<ShownTool> shown_;
    QRect funcDescPlace_; // the labels as laid out for the system font
    QRect xyPlace_;
};
