// SPDX-License-Identifier: MIT
#include "core/NumberFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace quil {
namespace {

// True when the text holds no digit other than 0.
bool allZero(std::string_view digits)
{
    // A sign or point also passes, so "-0.00" counts as zero, as does an empty text.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c < '1' || c > '9'; });
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NAN" : (value < 0 ? "-INF" : "INF");
    }
    // A negative count acts as 0. The cap keeps the longest result inside the buffer: 309 whole
    // digits, a sign, the point and 30 decimals make 341 characters.
    decimals = std::clamp(decimals, 0, 30);
    // std::to_chars rounds the exact binary value, ties to even, without consulting any locale.
    std::array<char, 400> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    std::string text(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // -0.004 at 2 decimals arrives as "-0.00" and leaves as "0.00"; "-0.01" keeps its sign.
    if (!text.empty() && text.front() == '-' && allZero(text)) {
        text.erase(0, 1);
    }
    return text;
}

std::string FormatScientific23(double value)
{
    if (!std::isfinite(value)) {
        std::string text = FormatFixed(value, 0);
        // Padded on the left to the full width: "-INF" gets 19 blanks.
        text.insert(0, 23 - text.size(), ' ');
        return text;
    }
    std::array<char, 64> buffer{};
    const auto [end, ec] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific, 14);
    const std::string_view raw(buffer.data(), ec == std::errc{} ? end : buffer.data());
    // raw: [-]d.ddddddddddddddde[+-]x[x..]
    const std::size_t e = raw.find('e');
    std::string_view mantissa = raw.substr(0, e);
    // atoi accepts the leading "+" that to_chars writes, as in "e+05".
    const int exponent = e == std::string_view::npos ? 0 : std::atoi(std::string(raw.substr(e + 1)).c_str());
    bool negative = !mantissa.empty() && mantissa.front() == '-';
    if (negative) {
        mantissa.remove_prefix(1);
    }
    // Minus zero takes the blank sign place too.
    if (allZero(mantissa)) {
        negative = false;
    }
    std::string text;
    text.reserve(23);
    text += negative ? '-' : ' ';
    text += mantissa;
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const std::string digits = std::to_string(std::abs(exponent));
    // At least four exponent digits: 5 becomes "0005", 308 becomes "0308". With sign, 16 mantissa
    // characters, "E" and exponent sign that makes 23.
    text.append(digits.size() < 4 ? 4 - digits.size() : 0, '0');
    text += digits;
    return text;
}

} // namespace quil
