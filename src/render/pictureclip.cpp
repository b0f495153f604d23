/*
 * Finds cells by integer division; cell() leaves the index check to cellRect() and copies only a
 * non-empty rectangle.
 */
#include "render/pictureclip.h"

PictureClip::PictureClip(QImage picture, int rows, int columns)
    : picture_(std::move(picture)), rows_(rows), columns_(columns) {}

QRect PictureClip::cellRect(int index) const {
    if (!hasCell(index))
        return {};
    // Division rounds down: 100 pixels in 3 columns give cells of 33, the last pixel column in
    // none.
    const int w = picture_.width() / columns_;
    const int h = picture_.height() / rows_;
    return {(index % columns_) * w, (index / columns_) * h, w, h};
}

QImage PictureClip::cell(int index) const {
    const QRect r = cellRect(index);
    return r.isEmpty() ? QImage() : picture_.copy(r);
}
