#pragma once

#include <QValidator>

// Refuses any edit that would put a character into a text box that the map's 8-bit
// character set cannot hold, so that what the user sees is what the map file stores.
// A paste that holds such a character is refused as a whole.
class CharsetValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
