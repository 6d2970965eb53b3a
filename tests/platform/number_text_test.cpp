// Float and integer text as shown on screen.
#include "platform/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace regolith {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.value << " shown as " << c.text;
}

class NumberTextFloatTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(NumberTextFloatTest, ShowsAtMostSevenSignificantDigits) {
    EXPECT_EQ(numberText(GetParam().value), GetParam().text);
    // The money is a double: holding a float's value, it must read exactly as that float.
    EXPECT_EQ(numberText(static_cast<double>(GetParam().value)), GetParam().text);
}

// Seven digits are kept and trailing zeros dropped: 12345678 gives 1.234568E+07. Plain decimals
// run up to 9999999 and down at least to 0.0001; 10000000 and 1.5e-5 take an exponent of at least
// two digits. Negative zero loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Values, NumberTextFloatTest,
    ::testing::Values(FloatCase{500, "500"}, FloatCase{1234567.8f, "1234568"},
                      FloatCase{9999999, "9999999"}, FloatCase{10000000, "1E+07"},
                      FloatCase{12345678, "1.234568E+07"}, FloatCase{5.05f, "5.05"},
                      FloatCase{0.1f, "0.1"}, FloatCase{0, "0"}, FloatCase{-0.0f, "0"},
                      FloatCase{-3.5f, "-3.5"}, FloatCase{0.0001f, "0.0001"},
                      FloatCase{1.5e-5f, "1.5E-05"}, FloatCase{3.4e38f, "3.4E+38"},
                      FloatCase{1e-45f, "1.401298E-45"}, FloatCase{-2e20f, "-2E+20"},
                      FloatCase{1.0f / 3.0f, "0.3333333"}, FloatCase{2.5e-7f, "2.5E-07"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), "NaN"},
                      FloatCase{std::numeric_limits<float>::infinity(), "Infinity"},
                      FloatCase{-std::numeric_limits<float>::infinity(), "-Infinity"}));

// 16777217 is 2^24 + 1, the first whole number a float cannot hold. 100000007 rounds to
// 1.000000E+08 at seven digits and shows as 1E+08, and 1e300 lies beyond a float's range, so the
// value cannot pass through a float on its way to text.
TEST(NumberTextDouble, RoundsWholeUnitsPastAFloatToSevenDigits) {
    EXPECT_EQ(numberText(16777217.0), "1.677722E+07");
    EXPECT_EQ(numberText(100000007.0), "1E+08");
    EXPECT_EQ(numberText(123456789012.0), "1.234568E+11");
    EXPECT_EQ(numberText(1e300), "1E+300");
}

TEST(NumberTextInt, IsPlainDecimal) {
    EXPECT_EQ(numberText(0), "0");
    EXPECT_EQ(numberText(10000000), "10000000");
    EXPECT_EQ(numberText(-42), "-42");
    // The lowest int has no positive counterpart, so its text cannot come from negating it as an
    // int.
    EXPECT_EQ(numberText(std::numeric_limits<int>::min()), "-2147483648");
}

}  // namespace
}  // namespace regolith
