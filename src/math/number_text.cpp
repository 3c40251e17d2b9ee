#include "math/number_text.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace number_text {

namespace {

// digits * 10^exponent.
struct Decimal {
  uint64_t digits;
  int exponent;
};

constexpr uint64_t kPowersOfTen[] = {1,
                                     10,
                                     100,
                                     1000,
                                     10000,
                                     100000,
                                     1000000,
                                     10000000,
                                     100000000,
                                     1000000000,
                                     10000000000,
                                     100000000000,
                                     1000000000000,
                                     10000000000000,
                                     100000000000000,
                                     1000000000000000,
                                     10000000000000000,
                                     100000000000000000};

// 17 significant digits tell every double apart.
constexpr int kMaxDigits = 17;

int DigitCount(uint64_t n) {
  int count = 1;
  while (count < kMaxDigits + 1 && n >= kPowersOfTen[count]) ++count;
  return count;
}

// Read back as "<digits>e<exponent>": with no decimal point in it, no locale
// changes how strtod reads it.
double ReadBack(Decimal d) {
  char text[48];
  char* p = text + 24;
  char* const digitsEnd = p;
  do {
    *--p = static_cast<char>('0' + d.digits % 10);
    d.digits /= 10;
  } while (d.digits != 0);
  const size_t length = static_cast<size_t>(digitsEnd - p);
  char* out = text;
  for (size_t i = 0; i < length; ++i) *out++ = p[i];
  std::snprintf(out, static_cast<size_t>(text + sizeof text - out), "e%d", d.exponent);
  return std::strtod(text, nullptr);
}

// The digits of `text` ("d.ddde+x", the point whatever the locale makes
// it: every character before the 'e' that is no digit is skipped) and the
// exponent of the first.
struct Digits {
  char digits[48];
  int count;
  int exponent;
};

Digits ReadDigits(const char* text) {
  Digits d{};
  const char* p = text;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9' && d.count < static_cast<int>(sizeof d.digits)) {
      d.digits[d.count++] = *p;
    }
  }
  d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  return d;
}

// A positive finite value's first 40 significant digits, correctly rounded:
// enough to round it to any shorter length, except when what follows that
// length is a 5 and zeros only, where the digits past these decide.
Digits LongDigits(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.39e", value);
  return ReadDigits(text);
}

// A positive finite value correctly rounded to `count` significant digits.
Decimal Rounded(double value, const Digits& long_, int count) {
  Decimal d{0, long_.exponent - (count - 1)};
  for (int i = 0; i < count; ++i)
    d.digits = d.digits * 10 + static_cast<uint64_t>(long_.digits[i] - '0');
  const char next = long_.digits[count];
  bool rest = false;
  for (int i = count + 1; i < long_.count; ++i) rest = rest || long_.digits[i] != '0';
  if (next == '5' && !rest) {
    // Exactly half, or more digits further on: printf rounds the value itself.
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    const Digits exact = ReadDigits(text);
    d = {0, exact.exponent - (count - 1)};
    for (int i = 0; i < exact.count; ++i)
      d.digits = d.digits * 10 + static_cast<uint64_t>(exact.digits[i] - '0');
    return d;
  }
  if (next > '5' || (next == '5' && rest)) {
    if (++d.digits == kPowersOfTen[count]) {
      d.digits = kPowersOfTen[count - 1];
      ++d.exponent;
    }
  }
  return d;
}

// The nearest decimal of `count` significant digits that reads back to the
// value, if there is one. Only the two decimals of that length on either
// side of the value can: the correctly rounded one, and when that misses
// (the value's interval is lopsided at a power of two) the one on the other
// side.
std::optional<Decimal> WithDigits(double value, const Digits& long_, int count) {
  const Decimal nearest = Rounded(value, long_, count);
  const double back = ReadBack(nearest);
  if (back == value) return nearest;
  Decimal other = nearest;
  if (back > value) {
    if (--other.digits < kPowersOfTen[count - 1]) {
      other.digits = kPowersOfTen[count] - 1;
      --other.exponent;
    }
  } else if (++other.digits == kPowersOfTen[count]) {
    other.digits = kPowersOfTen[count - 1];
    ++other.exponent;
  }
  if (ReadBack(other) == value) return other;
  return std::nullopt;
}

