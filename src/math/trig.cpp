// Sine, cosine, tangent and arc tangent from additions, multiplications and
// divisions only (see trig.h for why). The polynomials are the classic
// minimax fits on [-pi/4, pi/4]; each constant is written out to the digits
// that pin its double exactly.
#include "math/trig.h"

#include <cmath>
#include <cstdint>

#include "math/bit_cast.h"

namespace trig {

namespace {

// The upper 32 bits of a double without its sign: the exponent and the
// first 20 bits of the fraction, which is all the range checks need.
uint32_t HighMagnitude(double x) {
  return static_cast<uint32_t>(math::BitCast<uint64_t>(x) >> 32) & 0x7fffffffu;
}

int BiasedExponent(double x) { return static_cast<int>(HighMagnitude(x) >> 20); }

// x with the lower 32 bits of its fraction cleared: a value whose products
// with short numbers are exact.
double UpperHalf(double x) {
  return math::BitCast<double>(math::BitCast<uint64_t>(x) & ~0xffffffffull);
}

// |x| up to a little over pi/4 (0x3fe921fb54442d18): no reduction needed.
constexpr uint32_t kQuarterPiHigh = 0x3fe921fb;
// |x| below 2^-27: sin x = tan x = x and cos x = 1 to the last bit.
constexpr uint32_t kTinyHigh = 0x3e400000;
// Infinity and NaN have every exponent bit set.
constexpr uint32_t kNonFiniteHigh = 0x7ff00000;

// ------------------------------------------------------------ reduction

// x = n * pi/2 + (hi + lo) with |hi + lo| at most about pi/4; quadrant is
// n mod 4.
struct Reduced {
  int quadrant;
  double hi;
  double lo;
};

constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// pi/2 in three pieces of 33 bits, each with the rest of pi/2 after it: a
// multiple n * piece is exact while n has at most 20 bits.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi1Rest = 6.07710050650619224932e-11;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi2Rest = 2.02226624879595063154e-21;
constexpr double kHalfPi3 = 2.02226624871116645580e-21;
constexpr double kHalfPi3Rest = 8.47842766036889956997e-32;
// Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to the
// nearest whole number (ties to even) with no library call.
constexpr double kRoundingShift = 6755399441055744.0;

// Where the three pieces of pi/2 stop being exact: 2^20 * pi/2.
constexpr double kAccurateLimit = 1647099.3291652855;
constexpr double kOneOverTwoPi = 1.59154943091895335769e-01;
constexpr double kTwoPi = 6.28318530717958623200e+00;

Reduced ReduceByHalfPi(double x) {
  // Far beyond the accurate range, whole turns are taken away first, in
  // steps, each rounded: the result is then a sine of something near x, at
  // most 1 in size and the same on every machine, not the true sine of x.
  for (int step = 0; step < 64 && std::fabs(x) >= kAccurateLimit; ++step) {
    x -= std::trunc(x * kOneOverTwoPi) * kTwoPi;
  }
  double n = x * kTwoOverPi;
  if (std::fabs(n) < 2251799813685248.0) n = (n + kRoundingShift) - kRoundingShift;  // below 2^51
  // n mod 4, exact for every whole n a double holds.
  const double quarter = std::floor(n * 0.25);
  const int quadrant = static_cast<int>(n - 4 * quarter);

  // Each further piece of pi/2 is taken only when the previous step
  // cancelled so many leading bits that the remainder lost precision.
  const int exponent = BiasedExponent(x);
  double r = x - n * kHalfPi1;
  double w = n * kHalfPi1Rest;
  double hi = r - w;
  if (exponent - BiasedExponent(hi) > 16) {
    double t = r;
    w = n * kHalfPi2;
    r = t - w;
    w = n * kHalfPi2Rest - ((t - r) - w);
    hi = r - w;
    if (exponent - BiasedExponent(hi) > 49) {
      t = r;
      w = n * kHalfPi3;
      r = t - w;
      w = n * kHalfPi3Rest - ((t - r) - w);
      hi = r - w;
    }
  }
  return Reduced{quadrant, hi, (r - hi) - w};
}

// ------------------------------------------------------------ kernels on [-pi/4, pi/4]

// sin(x + y) for |x| <= pi/4, y a tail far below x's last bit.
double KernelSin(double x, double y) {
  constexpr double kS1 = -1.66666666666666324348e-01;
  constexpr double kS2 = 8.33333333332248946124e-03;
  constexpr double kS3 = -1.98412698298579493134e-04;
  constexpr double kS4 = 2.75573137070700676789e-06;
  constexpr double kS5 = -2.50507602534068634195e-08;
  constexpr double kS6 = 1.58969099521155010221e-10;
  const double z = x * x;
  const double w = z * z;
  const double r = kS2 + z * (kS3 + z * kS4) + z * w * (kS5 + z * kS6);
  const double v = z * x;
  if (y == 0) return x + v * (kS1 + z * r);
  return x - ((z * (0.5 * y - v * r) - y) - v * kS1);
}

// cos(x + y) for |x| <= pi/4.
double KernelCos(double x, double y) {
  constexpr double kC1 = 4.16666666666666019037e-02;
  constexpr double kC2 = -1.38888888888741095749e-03;
  constexpr double kC3 = 2.48015872894767294178e-05;
  constexpr double kC4 = -2.75573143513906633035e-07;
  constexpr double kC5 = 2.08757232129817482790e-09;
  constexpr double kC6 = -1.13596475577881948265e-11;
  const double z = x * x;
  const double zz = z * z;
  const double r = z * (kC1 + z * (kC2 + z * kC3)) + zz * zz * (kC4 + z * (kC5 + z * kC6));
  const double half = 0.5 * z;
  // 1 - z/2 rounded, and what the rounding dropped added back.
  const double w = 1.0 - half;
  return w + (((1.0 - w) - half) + (z * r - x * y));
}

// tan(x + y) for |x| <= pi/4 when sign is 1, and -1/tan(x + y) when sign is
// -1 (the odd quadrants).
double KernelTan(double x, double y, int sign) {
  constexpr double kT[] = {
      3.33333333333334091986e-01, 1.33333333333201242699e-01, 5.39682539762260521377e-02,
      2.18694882948595424599e-02, 8.86323982359930005737e-03, 3.59207910759131235356e-03,
      1.45620945432529025516e-03, 5.88041240820264096874e-04, 2.46463134818469906812e-04,
      7.81794442939557092300e-05, 7.14072491382608190305e-05, -1.85586374855275456654e-05,
      2.59073051863633712884e-05,
  };
  constexpr double kQuarterPi = 7.85398163397448278999e-01;
  constexpr double kQuarterPiRest = 3.06161699786838301793e-17;
  // Above about 0.6744 the series converges slowly: use
  // tan(pi/4 - x) = (1 - tan x) / (1 + tan x) on the small remainder.
  const bool near = HighMagnitude(x) >= 0x3fe59428;
  const bool negative = std::signbit(x);
  if (near) {
    if (negative) {
      x = -x;
      y = -y;
    }
    x = (kQuarterPi - x) + (kQuarterPiRest - y);
    y = 0.0;
  }
  const double z = x * x;
  double w = z * z;
  // The series split into its odd and even terms in z^2.
  double r = kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * (kT[9] + w * kT[11]))));
  double v = z * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * (kT[10] + w * kT[12])))));
  double s = z * x;
  r = y + z * (s * (r + v) + y);
  r += kT[0] * s;
  w = x + r;
  if (near) {
    v = sign;
    const double result = v - 2.0 * (x - (w * w / (w + v) - r));
    return negative ? -result : result;
  }
  if (sign == 1) return w;
  // -1 / (x + r), with the division's error corrected through halves of w
  // and of the quotient whose products are exact.
  const double z0 = UpperHalf(w);
  v = r - (z0 - x);
  const double a = -1.0 / w;
  const double t = UpperHalf(a);
  s = 1.0 + t * z0;
  return t + a * (s + t * v);
}

