#pragma once

// Texts a hurried or mischievous user types or pastes into a box: plausible numbers most
// of the time, and blanks, huge and negative numbers, other number forms, characters
// outside the 8-bit set, line breaks and very long texts the rest.

#include <QString>
#include <QStringList>
#include <random>

inline int randomBetween(std::mt19937& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

inline bool chance(std::mt19937& random, int percent) {
    return randomBetween(random, 0, 99) < percent;
}

inline QString oddText(std::mt19937& random) {
    static const QStringList odd = {
        QString(),
        QStringLiteral(" "),
        QStringLiteral("   "),
        QStringLiteral("\t"),
        QStringLiteral("0"),
        QStringLiteral("-1"),
        QStringLiteral("-0"),
        QStringLiteral("255"),
        QStringLiteral("256"),
        QStringLiteral("32767"),
        QStringLiteral("32768"),
        QStringLiteral("-32768"),
        QStringLiteral("-32769"),
        QStringLiteral("65535"),
        QStringLiteral("99999999999999999999999"),
        QStringLiteral("1e308"),
        QStringLiteral("-1e400"),
        QStringLiteral("&H7FFF"),
        QStringLiteral("&HFFFF"),
        QStringLiteral("&O777777"),
        QStringLiteral("&H"),
        QStringLiteral("253.5"),
        QStringLiteral("1,5"),
        QStringLiteral("0.5"),
        QStringLiteral(".5"),
        QStringLiteral("5."),
        QStringLiteral("+7"),
        QStringLiteral("12abc"),
        QStringLiteral("nan"),
        QStringLiteral("inf"),
        QStringLiteral("Äpfel über Öl"),
        QStringLiteral("日本語のテキスト"),
        QStringLiteral("😀 smile"),
        QStringLiteral("first line\nsecond line"),
        QStringLiteral("a\r\nb\rc"),
        QStringLiteral("tab\there"),
        QStringLiteral("\"quoted\" 'text' \\ back"),
        QStringLiteral("%s %n %d"),
    };
    switch (randomBetween(random, 0, 9)) {
    case 0:
    case 1:
    case 2:
        return QString::number(randomBetween(random, -5, 300));
    case 3:
        return QString::number(randomBetween(random, -40000, 70000));
    case 4: {
        // A long run of one of the 8-bit characters, or of any characters.
        QString text;
        const int length = randomBetween(random, 100, 2000);
        const bool latin1 = chance(random, 50);
        for (int i = 0; i < length; ++i)
            text +=
                QChar(latin1 ? randomBetween(random, 1, 255) : randomBetween(random, 1, 0xD7FF));
        return text;
    }
    default:
        return odd.at(randomBetween(random, 0, static_cast<int>(odd.size()) - 1));
    }
}
