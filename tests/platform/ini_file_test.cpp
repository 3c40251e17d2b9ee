// The settings file format: what is read, what is kept when it is written
// back, and the write that never leaves half a file.
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/platform_fixture.h"
#include "platform/preferences.h"

namespace {

using platform::IniFile;

// Each call builds a fresh IniFile, so no case inherits lines or keys from the one before.
IniFile Parsed(const std::string& text) {
  IniFile f;
  f.Parse(text);
  return f;
}

TEST(IniFile, ReadsKeysBySectionAndKeepsTheTextAsItWas) {
  const std::string text =
      "; made by hand\nversion=1\n\n[video]\n  window_scale =  3 \n# a note\nodd line\n"
      "[audio]\nsfx_volume = 50\nsfx_volume = 60\n[other]\nx = y = z";
  const IniFile f = Parsed(text);
  // The text must come back byte for byte, with the odd spacing, the line that is no key, the
  // repeated key and the missing last newline.
  EXPECT_EQ(f.Text(), text);
  EXPECT_EQ(f.Get("", "version"), "1");
  EXPECT_EQ(f.Get("video", "window_scale"), "3");
  // A repeated key answers with its last value: 50 is read first, then 60 wins.
  EXPECT_EQ(f.Get("audio", "sfx_volume"), "60");
  // Only the first equals sign splits the line, so the value may hold more of them.
  EXPECT_EQ(f.Get("other", "x"), "y = z");
  // This key exists under [video] only; a lookup must not fall through to another section.
  EXPECT_FALSE(f.Get("audio", "window_scale"));
  EXPECT_FALSE(f.Get("video", "# a note"));
}

TEST(IniFile, SetChangesOneLineAndAddsWhatIsMissing) {
  struct Case {
    const char* name;
    std::string before, section, key, value, after;
  };
  const Case cases[] = {
      {"an existing key changes in place", "[a]\n# keep\nk = 1\nu = 2\n", "a", "k", "5",
       "[a]\n# keep\nk = 5\nu = 2\n"},
      {"a new key ends its section", "[a]\nu = 2\n\n[b]\nv = 3\n", "a", "k", "5",
       "[a]\nu = 2\nk = 5\n\n[b]\nv = 3\n"},
      {"a new section ends the file", "[a]\nu = 2\n", "c", "k", "5", "[a]\nu = 2\n\n[c]\nk = 5\n"},
      {"a key before the sections goes after the leading comments", "# hi\n[a]\nu = 2\n", "",
       "version", "1", "# hi\nversion = 1\n[a]\nu = 2\n"},
      {"an empty file", "", "a", "k", "5", "[a]\nk = 5\n"},
      {"a last line without its newline", "[a]\nu = 2", "b", "k", "5",
       "[a]\nu = 2\n\n[b]\nk = 5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile f = Parsed(c.before);
    f.Set(c.section, c.key, c.value);
    EXPECT_EQ(f.Text(), c.after);
    // Parsing the result again shows that the new line landed under the right section, not just
    // that the text looks right.
    EXPECT_EQ(Parsed(f.Text()).Get(c.section, c.key), c.value);
  }
}

class IniFileOnDisk : public platform_test::ScratchDirTest {};

TEST_F(IniFileOnDisk, AtomicWriteReplacesTheFileAndLeavesNoTemporary) {
  WriteFile("s.ini", "old\n");
  ASSERT_TRUE(platform::WriteFileAtomically((dir_ / "s.ini").string(), "new\n"));
  EXPECT_EQ(ReadFile("s.ini"), "new\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "s.ini.tmp"));
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile((dir_ / "s.ini").string(), text));
  EXPECT_EQ(text, "new\n");
  // A folder that is not there: nothing written, and the answer says so.
  EXPECT_FALSE(platform::WriteFileAtomically((dir_ / "missing/s.ini").string(), "x"));
}

// The names in the file are SDL's, and each reads back as the key or pad
// button it was written for.
TEST(KeyNames, EveryNamedKeyRoundTrips) {
  int named = 0;
  // Code 0 is left out because KeyCodeFromName answers 0 for an unknown name.
  for (int code = 1; code < 256; ++code) {
    const std::string name = platform::KeyNameOf(code);
    if (name.empty()) continue;
    ++named;
    // This also rules out two codes sharing a name: the lookup gives back one code, so the other
    // would fail here.
    EXPECT_EQ(platform::KeyCodeFromName(name), code) << name;
  }
  // Unnamed codes are skipped above, so without a minimum count the loop could pass having
  // compared nothing.
  EXPECT_GT(named, 100);
  // These keys must have names; the loop above would silently skip one that lost its name.
  for (int code : {platform::kKeyEscape, platform::kKeyLeftControl, platform::kKeyLeftShift,
                   platform::kKeyZ, platform::kKeyX, platform::kKeyUp, platform::kKeyLeft,
                   platform::kKeyRight, platform::kKeyDown})
    EXPECT_FALSE(platform::KeyNameOf(code).empty()) << code;
  EXPECT_EQ(platform::KeyCodeFromName("no such key"), 0);
  EXPECT_EQ(platform::KeyCodeFromName(""), 0);
}

TEST(KeyNames, EveryPadSlotHasADistinctNameThatRoundTrips) {
  std::set<std::string> names;
  for (int slot = 0; slot < 16; ++slot) {
    const std::string name = platform::PadSlotName(slot);
    ASSERT_FALSE(name.empty()) << slot;
    names.insert(name);
    EXPECT_EQ(platform::PadSlotFromName(name), slot) << name;
  }
  // The set drops duplicates, so 16 entries mean that no two slots share a name.
  EXPECT_EQ(names.size(), 16u);
  EXPECT_EQ(platform::PadSlotName(16), "");
  // Slot 0 is valid, so an unknown name gives -1 here, not the 0 used for keys.
  EXPECT_EQ(platform::PadSlotFromName("guide"), -1);
}

}  // namespace