// ------------------------------------------------------------ arc tangent

// A value as the double nearest it plus what that rounding dropped.
struct Pair {
  double hi;
  double lo;
};

// a + b exactly, as a rounded sum and its error.
Pair ExactSum(double a, double b) {
  const double sum = a + b;
  const double bPart = sum - a;
  return Pair{sum, (a - (sum - bPart)) + (b - bPart)};
}

// The exact product a * b as hi + lo, without a fused multiply-add: each
// factor is split into halves of 26 bits whose products are exact.
Pair ExactProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double aHigh = ca - (ca - a);
  const double aLow = a - aHigh;
  const double cb = kSplitter * b;
  const double bHigh = cb - (cb - b);
  const double bLow = b - bHigh;
  const double hi = a * b;
  const double lo = ((aHigh * bHigh - hi) + aHigh * bLow + aLow * bHigh) + aLow * bLow;
  return Pair{hi, lo};
}

constexpr double kPi = 3.1415926535897931160e+00;
constexpr double kPiRest = 1.2246467991473531772e-16;
constexpr double kHalfPi = 1.5707963267948965580e+00;
constexpr double kQuarterPiRounded = 7.8539816339744827900e-01;

// atan(x + dx) for every x, where dx is a part of the argument below x's
// last bit and tail = dx / (1 + x^2) is what it adds to the result. The
// argument is moved near 0 through atan x = atan c + atan((x - c) / (1 + c x))
// for c = 0, 1/2, 1, 3/2 or infinity, then a polynomial in x^2. The result
// comes with the error of its last rounding, for atan2's pi - atan.
Pair Atan(double x, double tail) {
  constexpr double kAtanHi[] = {
      4.63647609000806093515e-01,  // atan(1/2)
      7.85398163397448278999e-01,  // atan(1)
      9.82793723247329054082e-01,  // atan(3/2)
      1.57079632679489655800e+00,  // atan(infinity)
  };
  constexpr double kAtanLo[] = {
      2.26987774529616870924e-17,
      3.06161699786838301793e-17,
      1.39033110312309984516e-17,
      6.12323399573676603587e-17,
  };
  constexpr double kA[] = {
      3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
      -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
      6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
      -3.65315727442169155270e-02, 1.62858201153657823623e-02,
  };
  const uint32_t high = HighMagnitude(x);
  const bool negative = std::signbit(x);
  if (high >= 0x44100000) {  // |x| >= 2^66, or not finite
    if (std::isnan(x)) return Pair{x + x, 0.0};
    const double limit = kAtanHi[3] + kAtanLo[3];
    return Pair{negative ? -limit : limit, 0.0};
  }
  int id = -1;
  if (high < 0x3fdc0000) {                             // |x| < 7/16
    if (high < kTinyHigh) return Pair{x + tail, 0.0};  // |x| < 2^-27
  } else {
    x = std::fabs(x);
    if (high < 0x3ff30000) {    // |x| < 19/16
      if (high < 0x3fe60000) {  // 7/16 <= |x| < 11/16
        id = 0;
        x = (2.0 * x - 1.0) / (2.0 + x);
      } else {  // 11/16 <= |x| < 19/16
        id = 1;
        x = (x - 1.0) / (x + 1.0);
      }
    } else if (high < 0x40038000) {  // 19/16 <= |x| < 39/16
      id = 2;
      x = (x - 1.5) / (1.0 + 1.5 * x);
    } else {  // 39/16 <= |x| < 2^66
      id = 3;
      x = -1.0 / x;
    }
  }
  const double z = x * x;
  const double w = z * z;
  const double odd =
      z * (kA[0] + w * (kA[2] + w * (kA[4] + w * (kA[6] + w * (kA[8] + w * kA[10])))));
  const double even = w * (kA[1] + w * (kA[3] + w * (kA[5] + w * (kA[7] + w * kA[9]))));
  if (id < 0) return ExactSum(x, -(x * (odd + even) - tail));
  // The reduced cases work on |x|, whose own tail has the opposite sign
  // when x is negative.
  const double absTail = negative ? -tail : tail;
  const Pair result = ExactSum(kAtanHi[id], -(((x * (odd + even) - kAtanLo[id]) - absTail) - x));
  return negative ? Pair{-result.hi, -result.lo} : result;
}

