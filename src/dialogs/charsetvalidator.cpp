#include "dialogs/charsetvalidator.h"

#include "dialogs/charsettext.h"

QValidator::State CharsetValidator::validate(QString& input, int&) const {
    return qx::fitsCharset(input) ? Acceptable : Invalid;
}
