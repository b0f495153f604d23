#pragma once

#include <string>

namespace qx {

// The tool bar's way of showing a number: a blank before a value of 0 or more, the
// minus sign (and no blank) before a negative one. " 12", "-3".
std::string numberText(long long value);
// Plain decimal: digits, with a minus sign before a negative value.
std::string plainNumber(long long value);

} // namespace qx
