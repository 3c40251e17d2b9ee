// Writes src/platform/cp932_table.inc: code page 932 <-> Unicode as this
// system's iconv (glibc's CP932 module) converts it, for the builds whose
// iconv has no CP932 or a wrong one (the browser's). Run once, by hand:
//
//   c++ -std=c++20 -O2 tools/cp932/make_cp932_table.cpp -o /tmp/make_cp932_table
//   /tmp/make_cp932_table src/platform/cp932_table.inc
//
// (or build the target pelune_cp932_table). The platform test
// Cp932Table.* compares the table with iconv code by code, so a table that
// drifts from glibc fails there.
//
// The table is the lead bytes that have characters (kCp932Leads) and three
// strings of four hex digits per entry:
//   kCp932Singles   the characters of the bytes 0x80..0xFF alone;
//   kCp932Rows      for each lead byte of kCp932Leads, the characters of the
//                   trail bytes 0x40..0xFC;
//   kCp932Encodings the Unicode characters and their codes (0000 for none)
//                   where encoding is not the reverse of decoding by the rule
//                   written at `inverse` below (and in cp932_table.cpp).
// 0000 stands for "no character" in the first two.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kFirstTrail = 0x40;
constexpr int kLastTrail = 0xFC;
constexpr int kTrailCount = kLastTrail - kFirstTrail + 1;

bool IsLead(int b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

[[noreturn]] void Fail(const char* what, unsigned code) {
  std::fprintf(stderr, "make_cp932_table: %s (0x%04X)\n", what, code);
  std::exit(1);
}

iconv_t Open(const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) Fail("iconv has no CP932 here", 0);
  return cd;
}

// The one character the bytes make, all of them used; 0 when they make none.
uint32_t Decode(iconv_t cd, const unsigned char* bytes, size_t count) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(bytes));
  size_t inLeft = count;
  uint32_t out[4] = {};
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  if (result == static_cast<size_t>(-1) || inLeft != 0) return 0;
  if (sizeof out - outLeft != sizeof(uint32_t)) Fail("bytes made more than one character", 0);
  if (out[0] == 0 || out[0] > 0xFFFF) Fail("a character outside the table's range", out[0]);
  return out[0];
}

// The code of one character: a byte (below 0x100) or lead << 8 | trail;
// 0 when CP932 has none.
unsigned Encode(iconv_t cd, uint32_t unit) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(&unit);
  size_t inLeft = sizeof unit;
  unsigned char out[8];
  char* outPtr = reinterpret_cast<char*>(out);
  size_t outLeft = sizeof out;
  const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  if (result == static_cast<size_t>(-1)) {
    if (errno != EILSEQ) Fail("encoding stopped for another reason than no character", unit);
    return 0;
  }
  const size_t written = sizeof out - outLeft;
  if (written == 1) return out[0];
  if (written == 2) return static_cast<unsigned>(out[0]) << 8 | out[1];
  Fail("a character encoded in neither one nor two bytes", unit);
}

void PutHex(std::string& out, unsigned value) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", value);
  out += digits;
}

// A string literal, broken into lines of whole entries.
void PutLiteral(FILE* file, const char* name, const std::string& hex, size_t entryChars) {
  std::fprintf(file, "constexpr char %s[] =\n", name);
  const size_t perLine = (96 / entryChars) * entryChars;
  if (hex.empty()) std::fprintf(file, "    \"\"");
  for (size_t at = 0; at < hex.size(); at += perLine) {
    std::fprintf(file, "%s    \"%s\"", at == 0 ? "" : "\n", hex.substr(at, perLine).c_str());
  }
  std::fprintf(file, ";\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_cp932_table <output .inc>\n");
    return 2;
  }
  iconv_t decoder = Open("UCS-4LE", "CP932");
  iconv_t encoder = Open("CP932", "UCS-4LE");

  // What the table reader assumes: ASCII is itself both ways, a lead byte is
  // nothing alone, and no trail outside 0x40..0xFC makes a character.
  for (unsigned b = 0; b < 0x80; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    if ((b != 0 && Decode(decoder, &byte, 1) != b) || Encode(encoder, b) != b)
      Fail("ASCII is not itself", b);
  }
  std::vector<unsigned> decoded(0x10000, 0);  // code -> character
  std::string singles;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    const unsigned char byte = static_cast<unsigned char>(b);
    const uint32_t unit = Decode(decoder, &byte, 1);
    if (IsLead(static_cast<int>(b)) && unit != 0) Fail("a lead byte makes a character alone", b);
    decoded[b] = unit;
    PutHex(singles, unit);
  }
  std::string leads;
  int leadCount = 0;
  std::string rows;
  for (unsigned lead = 0x81; lead < 0x100; ++lead) {
    if (!IsLead(static_cast<int>(lead))) continue;
    std::string row;
    bool any = false;
    for (unsigned trail = 0; trail < 0x100; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
      const uint32_t unit = Decode(decoder, pair, 2);
      const bool inRange = trail >= kFirstTrail && trail <= kLastTrail;
      if (!inRange) {
        if (unit != 0) Fail("a trail byte outside 0x40..0xFC makes a character", lead << 8 | trail);
        continue;
      }
      decoded[lead << 8 | trail] = unit;
      any = any || unit != 0;
      PutHex(row, unit);
    }
    if (!any) continue;
    char leadText[8];
    std::snprintf(leadText, sizeof leadText, "0x%02X,", lead);
    leads += leadCount++ % 12 == 0 ? "\n    " : " ";
    leads += leadText;
    rows += row;
  }

  // Encoding read back from decoding: the lowest code of a character wins,
  // except that the NEC-selected IBM extensions (lead bytes 0xED, 0xEE)
  // lose to any other code of the same character.
  std::vector<unsigned> inverse(0x10000, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (unsigned code = 0x80; code < 0x10000; ++code) {
      const unsigned lead = code >> 8;
      const bool necSelected = lead == 0xED || lead == 0xEE;
      if (necSelected != (pass == 1)) continue;
      const unsigned unit = decoded[code];
      if (unit != 0 && inverse[unit] == 0) inverse[unit] = code;
    }
  }
  std::string encodings;
  int differences = 0;
  for (uint32_t unit = 0x80; unit < 0x10000; ++unit) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // no characters
    const unsigned code = Encode(encoder, unit);
    if (code == inverse[unit]) continue;
    PutHex(encodings, unit);
    PutHex(encodings, code);
    ++differences;
  }

  FILE* file = std::fopen(argv[1], "w");
  if (file == nullptr) Fail("cannot write the output", 0);
  std::fprintf(file,
               "// Code page 932 <-> Unicode as glibc's iconv CP932 converts it, made by\n"
               "// tools/cp932/make_cp932_table.cpp (which says how to read it). Do not edit.\n"
               "// clang-format off\n\n");
  PutLiteral(file, "kCp932Singles", singles, 4);
  std::fprintf(file, "constexpr unsigned char kCp932Leads[] = {%s\n};\n\n", leads.c_str());
  PutLiteral(file, "kCp932Rows", rows, 4);
  PutLiteral(file, "kCp932Encodings", encodings, 8);
  std::fprintf(file, "// clang-format on\n");
  std::fclose(file);
  std::fprintf(stderr, "make_cp932_table: %zu rows, %d encodings that differ from the inverse\n",
               rows.size() / 4 / kTrailCount, differences);
  return 0;
}
