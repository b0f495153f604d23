#include "view/blockrenderer.h"

void BlockRenderer::paintBlock(QImage&, QPoint, const qx::MapDocument&, int, int, std::uint8_t,
                               bool) {}

void BlockRenderer::drawSprites(QImage&, QPoint, const qx::SpriteList&) {}

QImage BlockRenderer::renderMap(const qx::MapDocument& doc, std::uint8_t, bool) {
    return QImage(doc.MapWidth * 16, doc.MapHeight * 16, QImage::Format_RGB32);
}
