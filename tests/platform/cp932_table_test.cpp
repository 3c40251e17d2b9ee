// The game's own CP932 table against the system converter (glibc's iconv
// CP932 on Linux) code by code: every byte, every pair of bytes, every
// character of the BMP, and broken UTF-8, so that the builds which convert
// by the table (the browser's) show the same text and the same placeholders.
#include "platform/cp932_table.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/cp932_cases.h"
#include "platform/platform.h"

namespace {

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
    out += ' ';
  }
  return out;
}

std::string Utf8(unsigned cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Counts the inputs the two paths convert differently, naming the first few.
class Comparison {
 public:
  explicit Comparison(bool fromCp932) : fromCp932_(fromCp932) {}
  void Check(const std::string& input) {
    ++checked_;
    const std::string system =
        fromCp932_ ? platform::Cp932ToUtf8(input) : platform::Utf8ToCp932(input);
    const std::string table =
        fromCp932_ ? platform::cp932_table::ToUtf8(input) : platform::cp932_table::FromUtf8(input);
    if (system == table) return;
    if (++differing_ <= 10) {
      ADD_FAILURE() << Hex(input) << "-> system " << Hex(system) << ", table " << Hex(table);
    }
  }
  long checked() const { return checked_; }
  long differing() const { return differing_; }

 private:
  bool fromCp932_;
  long checked_ = 0;
  long differing_ = 0;
};

// In the browser both paths are the table, and the comparison says nothing.
bool SystemIsTheTable() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return false;
#endif
}

TEST(Cp932Table, EveryByteAndEveryPairDecodeAsTheSystemDoes) {
  if (SystemIsTheTable()) GTEST_SKIP() << "the system path is the table here";
  Comparison comparison(true);
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    comparison.Check(one);
    // A byte that starts no character is read afresh after the '?'.
    comparison.Check(one + "A");
    for (int second = 0; second < 256; ++second) {
      comparison.Check(one + static_cast<char>(second));
    }
  }
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
  EXPECT_EQ(comparison.checked(), 256 * 258);
}

TEST(Cp932Table, EveryBmpCharacterEncodesAsTheSystemDoes) {
  if (SystemIsTheTable()) GTEST_SKIP() << "the system path is the table here";
  Comparison comparison(false);
  // Surrogates included: encoded as if characters, they are malformed UTF-8.
  for (unsigned cp = 0; cp < 0x10000; ++cp) comparison.Check(Utf8(cp) + "b");
  for (unsigned cp : {0x10000u, 0x1F600u, 0x20B9Fu, 0x10FFFFu}) comparison.Check(Utf8(cp));
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
}

TEST(Cp932Table, EveryCharacterOfTheTableRoundTrips) {
  // Decoding and encoding back gives the same bytes for all but the
  // characters CP932 has twice (the NEC and IBM rows), which encode by one
  // code; the system agrees on which.
  int roundTrips = 0;
  for (int lead = 0x81; lead < 0xFD; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;  // single-byte characters
    for (int trail = 0x40; trail < 0xFD; ++trail) {
      const std::string code = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = platform::cp932_table::ToUtf8(code);
      if (utf8.find('?') != std::string::npos) continue;
      const std::string back = platform::cp932_table::FromUtf8(utf8);
      ASSERT_EQ(platform::cp932_table::ToUtf8(back), utf8) << Hex(code);
      roundTrips += back == code;
    }
  }
  // The characters of JIS X 0208, the NEC and IBM rows and the 1,880 of the
  // user-defined area; a regenerated table that lost rows would fall short.
  EXPECT_GT(roundTrips, 9000);
}

TEST(Cp932Table, BrokenUtf8BecomesPlaceholdersAsTheSystemDoes) {
  if (SystemIsTheTable()) GTEST_SKIP() << "the system path is the table here";
  Comparison comparison(false);
  // Every one and two bytes: stray continuation bytes, cut-off sequences,
  // the over-long forms of C0 and C1.
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    comparison.Check(one);
    for (int second = 0; second < 256; ++second) comparison.Check(one + static_cast<char>(second));
  }
  // Three bytes after the first bytes where the rules bend: over-long forms
  // (E0, F0), surrogates (ED), the last plane (F4) and the bytes that start
  // nothing (F5, F8, FF).
  for (int first : {0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xF8, 0xFF}) {
    for (int second = 0; second < 256; ++second) {
      for (int third = 0; third < 256; third += (third >= 0x70 && third < 0xC8) ? 1 : 7) {
        comparison.Check(
            {static_cast<char>(first), static_cast<char>(second), static_cast<char>(third), 'z'});
      }
    }
  }
  // Random strings, mostly from the bytes that make or break sequences.
  std::mt19937 random(932);
  const unsigned char kBytes[] = {0x41, 0x80, 0x81, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF,
                                  0xE0, 0xE3, 0xED, 0xEF, 0xF0, 0xF4, 0xF8, 0xFF, 0x00};
  for (int i = 0; i < 100000; ++i) {
    std::string text(random() % 12, '\0');
    for (char& c : text) c = static_cast<char>(kBytes[random() % sizeof kBytes]);
    comparison.Check(text);
  }
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
}

TEST(Cp932Table, RandomCp932TextDecodesAsTheSystemDoes) {
  if (SystemIsTheTable()) GTEST_SKIP() << "the system path is the table here";
  Comparison comparison(true);
  std::mt19937 random(31);
  for (int i = 0; i < 100000; ++i) {
    std::string text(random() % 16, '\0');
    for (char& c : text) c = static_cast<char>(random() % 4 == 0 ? random() % 0x80 : random());
    comparison.Check(text);
  }
  EXPECT_EQ(comparison.differing(), 0) << "of " << comparison.checked();
}

// The cases every build's converter is held to, through the table.
TEST(Cp932Table, SharedCasesHold) {
  for (const auto& c : cp932_cases::RoundTrips()) {
    EXPECT_EQ(platform::cp932_table::ToUtf8(c.cp932), c.utf8) << c.name;
    EXPECT_EQ(platform::cp932_table::FromUtf8(c.utf8), c.cp932) << c.name;
  }
  for (const auto& c : cp932_cases::Broken()) {
    EXPECT_EQ(c.fromCp932 ? platform::cp932_table::ToUtf8(c.input)
                          : platform::cp932_table::FromUtf8(c.input),
              c.output)
        << c.name;
  }
}

}  // namespace