// atan(y / x) for y, x > 0. The quotient's rounding error alone is half a
// unit in its last place, and a full unit of the result where the arc
// tangent falls into a lower binade, so the part of y / x that the
// division dropped is worked out and carried into the arc tangent's last
// step. Outside 2^-500..2^500 the halves could over- or underflow; there
// the rounded quotient serves.
Pair AtanOfQuotient(double y, double x) {
  const double q = y / x;
  constexpr double kSmall = 3.054936363499605e-151;  // 2^-500
  constexpr double kLarge = 3.273390607896142e+150;  // 2^500
  if (!(x > kSmall && x < kLarge && y > kSmall && y < kLarge && q < kLarge)) return Atan(q, 0.0);
  const Pair p = ExactProduct(q, x);
  const double dq = ((y - p.hi) - p.lo) / x;  // y - p.hi is exact: the two are that close
  return Atan(q, dq / (1.0 + q * q));
}

}  // namespace

double Sin(double x) {
  const uint32_t high = HighMagnitude(x);
  if (high <= kQuarterPiHigh) return high < kTinyHigh ? x : KernelSin(x, 0.0);
  if (high >= kNonFiniteHigh) return x - x;
  const Reduced r = ReduceByHalfPi(x);
  switch (r.quadrant) {
    case 0:
      return KernelSin(r.hi, r.lo);
    case 1:
      return KernelCos(r.hi, r.lo);
    case 2:
      return -KernelSin(r.hi, r.lo);
    default:
      return -KernelCos(r.hi, r.lo);
  }
}

