// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace quil {

// Numbers as report text, the same under any process locale ("." as decimal point, no grouping).
// Rounding is half to even on the exact value of the double (2.5 -> "2", 0.125 at 2 decimals -> "0.12");
// a result that rounds to zero carries no minus sign.

// Fixed-point text with `decimals` digits after the point (0: no point).
std::string FormatFixed(double value, int decimals);

// The 23-character scientific form: blank or "-", one digit, ".", 14 digits, "E", sign, 4 exponent digits
// (15 significant digits, so 9.999999999999999 gives " 1.00000000000000E+0001").
std::string FormatScientific23(double value);

} // namespace quil
