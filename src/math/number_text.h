// Doubles to text and back, the same on every target.
//
// The state trace prints doubles in the shortest form that reads back to
// the same value, laid out as std::to_chars(first, last, value) lays it out
// (the C++ library's own choice between fixed and scientific notation), and
// the golden replay hashes those characters. Not every C++ library has the
// floating-point to_chars and from_chars (the browser build's libc++ lacks
// both), so these are built on snprintf and strtod alone, which every C
// library has and rounds correctly.
//
// Neither depends on the C locale's decimal point: the game never calls
// setlocale, but a library it loads might.
#pragma once

#include <string>

namespace number_text {

// The characters std::to_chars(first, last, value) writes for a finite value:
// the fewest significant digits that read back to the same double (of those,
// the nearest to it), in fixed notation when that is no longer than
// scientific, else in scientific ("1e+21", "1.5e-07"). Fixed notation of a
// whole number gives all its digits ("123000000000000000000" and
// "12300000000000001048576" are not the same number). Negative zero keeps
// its sign. Not for infinities and NaN, which the callers print their own
// way.
void AppendShortest(std::string& out, double value);
std::string Shortest(double value);

// The double nearest to the decimal number written in [begin, end): an
// optional sign, digits, an optional '.' and digits, an optional exponent.
// The caller has checked the form; the text need not end in a NUL. Values
// past the double range give the infinities, values below it zero or the
// subnormals, as strtod does.
double ReadDecimal(const char* begin, const char* end);

}  // namespace number_text
