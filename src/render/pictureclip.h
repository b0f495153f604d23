#pragma once

#include <QImage>
#include <QRect>

// One picture cut into equal cells, numbered row by row from 0: the whole picture or the
// cell with a given index.
class PictureClip {
public:
    PictureClip() = default;
    PictureClip(QImage picture, int rows, int columns);

    const QImage& picture() const { return picture_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    int cellCount() const { return rows_ * columns_; }
    bool hasCell(int index) const { return index >= 0 && index < cellCount(); }

    // The cell's place in the picture; an empty rectangle for an index without a cell.
    QRect cellRect(int index) const;
    // A copy of the cell; a null image for an index without a cell.
    QImage cell(int index) const;

private:
    QImage picture_;
    int rows_ = 0;
    int columns_ = 0;
};
