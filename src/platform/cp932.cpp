// Code page 932 (Windows Japanese) <-> UTF-8. The game's data files and
// its text calls carry CP932 bytes; everything else in the layer is UTF-8.
//
// CP932 and plain Shift_JIS disagree on 0x5C (backslash vs yen), on the
// wave dash 0x8160 (U+FF5E vs U+301C) and on the NEC and IBM extension
// rows, so only a CP932 converter will do. Should iconv lack one, this file
// is the one place where a table takes over.
#include <iconv.h>

#include <cerrno>
#include <string>

#include "platform/platform.h"

namespace platform {
namespace {

iconv_t OpenConverter(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  // Other names the same code page goes by in some iconv builds.
  static const char* const kAliases[] = {"WINDOWS-31J", "MS932", "CP932"};
  bool fromCp932 = std::string(from) == "CP932";
  for (const char* alias : kAliases) {
    cd = fromCp932 ? iconv_open(to, alias) : iconv_open(alias, from);
    if (cd != reinterpret_cast<iconv_t>(-1)) return cd;
  }
  return cd;
}

bool Usable(iconv_t cd) { return cd != reinterpret_cast<iconv_t>(-1); }

// Converts with a placeholder for every byte sequence the target cannot
// hold, so bad text shows as '?' instead of vanishing.
std::string Convert(iconv_t cd, const std::string& input, int invalidStep) {
  std::string out;
  if (input.empty()) return out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  out.resize(input.size() * 3 + 8);
  char* in = const_cast<char*>(input.data());
  size_t inLeft = input.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  while (inLeft > 0) {
    size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    if (result != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) {
      size_t used = static_cast<size_t>(outPtr - out.data());
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // EILSEQ (not convertible) or EINVAL (cut off at the end).
    if (outLeft < 1) {
      size_t used = static_cast<size_t>(outPtr - out.data());
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
    }
    *outPtr++ = '?';
    --outLeft;
    if (errno == EINVAL) break;
    // Skip one character of the input: a UTF-8 sequence, or one CP932 byte.
    size_t step = 1;
    if (invalidStep == 0) {
      unsigned char lead = static_cast<unsigned char>(*in);
      step = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (step > inLeft) step = inLeft;
    }
    in += step;
    inLeft -= step;
  }
  out.resize(static_cast<size_t>(outPtr - out.data()));
  return out;
}

std::string AsciiOnly(const std::string& input) {
  std::string out = input;
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
  static iconv_t cd = OpenConverter("UTF-8", "CP932");
  if (!Usable(cd)) return AsciiOnly(cp932);
  return Convert(cd, cp932, 1);
}

std::string Utf8ToCp932(const std::string& utf8) {
  static iconv_t cd = OpenConverter("CP932", "UTF-8");
  if (!Usable(cd)) return AsciiOnly(utf8);
  return Convert(cd, utf8, 0);
}

}  // namespace platform