// The fewest significant digits that read back to a positive finite value.
// A decimal that reads back with n digits also does with n + 1 (a zero
// appended), so the length is found by halving.
Decimal ShortestDigits(double value) {
  const Digits long_ = LongDigits(value);
  int low = 1;
  int high = kMaxDigits;
  std::optional<Decimal> best;  // the one found with `high` digits
  // Whole numbers and short fractions end in zeros: their length is a bound
  // to start from, mostly the answer itself.
  int significant = long_.count;
  while (significant > 1 && long_.digits[significant - 1] == '0') --significant;
  if (significant < kMaxDigits) {
    best = WithDigits(value, long_, significant);
    if (best) high = significant;
  }
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (auto found = WithDigits(value, long_, middle)) {
      best = found;
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  if (!best) best = WithDigits(value, long_, kMaxDigits);
  Decimal d = best ? *best : Rounded(value, long_, kMaxDigits);
  while (d.digits % 10 == 0 && d.digits != 0) {
    d.digits /= 10;
    ++d.exponent;
  }
  return d;
}

void AppendDigits(std::string& out, uint64_t n) {
  char text[24];
  const int length = std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(n));
  out.append(text, static_cast<size_t>(length));
}

}  // namespace

void AppendShortest(std::string& out, double value) {
  const bool negative = std::signbit(value);
  const double magnitude = negative ? -value : value;
  if (negative) out += '-';
  if (magnitude == 0) {
    out += '0';
    return;
  }
  const Decimal d = ShortestDigits(magnitude);
  const int length = DigitCount(d.digits);
  // Fixed notation when it is no longer than scientific: scientific spends
  // a point (with more than one digit) and four characters of exponent
  // ("e+dd"), fixed spends the zeros before or after the digits and a point.
  // This is the rule of libstdc++'s to_chars; exponents of three digits only
  // come with numbers far outside these bounds.
  const int lowest = length == 1 ? -3 : -(length + 3);
  const int highest = length == 1 ? 4 : 5;
  if (d.exponent >= lowest && d.exponent <= highest) {
    if (d.exponent >= 0) {
      // A whole number: all its digits, which past 2^53 are not the
      // shortest digits followed by zeros. %.0f writes them exactly.
      char text[32];
      const int written = std::snprintf(text, sizeof text, "%.0f", magnitude);
      out.append(text, static_cast<size_t>(written));
      return;
    }
    std::string digits;
    AppendDigits(digits, d.digits);
    const int whole = length + d.exponent;  // digits before the point
    if (whole <= 0) {
      out += "0.";
      out.append(static_cast<size_t>(-whole), '0');
      out += digits;
    } else {
      out.append(digits, 0, static_cast<size_t>(whole));
      out += '.';
      out.append(digits, static_cast<size_t>(whole));
    }
    return;
  }
  std::string digits;
  AppendDigits(digits, d.digits);
  out += digits[0];
  if (length > 1) {
    out += '.';
    out.append(digits, 1);
  }
  const int exponent = d.exponent + length - 1;
  char text[16];
  const int written = std::snprintf(text, sizeof text, "e%c%02d", exponent < 0 ? '-' : '+',
                                    exponent < 0 ? -exponent : exponent);
  out.append(text, static_cast<size_t>(written));
}

std::string Shortest(double value) {
  std::string out;
  AppendShortest(out, value);
  return out;
}

double ReadDecimal(const char* begin, const char* end) {
  // strtod reads the decimal point of the current C locale. The game never
  // calls setlocale, so that is the "C" locale's '.', but the copy spells
  // the point as the locale does in case something else changed it.
  const char* point = std::localeconv()->decimal_point;
  std::string text;
  text.reserve(static_cast<size_t>(end - begin) + 4);
  for (const char* p = begin; p != end; ++p) {
    if (*p == '.')
      text += point;
    else
      text += *p;
  }
  return std::strtod(text.c_str(), nullptr);
}

}  // namespace number_text
