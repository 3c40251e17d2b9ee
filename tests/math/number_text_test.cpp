// Doubles as text: the characters of std::to_chars where the C++ library has
// it (libstdc++ here; the browser's libc++ does not), over the awkward values
// and a few million random ones, and the reader against from_chars.
#include "math/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

#if defined(__cpp_lib_to_chars)
constexpr bool kHaveFloatingCharconv = true;

std::string ToChars(double value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

double FromChars(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
#else
constexpr bool kHaveFloatingCharconv = false;
std::string ToChars(double) { return {}; }
double FromChars(const std::string&) { return 0; }
#endif

double Next(double value, int steps) {
  for (; steps > 0; --steps) value = std::nextafter(value, std::numeric_limits<double>::infinity());
  for (; steps < 0; ++steps)
    value = std::nextafter(value, -std::numeric_limits<double>::infinity());
  return value;
}

// Counts the values whose text differs from to_chars', naming the first few.
class Comparison {
 public:
  void Check(double value) {
    if (!std::isfinite(value)) return;  // the scaled cases can overflow
    ++checked_;
    const std::string want = ToChars(value);
    const std::string got = number_text::Shortest(value);
    if (got == want) return;
    if (++differing_ <= 10) {
      ADD_FAILURE() << std::hexfloat << value << ": to_chars " << want << ", ours " << got;
    }
  }
  long checked() const { return checked_; }
  long differing() const { return differing_; }

 private:
  long checked_ = 0;
  long differing_ = 0;
};

TEST(NumberText, AwkwardValuesPrintAsToCharsDoes) {
  if (!kHaveFloatingCharconv) GTEST_SKIP() << "this C++ library has no floating-point to_chars";
  const double kMin = std::numeric_limits<double>::min();
  const double kMax = std::numeric_limits<double>::max();
  const double kTiny = std::numeric_limits<double>::denorm_min();
  std::vector<double> values = {0.0,
                                -0.0,
                                kTiny,
                                2 * kTiny,
                                3 * kTiny,
                                Next(kMin, -1),
                                kMin,
                                Next(kMin, 1),
                                kMax,
                                Next(kMax, -1),
                                0.1 + 0.2,
                                0.1,
                                0.3,
                                1.0 / 3,
                                2.0 / 3,
                                1e21,
                                1e22,
                                1e23,
                                123e20,  // exactly 12300000000000001048576
                                5e-324,
                                1e-7,
                                1.5e-7,
                                1e-5,
                                1.2e-4,
                                0.001,
                                0.0001,
                                123456.0,
                                1234567.0,
                                100000.0,
                                1000000.0,
                                1e15,
                                1e16,
                                9007199254740992.0,  // 2^53
                                9007199254740993.0,
                                9007199254740994.0,
                                18014398509481984.0,
                                1.7976931348623157e308,
                                2.2250738585072014e-308,
                                4.9406564584124654e-324,
                                60.0,
                                0.5,
                                0.25,
                                1.0 / 60,
                                3.14159,
                                640.0,
                                -480.5,
                                1e100,
                                1e-100,
                                1e300,
                                123456789012345678901.0};
  // Powers of ten and their neighbours: where fixed and scientific swap, and
  // where the digits roll over to one more.
  for (int exponent = -325; exponent <= 308; ++exponent) {
    const double power = std::strtod(("1e" + std::to_string(exponent)).c_str(), nullptr);
    for (int step = -3; step <= 3; ++step) values.push_back(Next(power, step));
    values.push_back(1.5 * power);
    values.push_back(9.5 * power);
    values.push_back(1.25 * power);
  }
  // Powers of two and their neighbours: there the value's interval is
  // lopsided, and the nearest short decimal can lie on the far side.
  for (int exponent = -1074; exponent <= 1023; ++exponent) {
    const double power = std::ldexp(1.0, exponent);
    for (int step = -2; step <= 2; ++step) values.push_back(Next(power, step));
  }
  // Whole numbers up to 2^53 and beyond, printed with all their digits.
  for (int bits = 0; bits <= 80; ++bits) {
    const double power = std::ldexp(1.0, bits);
    for (int step = -2; step <= 2; ++step) values.push_back(Next(power, step));
    values.push_back(power * 3);
    values.push_back(power * 5 + 1);
  }
  Comparison comparison;
  for (double value : values) {
    comparison.Check(value);
    comparison.Check(-value);
  }
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
}

TEST(NumberText, RandomValuesPrintAsToCharsDoes) {
  if (!kHaveFloatingCharconv) GTEST_SKIP() << "this C++ library has no floating-point to_chars";
  std::mt19937_64 random(20261215);
  Comparison comparison;
  // Every bit pattern alike: mostly long digit strings at any exponent.
  while (comparison.checked() < 2'000'000) {
    const double value = std::bit_cast<double>(random());
    if (std::isfinite(value)) comparison.Check(value);
  }
  // Numbers of the sizes the game's state has: whole numbers, and short
  // decimals from a few digits scaled by a power of ten.
  std::uniform_int_distribution<int> scale(-12, 12);
  for (int i = 0; i < 500'000; ++i) {
    const uint64_t whole = random() >> (random() % 64);
    comparison.Check(static_cast<double>(whole));
    const double digits = static_cast<double>(random() % 100000);
    comparison.Check(digits * std::pow(10.0, scale(random)));
  }
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
}

// What the trace has always shown for the values it shows most, written
// out, so the layout is checked on a library without to_chars too.
TEST(NumberText, CommonValuesKeepTheirText) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {30.0, "30"},
      {-400.0, "-400"},
      {0.5, "0.5"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.0 / 3, "0.3333333333333333"},
      {0.001, "0.001"},
      {0.0001, "1e-04"},
      {1.5e-7, "1.5e-07"},
      {123456.0, "123456"},
      {1e15, "1e+15"},
      {120000.0, "120000"},
      {1e21, "1e+21"},
      {9007199254740993.0, "9007199254740992"},
      {123e20, "1.23e+22"},
      {5e-324, "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text::Shortest(c.value), c.text) << c.text;
  std::string appended = "x=";
  number_text::AppendShortest(appended, 2.5);
  EXPECT_EQ(appended, "x=2.5");
}

double Read(const std::string& text) {
  return number_text::ReadDecimal(text.data(), text.data() + text.size());
}

TEST(NumberText, ReadsDecimalsAsFromCharsAndStrtodDo) {
  const char* const texts[] = {
      "0",
      "0.5",
      "123.456",
      "1e21",
      "1E-7",
      "2.5e+3",
      ".5",
      "5.",
      "0.1",
      "0.30000000000000004",
      "9007199254740993",
      "0.1000000000000000055511151231257827021181583404541015625",  // 0.1 exactly
      "0.1000000000000000194289029309402394574135541915893554687",  // just under halfway up
      "2.4703282292062327e-324",  // just under half the smallest subnormal: 0
      "2.4703282292062328e-324",  // just over: the smallest subnormal
      "4.9406564584124654e-324",
      "1e-400",
      "1e400",
      "1e99999999999999999999",
      "0.00000000000000000000000000000000000000000000000000000000000000000000000000001",
      "123456789012345678901234567890e-10",
  };
  for (const char* text : texts) {
    const double strtodValue = std::strtod(text, nullptr);
    const double read = Read(text);
    EXPECT_EQ(std::bit_cast<uint64_t>(read), std::bit_cast<uint64_t>(strtodValue)) << text;
    // from_chars reports values past the range instead of giving them.
    if (kHaveFloatingCharconv && std::isfinite(read) && read != 0 && std::fabs(read) >= 1e-307) {
      EXPECT_EQ(read, FromChars(text)) << text;
    }
  }
  // The token ends where the caller says, not at a NUL.
  const std::string longer = "12.5e3,7";
  EXPECT_EQ(number_text::ReadDecimal(longer.data(), longer.data() + 4), 12.5);
}

TEST(NumberText, PrintedValuesReadBackExactly) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 200'000; ++i) {
    const double value = std::bit_cast<double>(random());
    if (!std::isfinite(value)) continue;
    const std::string text = number_text::Shortest(value);
    ASSERT_EQ(std::bit_cast<uint64_t>(Read(text)), std::bit_cast<uint64_t>(value)) << text;
  }
}

// Some locale writes the decimal point as a comma; neither way through text
// may follow it. Skipped where no such locale is installed.
TEST(NumberText, ALocaleWithADecimalCommaChangesNothing) {
  const char* const names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                               "de_DE",       "fr_FR",      "ru_RU.UTF-8", "nl_NL.UTF-8"};
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  for (const char* name : names) {
    if (std::setlocale(LC_NUMERIC, name) != nullptr &&
        std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
      comma = true;
      break;
    }
  }
  if (!comma) {
    std::setlocale(LC_NUMERIC, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma here";
  }
  const std::string shortThird = number_text::Shortest(1.0 / 3);
  const std::string small = number_text::Shortest(1.5e-7);
  const double read = Read("123.456");
  const double readExponent = Read("2.5e-3");
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(shortThird, "0.3333333333333333");
  EXPECT_EQ(small, "1.5e-07");
  EXPECT_EQ(read, 123.456);
  EXPECT_EQ(readExponent, 0.0025);
}

}  // namespace
