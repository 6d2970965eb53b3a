// Float text through std::to_chars (which never reads the locale, unlike printf), with the
// exponent letter in capitals.
#include "platform/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace regolith {
namespace {

constexpr int kSignificantDigits = 7;

template <class Real>
std::string generalText(Real value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    // Ample: the longest is a sign, seven digits, a point and "e-324".
    std::array<char, 32> buffer;
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                std::chars_format::general, kSignificantDigits);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

}  // namespace

std::string numberText(float value) {
    return generalText(value);
}

std::string numberText(double value) {
    return generalText(value);
}

std::string numberText(int value) {
    return std::to_string(value);
}

}  // namespace regolith
