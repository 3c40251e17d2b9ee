// The CP932 converter checked outside GoogleTest, so the Windows build can
// run it under wine: the shared cases (tests/platform/cp932_cases.h), then,
// with --dump FILE, every one- and two-byte code's conversion, one line
// each, for comparing the Windows table with Linux's.
#include <cstdio>
#include <cstring>
#include <string>

#include "cp932_cases.h"
#include "platform/platform.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char piece[4];
  for (unsigned char c : bytes) {
    std::snprintf(piece, sizeof piece, "%02X", c);
    out += piece;
  }
  return out;
}

int Check() {
  int failed = 0;
  int count = 0;
  auto expect = [&](const char* name, const std::string& got, const std::string& want) {
    ++count;
    if (got == want) return;
    std::printf("cp932: %s: %s, not %s\n", name, Hex(got).c_str(), Hex(want).c_str());
    ++failed;
  };
  for (const cp932_cases::RoundTrip& c : cp932_cases::RoundTrips()) {
    expect(c.name, platform::Cp932ToUtf8(c.cp932), c.utf8);
    expect(c.name, platform::Utf8ToCp932(c.utf8), c.cp932);
  }
  for (const cp932_cases::OneWay& c : cp932_cases::Broken()) {
    expect(c.name, c.fromCp932 ? platform::Cp932ToUtf8(c.input) : platform::Utf8ToCp932(c.input),
           c.output);
  }
  std::printf("cp932: %d of %d conversions as expected\n", count - failed, count);
  return failed == 0 ? 0 : 1;
}

void Dump(std::FILE* out) {
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string code(1, static_cast<char>(b));
    std::fprintf(out, "%02X %s\n", b, Hex(platform::Cp932ToUtf8(code)).c_str());
  }
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = platform::Cp932ToUtf8(code);
      // A code that exists must come back as itself.
      const bool back = platform::Utf8ToCp932(utf8) == code;
      std::fprintf(out, "%02X%02X %s%s\n", lead, trail, Hex(utf8).c_str(), back ? "" : " one-way");
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int result = Check();
  if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) return 2;
    Dump(out);
    std::fclose(out);
  }
  return result;
}
