// The dialogue scripts' builder: the records it lays out for a small script,
// and the faults it refuses at their line.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/scripts.h"
#include "content/text_source.h"

namespace {

using content::BuildScript;
using content::ScriptFile;

// Turns the UTF-8 literals of this file into the code page that ScriptFile's output is compared
// in. The tests pass small scripts through BuildScript and ScriptFile and compare the bytes, then
// check that faulty scripts throw with the right line, and last that the real scripts build.
std::string Cp932(const std::string& utf8) { return content::ToCp932(utf8, "test"); }

// Each text line becomes its own record repeating the whole portrait state, and only the last line
// of a page ends in C. The 3 given to pomi at first never shows, because her own line sets
// expression 0 before the first record.
TEST(ScriptBuild, PagesPortraitsAndMarkers) {
  const std::string script =
      "right pomi 3\n"
      "pomi 0 [？？？]: こんにちは。\n"
      "  ふた行目。\n"
      "pelune 8: だれ！？\n";
  const std::string expected =
      // The player stands on the left from the start; the first speaker's
      // page of two lines, its name shown as given, her portrait lit.
      Cp932("？？？,0,1,0,0,140,300,1,1,1,0,500,300,こんにちは。\n") +
      Cp932("？？？,0,1,0,0,140,300,1,1,1,0,500,300,ふた行目。") + "C\n" +
      // The player speaks: her expression and light; the other keeps hers.
      Cp932("ペルネ,0,1,1,8,140,300,1,1,0,0,500,300,だれ！？") + "C\n";
  EXPECT_EQ(ScriptFile(BuildScript(script, "s.txt")), expected);
}

TEST(ScriptBuild, ClearedPlaceHidesThePortrait) {
  const std::string file = ScriptFile(
      BuildScript("right yumeli 1\nyumeli 1: まだよ。\nright none\npelune 7: あっ！\n", "s.txt"));
  // The right portrait's first four numbers drop to 0 while its position 500,300 stays. The search
  // stops before the text, so only name and portraits are checked.
  EXPECT_NE(file.find(Cp932("ペルネ,0,1,1,7,140,300,0,0,0,0,500,300,")), std::string::npos) << file;
}

struct BadScript {
  const char* name;
  std::string text;
  const char* error;
};

std::string Lines(int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += "pelune 0: あ。\n";
  return text;
}

const BadScript kBad[] = {
    {"a speaker nobody knows", "pelune 0: あ。\nmarie 0: い。\n",
     "s.txt:2: nobody called \"marie\""},
    {"an expression without a portrait", "olvade 4: い。\n", "s.txt:1: olvade has portraits 0..3"},
    {"a fifth line on a page", "pelune 0: 一\n  二\n  三\n  四\n  五\n",
     "s.txt:5: a page holds four lines"},
    {"a line wider than the box",
     "pelune 0: あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむ\n",
     "s.txt:1: wider than the text box"},
    {"a character code page 932 lacks", "pelune 0: 雪だ\xE2\x98\x83\n",
     "s.txt:1: \"\xE2\x98\x83\" has no code in CP932"},
    {"a page marker written in the text", "pelune 0: ABC\n", "s.txt:1: \"C\" and \"X\""},
    {"a single-byte character alone", "pelune 0: あ!い\n",
     "s.txt:1: single-byte characters come in pairs"},
    {"more lines than a script holds", Lines(99), "s.txt:99: 99 lines: a script holds 98"},
    {"a continued line before any page", "  あ\n", "s.txt:1: a continued line needs a page"},
};

TEST(ScriptBuild, FaultsAreRefusedAtTheirLine) {
  for (const BadScript& bad : kBad) {
    SCOPED_TRACE(bad.name);
    try {
      BuildScript(bad.text, "s.txt");
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
      // Only the start of the message is compared, so the file and line must match exactly while
      // the wording after the expected part may vary.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(bad.error).size()), bad.error)
          << e.what();
    }
  }
}

// Width and line faults need no check here, since BuildScript throws on them and that fails the
// test.
TEST(ScriptBuild, EveryScriptBuildsWithinTheBox) {
  for (const char* id : {"0_0", "0_1", "0_2", "0_3", "1_1", "1_2", "1_3", "2_1", "2_2", "2_3",
                         "3_1", "3_2", "3_3", "4_1", "4_2", "4_3", "4_4"}) {
    SCOPED_TRACE(id);
    const std::string source = std::string("scripts/") + id + ".txt";
    const auto records = BuildScript(content::ReadSourceFile(source), source);
    // Must stop the test on an empty result, because back() below is undefined on an empty vector.
    ASSERT_FALSE(records.empty());
    EXPECT_LE(records.size(), 98u);
    EXPECT_EQ(records.back().text.back(), 'C');
  }
}

}  // namespace
