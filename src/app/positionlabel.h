#pragma once

#include <QChar>
#include <QHash>
#include <QImage>
#include <QString>
#include <QWidget>

// The tool bar's block position ("12, 34"). During a drag its text changes with nearly
// every pointer move; a QLabel lays out and shapes its text again for each change and
// each paint, which costs more than editing and drawing the block. This label draws each
// character from a picture made once per character, font, colours and pixel ratio, over
// its own background, so a new position is a handful of small copies.
class PositionLabel : public QWidget {
    Q_OBJECT

public:
    explicit PositionLabel(QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Glyph {
        QImage picture;
        qreal advance = 0;
    };
    const Glyph& glyph(QChar c, qreal pixelRatio);

    QString text_;
    QHash<QChar, Glyph> glyphs_;
    qreal glyphRatio_ = 0;
};
