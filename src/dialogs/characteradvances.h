#pragma once

#include <QFont>
#include <QHash>
#include <array>

// The advance of each character in one font, measured once: enough to find which
// characters of a long text fall into a strip of pixels without laying the text out.
// Control characters count as blanks, which is how the boxes show them.
class CharacterAdvances {
public:
    // Forgets what was measured when the font changes.
    void setFont(const QFont& font);
    qreal operator()(QChar c) const;

private:
    QFont font_;
    mutable std::array<qreal, 256> latin_{};
    mutable bool latinMeasured_ = false;
    mutable QHash<char16_t, qreal> others_;
};