double Cos(double x) {
  const uint32_t high = HighMagnitude(x);
  if (high <= kQuarterPiHigh) return high < kTinyHigh ? 1.0 : KernelCos(x, 0.0);
  if (high >= kNonFiniteHigh) return x - x;
  const Reduced r = ReduceByHalfPi(x);
  switch (r.quadrant) {
    case 0:
      return KernelCos(r.hi, r.lo);
    case 1:
      return -KernelSin(r.hi, r.lo);
    case 2:
      return -KernelCos(r.hi, r.lo);
    default:
      return KernelSin(r.hi, r.lo);
  }
}

double Tan(double x) {
  const uint32_t high = HighMagnitude(x);
  if (high <= kQuarterPiHigh) return high < kTinyHigh ? x : KernelTan(x, 0.0, 1);
  if (high >= kNonFiniteHigh) return x - x;
  const Reduced r = ReduceByHalfPi(x);
  return KernelTan(r.hi, r.lo, (r.quadrant & 1) != 0 ? -1 : 1);
}

double Atan2(double y, double x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  if (x == 1.0) return Atan(y, 0.0).hi;
  const bool yNegative = std::signbit(y);
  const bool xNegative = std::signbit(x);
  if (y == 0) {
    if (!xNegative) return y;  // +-0 keeps its sign
    return yNegative ? -kPi : kPi;
  }
  if (x == 0) return yNegative ? -kHalfPi : kHalfPi;
  if (std::isinf(x)) {
    if (std::isinf(y)) {
      const double corner = xNegative ? 3.0 * kQuarterPiRounded : kQuarterPiRounded;
      return yNegative ? -corner : corner;
    }
    if (!xNegative) return yNegative ? -0.0 : 0.0;
    return yNegative ? -kPi : kPi;
  }
  if (std::isinf(y)) return yNegative ? -kHalfPi : kHalfPi;

  // atan |y / x|, with the quotient's extremes caught before it over- or
  // underflows.
  const int k = BiasedExponent(y) - BiasedExponent(x);
  Pair z{0.0, 0.0};
  if (k > 60) {  // |y / x| > 2^60: straight up or down, whatever x's sign
    const double up = kHalfPi + 0.5 * kPiRest;
    return yNegative ? -up : up;
  }
  if (!(xNegative && k < -60)) z = AtanOfQuotient(std::fabs(y), std::fabs(x));
  if (!xNegative) return yNegative ? -z.hi : z.hi;
  // pi - atan, with the roundings of both carried into the last addition.
  const Pair d = ExactSum(kPi, -z.hi);
  const double result = d.hi + (d.lo + (kPiRest - z.lo));
  return yNegative ? -result : result;
}

}  // namespace trig
