// Code page 932 <-> UTF-8 by the game's own table (cp932_table.inc, made
// from glibc's iconv CP932 by tools/cp932/make_cp932_table.cpp), for the
// builds whose system converter has no CP932 or a wrong one. Same results as
// the iconv path of cp932.cpp, placeholders included: tests/platform
// compares the two code by code.
//
// Inside the platform layer and its tests only; the game calls
// Cp932ToUtf8 and Utf8ToCp932 of platform.h.
#pragma once

#include <string>

namespace platform::cp932_table {

std::string ToUtf8(const std::string& cp932);
std::string FromUtf8(const std::string& utf8);

}  // namespace platform::cp932_table
