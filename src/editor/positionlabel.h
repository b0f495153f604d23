#pragma once

#include <QChar>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

// The tool bar's block position ("12, 34"). During a drag its text changes with nearly
// every pointer move; a QLabel lays out and shapes its text again for each change and
// each paint, which costs more than editing and drawing the block. This label puts its
// picture together from pictures made once per character, font, colours and pixel ratio,
// over its own background, so a new position is a handful of small copies and one copy
// to the window.
class PositionLabel : public QWidget {
    Q_OBJECT

public:
    explicit PositionLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Glyph {
        QImage picture;
        qreal advance = 0;
    };
    const Glyph& glyph(QChar c, qreal pixelRatio);
    void compose(qreal pixelRatio);

    QString text_;
    QHash<QChar, Glyph> glyphs_;
    qreal glyphRatio_ = 0;
    QImage shown_;
    bool composed_ = false;
};
