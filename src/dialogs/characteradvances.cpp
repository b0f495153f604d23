#include "dialogs/characteradvances.h"

#include <QFontMetricsF>

void CharacterAdvances::setFont(const QFont& font) {
    if (font == font_ && latinMeasured_)
        return;
    font_ = font;
    latinMeasured_ = false;
    others_.clear();
}

qreal CharacterAdvances::operator()(QChar c) const {
    if (c.unicode() < 0x20)
        c = u' ';
    if (c.unicode() < 256) {
        if (!latinMeasured_) {
            const QFontMetricsF metrics(font_);
            for (int i = 0; i < 256; ++i)
                latin_[i] = metrics.horizontalAdvance(QChar(i < 0x20 ? 0x20 : i));
            latinMeasured_ = true;
        }
        return latin_[c.unicode()];
    }
    const auto known = others_.constFind(c.unicode());
    if (known != others_.constEnd())
        return *known;
    const qreal width = QFontMetricsF(font_).horizontalAdvance(c);
    others_.insert(c.unicode(), width);
    return width;
}
