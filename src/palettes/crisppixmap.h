#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>

class QPainter;

// The game's pictures are pixel art: they are only ever enlarged by repeating pixels,
// never by filtering, whatever the screen's scale.

// A pixmap of `image` enlarged by nearest neighbour to `devicePixelRatio`, so that the
// painter copies it one to one instead of resampling it.
QPixmap crispPixmap(const QImage& image, qreal devicePixelRatio);

// Draws `image` into `target` without smoothing.
void drawCrisp(QPainter& painter, const QRect& target, const QImage& image);
