// Code page 932 (Windows Japanese) <-> UTF-8. The game's data files and
// its text calls carry CP932 bytes; everything else in the layer is UTF-8.
//
// CP932 and plain Shift_JIS disagree on 0x5C (backslash vs yen), on the
// wave dash 0x8160 (U+FF5E vs U+301C) and on the NEC and IBM extension
// rows, so only a CP932 converter will do: iconv's on Linux, the system's
// own code page 932 on Windows. Where iconv has no CP932, and in the
// browser, whose iconv knows only plain Shift_JIS (the wave dash wrong, no
// NEC row), the game's own table (cp932_table.h) converts instead, with the
// same results as glibc's iconv.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/cp932_table.h"
#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <iconv.h>

#include <cerrno>
#endif

namespace platform {

#ifdef _WIN32

namespace {

constexpr UINT kCp932 = 932;

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool IsLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// Windows' table gives these five bytes private-use and control characters;
// as in iconv's CP932 (and every other), they are no characters at all.
bool IsUnassignedSingle(unsigned char b) { return b == 0x80 || b == 0xA0 || b >= 0xFD; }

// One CP932 character (one or two bytes) as one UTF-16 unit; false when the
// code page has no such character.
bool DecodeOne(const char* bytes, int count, wchar_t* unit) {
  return MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, bytes, count, unit, 1) == 1;
}

}  // namespace

// Character by character, as the iconv path does: a byte that starts no
// character becomes '?', and the next byte is read afresh.
std::string Cp932ToUtf8(const std::string& cp932) {
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  size_t i = 0;
  while (i < cp932.size()) {
    const unsigned char b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    wchar_t unit = 0;
    if (IsLead(b)) {
      if (i + 1 >= cp932.size()) {  // cut off at the end
        out.push_back('?');
        break;
      }
      if (DecodeOne(cp932.data() + i, 2, &unit)) {
        AppendUtf8(out, unit);
        i += 2;
        continue;
      }
    } else if (!IsUnassignedSingle(b) && DecodeOne(cp932.data() + i, 1, &unit)) {
      AppendUtf8(out, unit);
      ++i;
      continue;
    }
    out.push_back('?');
    ++i;
  }
  return out;
}

// Code point by code point: a malformed UTF-8 sequence, or a character CP932
// does not have, becomes one '?'. No best-fit stand-ins: a character either
// round-trips or shows as '?'.
std::string Utf8ToCp932(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    const int extra = *p >= 0xF0 ? 3 : *p >= 0xE0 ? 2 : *p >= 0xC0 ? 1 : 0;
    const int step = std::min<int>(extra + 1, static_cast<int>(end - p));
    wchar_t units[2];
    const int count = extra == 0
                          ? 0
                          : MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS,
                                                reinterpret_cast<const char*>(p), step, units, 2);
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int written = count == 1 ? WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, units, 1,
                                                         bytes, sizeof bytes, "?", &usedDefault)
                                   : 0;
    if (written > 0 && !usedDefault) {
      out.append(bytes, static_cast<size_t>(written));
    } else {
      out.push_back('?');
    }
    p += step;
  }
  return out;
}

#elif defined(__EMSCRIPTEN__)

std::string Cp932ToUtf8(const std::string& cp932) { return cp932_table::ToUtf8(cp932); }

std::string Utf8ToCp932(const std::string& utf8) { return cp932_table::FromUtf8(utf8); }

#else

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

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
  static iconv_t cd = OpenConverter("UTF-8", "CP932");
  if (!Usable(cd)) return cp932_table::ToUtf8(cp932);
  return Convert(cd, cp932, 1);
}

std::string Utf8ToCp932(const std::string& utf8) {
  static iconv_t cd = OpenConverter("CP932", "UTF-8");
  if (!Usable(cd)) return cp932_table::FromUtf8(utf8);
  return Convert(cd, utf8, 0);
}

#endif

}  // namespace platform
