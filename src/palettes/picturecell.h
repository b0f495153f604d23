#pragma once

#include <QImage>
#include <QWidget>

// One 16 x 16 picture of a palette that the user clicks to pick its item: the pictures
// imgShape(i) and imgFunction(i).
class PictureCell : public QWidget {
    Q_OBJECT

public:
    PictureCell(QImage picture, QWidget* parent);

    const QImage& picture() const { return picture_; }

signals:
    // A left-button press and release both on the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage picture_;
    bool pressed_ = false;
};
