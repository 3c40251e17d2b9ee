// The game's own sine, cosine, tangent and arc tangent.
//
// The C library's versions differ between systems in the last bit of some
// results (glibc, the Windows runtimes and the browser's each round their own
// way), and a one-bit difference in a bullet's angle grows into a different
// game a few thousand frames later. These are built only from additions,
// subtractions, multiplications and divisions, which IEEE 754 rounds the
// same on every processor, so a replay plays the same game everywhere as
// long as the compiler fuses no multiply-add (the build passes
// -ffp-contract=off to every target).
//
// The method is the textbook one: reduce the argument to [-pi/4, pi/4] by a
// multiple of pi/2 held in three parts, then a minimax polynomial.
//
// Accuracy, checked against glibc by tests/math/trig_test.cpp:
//   Sin, Cos, Tan: within one unit in the last place for |x| < 2^20 * pi/2
//     (about 1.6 million radians; the game's angles stay within a few
//     thousand). Beyond that the reduction loses bits: the result is still
//     the same on every machine, only less accurate. Infinity and NaN give
//     NaN.
//   Atan2: within one unit in the last place for all finite arguments, with
//     the usual signs of zero and infinities.
#pragma once

namespace trig {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan2(double y, double x);

}  // namespace trig
