#include "platform/cp932_table.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform::cp932_table {

namespace {

#include "platform/cp932_table.inc"

constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFC;
constexpr unsigned kTrailCount = kLastTrail - kFirstTrail + 1;

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

unsigned HexDigit(char c) {
  return c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
}

// The four-digit entry at `index` of one of the table's strings.
unsigned Entry(const char* hex, size_t index) {
  const char* p = hex + index * 4;
  return HexDigit(p[0]) << 12 | HexDigit(p[1]) << 8 | HexDigit(p[2]) << 4 | HexDigit(p[3]);
}

struct Tables {
  // Code (a byte, or lead << 8 | trail) -> character; 0 for none.
  std::vector<uint16_t> decode = std::vector<uint16_t>(0x10000, 0);
  // Character -> code; 0 for none.
  std::vector<uint16_t> encode = std::vector<uint16_t>(0x10000, 0);
};

Tables Build() {
  Tables t;
  for (unsigned b = 0x80; b < 0x100; ++b)
    t.decode[b] = static_cast<uint16_t>(Entry(kCp932Singles, b - 0x80));
  size_t row = 0;
  for (unsigned char lead : kCp932Leads) {
    for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
      t.decode[lead << 8 | trail] =
          static_cast<uint16_t>(Entry(kCp932Rows, row * kTrailCount + (trail - kFirstTrail)));
    }
    ++row;
  }
  // Encoding is the reverse of decoding, the lowest code of a character
  // winning, except that the NEC-selected IBM extensions (lead bytes 0xED and
  // 0xEE) lose to any other code of the same character; the table lists the
  // few characters that encode otherwise.
  for (int pass = 0; pass < 2; ++pass) {
    for (unsigned code = 0x80; code < 0x10000; ++code) {
      const unsigned lead = code >> 8;
      if ((lead == 0xED || lead == 0xEE) != (pass == 1)) continue;
      const unsigned unit = t.decode[code];
      if (unit != 0 && t.encode[unit] == 0) t.encode[unit] = static_cast<uint16_t>(code);
    }
  }
  const size_t exceptions = (sizeof kCp932Encodings - 1) / 8;
  for (size_t i = 0; i < exceptions; ++i) {
    t.encode[Entry(kCp932Encodings, 2 * i)] =
        static_cast<uint16_t>(Entry(kCp932Encodings, 2 * i + 1));
  }
  return t;
}

const Tables& tables() {
  static const Tables built = Build();
  return built;
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// The code point of the well-formed UTF-8 sequence of `count` bytes (the
// number its first byte announces), or -1: a cut-off sequence, a byte that
// does not continue it, a longer form than needed, a surrogate or a value
// past U+10FFFF are no character.
long DecodeUtf8(const unsigned char* p, int count) {
  static constexpr long kLowest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (p[0] > 0xF4) return -1;  // the five- and six-byte forms, and beyond
  long cp = count == 2 ? (p[0] & 0x1F) : count == 3 ? (p[0] & 0x0F) : (p[0] & 0x07);
  for (int i = 1; i < count; ++i) {
    if ((p[i] & 0xC0) != 0x80) return -1;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  if (cp < kLowest[count] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

}  // namespace

// A byte that starts no character becomes '?', and the next byte is read
// afresh; a lead byte at the very end is one '?'.
std::string ToUtf8(const std::string& cp932) {
  const Tables& t = tables();
  std::string out;
  out.reserve(cp932.size() * 3 / 2);
  size_t i = 0;
  while (i < cp932.size()) {
    const unsigned b = static_cast<unsigned char>(cp932[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    if (IsLead(b)) {
      if (i + 1 >= cp932.size()) {
        out.push_back('?');
        break;
      }
      const unsigned unit = t.decode[b << 8 | static_cast<unsigned char>(cp932[i + 1])];
      if (unit != 0) {
        AppendUtf8(out, unit);
        i += 2;
        continue;
      }
    } else if (t.decode[b] != 0) {
      AppendUtf8(out, t.decode[b]);
      ++i;
      continue;
    }
    out.push_back('?');
    ++i;
  }
  return out;
}

// A malformed sequence, or a character CP932 does not have, becomes one '?'
// and skips as many bytes as its first byte announces (as far as there are).
std::string FromUtf8(const std::string& utf8) {
  const Tables& t = tables();
  std::string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      out.push_back(static_cast<char>(*p++));
      continue;
    }
    const int announced = *p >= 0xF0 ? 4 : *p >= 0xE0 ? 3 : *p >= 0xC0 ? 2 : 1;
    const int step = std::min<int>(announced, static_cast<int>(end - p));
    const long cp = announced > 1 && step == announced ? DecodeUtf8(p, announced) : -1;
    const unsigned code = cp > 0 && cp < 0x10000 ? t.encode[static_cast<size_t>(cp)] : 0;
    if (code >= 0x100) {
      out.push_back(static_cast<char>(code >> 8));
      out.push_back(static_cast<char>(code & 0xFF));
    } else if (code != 0) {
      out.push_back(static_cast<char>(code));
    } else {
      out.push_back('?');
    }
    p += step;
  }
  return out;
}

}  // namespace platform::cp932_table
