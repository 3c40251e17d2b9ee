// The CP932 conversions every build must agree on: the platform test runs
// them on Linux (iconv), tests/windows/cp932_check.cpp on Windows (the
// system's code page 932).
#pragma once

#include <string>
#include <vector>

namespace cp932_cases {

// Converts both ways.
struct RoundTrip {
  const char* name;
  std::string cp932;
  std::string utf8;
};

inline const std::vector<RoundTrip>& RoundTrips() {
  static const std::vector<RoundTrip> cases = {
      {"Ascii", "Stage 1: [60.0]", "Stage 1: [60.0]"},
      // Plain Shift_JIS would give the yen sign, the wave dash U+301C and
      // the minus sign U+2212 for these three.
      {"BackslashIsBackslash", "C:\\dat", "C:\\dat"},
      {"WaveDashIsFullwidthTilde", "\x81\x60", "\xEF\xBD\x9E"},
      {"MinusIsFullwidthHyphenMinus", "\x81\x7C", "\xEF\xBC\x8D"},
      {"NecRowCircledOne", "\x87\x40", "\xE2\x91\xA0"},
      {"IbmExtensionSmallRomanOne", "\xFA\x40", "\xE2\x85\xB0"},
      {"Hiragana", "\x82\xA0\x82\xA2", "\xE3\x81\x82\xE3\x81\x84"},
      {"HalfwidthKatakanaFontName", "HGP\xBA\xDE\xBC\xAF\xB8\x45",
       "HGP\xEF\xBD\xBA\xEF\xBE\x9E\xEF\xBD\xBC\xEF\xBD\xAF\xEF\xBD\xB8\x45"},
      {"Empty", "", ""},
  };
  return cases;
}

// Broken input becomes placeholders, not silence.
struct OneWay {
  const char* name;
  bool fromCp932;  // else from UTF-8
  std::string input;
  std::string output;
};

inline const std::vector<OneWay>& Broken() {
  static const std::vector<OneWay> cases = {
      {"LeadByteCutOffAtTheEnd", true, "ab\x82", "ab?"},
      {"CharacterCp932DoesNotHave", false,
       "a\xF0\x9F\x98\x80"
       "b",
       "a?b"},
  };
  return cases;
}

}  // namespace cp932_cases
