#pragma once

#include "document/blockcode.h"
#include "document/mapdocument.h"

#include <QPoint>
#include <QRect>

class QPainter;

namespace flagmarks {

// The trigger options the Options menu starts with: icon remains, function remains, acts
// automatically; not acts on fire, not acts on down.
constexpr std::uint8_t DefaultEventFlags =
    qx::eventflag::IconRemain | qx::eventflag::FunctionRemain | qx::eventflag::ActAutomatically;

// A block with a function whose trigger options are not the ones the Options menu starts
// with. A block without a function ("Do nothing") has nothing to trigger.
bool differFromDefaults(const qx::Block& b);

// Marks, in the function layer, every block of `blocks` (map blocks, those in view) whose
// options differ from the defaults: a small yellow square with a dark rim in the block's
// top right corner. Map block `firstBlock` is at the painter's origin, each block
// `blockPixels` wide.
void draw(QPainter& painter, const qx::MapDocument& doc, const QRect& blocks, QPoint firstBlock,
          int blockPixels);

// The mark's square inside a block of `blockPixels` whose top left pixel is `corner`.
QRect markRect(QPoint corner, int blockPixels);

} // namespace flagmarks
