/*
 * Checks how the bytes of a dialogue script become records in the global DialogueLines table, and
 * how one record sets the two portraits. Each case is written out as a script file, loaded by
 * LoadDialogue with the two numbers from the file's name, and compared record by record with the
 * expected values. The 'X' marker after the last record and the record beyond it are checked as
 * well. The table is filled with old text before each load, so bytes the loader fails to overwrite
 * show up. For the portraits, a script has to be loaded and LineIndex chosen before
 * ApplyDialogueLine is called.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialogue/dialogue.h"
#include "shell/game_fixture.h"

namespace {

// Shift-JIS text as the scripts hold it.
const std::string kPelune = "\x83\x79\x83\x8B\x83\x6C";                 // ペルネ
const std::string kPomi = "\x83\x7C\x83\x7E";                           // ポミ
const std::string kHello = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD";  // こんにちは
const std::string kA = "\x82\xA0";                                      // あ

// What one table record should hold after loading. The twelve numbers stand in file order, the
// same order in which the test gathers them from a DialogueLine.
struct Record {
  std::string name;
  int fields[12];  // character1 .. y1, character2 .. y2
  std::string text;
};

struct FileCase {
  const char* what;
  std::string bytes;
  std::vector<Record> records;
};

// Joins the parts without quoting. A comma in the name would end it early, while commas in the
// text are kept as text.
std::string Line(const std::string& name, const std::string& fields, const std::string& text) {
  return name + "," + fields + "," + text + "\r\n";
}

const std::string kFields = "0,1,1,2,160,300,1,1,0,3,480,300";
const Record kFirst{kPelune, {0, 1, 1, 2, 160, 300, 1, 1, 0, 3, 480, 300}, kHello};
const Record kSecond{kPomi, {1, 1, 0, 4, -20, 30, 0, 1, 1, 9, 0, 0}, kHello + "C"};
const std::string kFirstLine = Line(kPelune, kFields, kHello);
// The +30 here is expected as plain 30 in kSecond, so this line also covers a plus sign. The
// closing C stays part of the loaded text.
const std::string kSecondLine = Line(kPomi, "1,1,0,4,-20,+30,0,1,1,9,0,0", kHello + "C");

// Must stay in step with LinesText, which writes the same names, numbers and text as file bytes.
std::vector<Record> Lines(int count) {
  std::vector<Record> out;
  for (int i = 0; i < count; ++i)
    out.push_back({"L" + std::to_string(i), {0, 1, 1, 0, 1, 2, 0, 0, 0, 0, 3, 4}, kA});
  return out;
}

std::string LinesText(int count) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += Line("L" + std::to_string(i), "0,1,1,0,1,2,0,0,0,0,3,4", kA);
  return out;
}

class DialogueFileTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::filesystem::create_directories("dat/csv");
    FillTableWithAnEarlierScript();
  }

  // What an earlier script left: the table is never cleared.
  static void FillTableWithAnEarlierScript() {
    for (DialogueLine& r : DialogueLines) {
      std::memset(&r, 0, sizeof r);
      // Text differing from both the zero padding and the 'X' marker, so an untouched record can
      // be told from a written one. The last byte stays NUL to end the string.
      std::memset(r.text, 'Z', sizeof r.text - 1);
      r.text[sizeof r.text - 1] = '\0';
    }
  }
};

TEST_F(DialogueFileTest, ScriptsFillTheTableAndEndWithAMarker) {
  const std::string fifty(50, 'N');
  // The shifted cases follow from one-byte fields taking a byte and skipping the next, whatever it
  // is. In "10,1,1,2,160," the 1 is read and the 0 skipped; the next three fields each read a
  // comma as 0 and skip a digit; x1 then meets a comma at once and is 0, and y1 gets the 160.
  const FileCase cases[] = {
      {"two lines", kFirstLine + kSecondLine, {kFirst, kSecond}},
      {"comments before and between records, and one cutting a name short",
       "// the opening\r\n/\r\n" + kFirstLine + "pe/ a name is dropped\r\n" + kSecondLine,
       {kFirst, kSecond}},
      {"no line end after the last line",
       kFirstLine + kSecondLine.substr(0, kSecondLine.size() - 2),
       {kFirst, kSecond}},
      {"a trailing comment line gives no record", kFirstLine + "// end\r\n", {kFirst}},
      {"a file ending inside a comment", kFirstLine + "// end", {kFirst}},
      {"a trailing blank line gives no record", kFirstLine + "\r\n", {kFirst}},
      {"an empty file", "", {}},
      {"a two-digit portrait field shifts every later field by one byte",
       Line("A", "10,1,1,2,160,300,1,1,0,3,480,300", "T"),
       {{"A", {1, 0, 0, 0, 0, 160, 3, 0, 1, 1, 0, 3}, "480,300,T"}}},
      {"number fields skip blanks, take a sign and stop at anything else",
       Line("B", "0,1,0,0, -12,+7x,0,0,0,0,abc,12a4", "T"),
       {{"B", {0, 1, 0, 0, -12, 7, 0, 0, 0, 0, 0, 12}, "T"}}},
      {"a number field ends after five bytes, comma or not",
       Line("C", "0,0,0,0,12345,6,0,0,0,0,1,2", "T"),
       {{"C", {0, 0, 0, 0, 12345, 0, 6, 0, 0, 0, 0, 1}, "2,T"}}},
      {"a non-digit in a one-byte field reads as 0",
       Line("D", "a,b,c,d,1,2,e,f,g,h,3,4", "T"),
       {{"D", {0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 3, 4}, "T"}}},
      {"a 50-byte name without a comma: the next byte starts the next field",
       fifty + kFields + "," + kHello + "\r\n",
       {{fifty, {0, 1, 1, 2, 160, 300, 1, 1, 0, 3, 480, 300}, kHello}}},
      {"a longer name is cut at 50 bytes and the rest read as fields",
       std::string(60, 'N') + "," + kFields + ",T\r\n",
       {{fifty, {0, 0, 0, 0, 0, 0, 1, 1, 2, 1, 0, 300}, "1,1,0,3,480,300,T"}}},
      {"a text of 300 bytes keeps its first 254",
       Line("E", kFields,
            [] {
              std::string t;
              for (int i = 0; i < 150; ++i) t += kA;
              return t;
            }()),
       {{"E",
         {0, 1, 1, 2, 160, 300, 1, 1, 0, 3, 480, 300},
         [] {
           std::string t;
           // 127 characters of two bytes make 254 bytes, so the cut falls between characters and
           // leaves no half one.
           for (int i = 0; i < 127; ++i) t += kA;
           return t;
         }()}}},
      {"exactly 98 lines", LinesText(98), Lines(98)},
      {"lines past 98 are dropped", LinesText(120), Lines(98)},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Filled again for each case, or records and markers from the case before could pass for this
    // one's.
    FillTableWithAnEarlierScript();
    WriteFile("dat/csv/1_2.csv", c.bytes);
    LoadDialogue(1, 2);
    const int end = static_cast<int>(c.records.size());
    for (int i = 0; i < end; ++i) {
      SCOPED_TRACE(i);
      const DialogueLine& r = DialogueLines[i];
      const Record& want = c.records[i];
      EXPECT_EQ(std::string(r.name), want.name);
      const int got[12] = {r.character1, r.shown1, r.speaking1, r.expression1, r.x1, r.y1,
                           r.character2, r.shown2, r.speaking2, r.expression2, r.x2, r.y2};
      EXPECT_TRUE(std::equal(got, got + 12, want.fields));
      EXPECT_EQ(std::string(r.text), want.text);
      // Zeros run to the end of the kept text, whatever was there before.
      EXPECT_EQ(std::string(r.text, kTextKept).find_first_not_of('\0', want.text.size()),
                std::string::npos);
    }
    // The marker takes the index right after the last record: record 0 for an empty file, record
    // 98 for a full script.
    EXPECT_EQ(DialogueLines[end].text[0], 'X');
    // The record after the marker is left as it was.
    if (end + 1 < kDialogueLines) {
      EXPECT_EQ(DialogueLines[end + 1].text[0], 'Z');
    }
  }
}

TEST_F(DialogueFileTest, AMissingScriptIsLoggedAndLeavesTheTable) {
  WriteFile("dat/csv/0_0.csv", kFirstLine + kSecondLine);
  LoadDialogue(0, 0);
  LoadDialogue(3, 1);
  // No 3_1.csv was written, so the second load fails, and the records and marker of the first one
  // must still stand.
  EXPECT_NE(LogText().find("read error\n"), std::string::npos);
  EXPECT_EQ(std::string(DialogueLines[1].name), kPomi);
  EXPECT_EQ(DialogueLines[2].text[0], 'X');
}

TEST_F(DialogueFileTest, TheFirstPortraitIsMirroredAndTheSecondIsNot) {
  WriteFile("dat/csv/0_0.csv", kFirstLine + kSecondLine);
  LoadDialogue(0, 0);
  // Record 1 gives its portraits different characters, speaking flags and positions, so swapped
  // slots would show. The mirror flag is not in the file; it depends on the slot alone.
  LineIndex = 1;
  ApplyDialogueLine();
  const PortraitState& a = Portraits[0];
  const PortraitState& b = Portraits[1];
  EXPECT_EQ(
      (std::vector<int>{a.shown, a.speaking, a.mirrored, a.character, a.expression, a.x, a.y}),
      (std::vector<int>{1, 0, 1, 1, 4, -20, 30}));
  EXPECT_EQ(
      (std::vector<int>{b.shown, b.speaking, b.mirrored, b.character, b.expression, b.x, b.y}),
      (std::vector<int>{1, 1, 0, 0, 9, 0, 0}));
}

}  // namespace
