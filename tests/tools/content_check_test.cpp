// The content checker: clean on the generated folder, and each rule it
// stands for caught in a copy of that folder with one small fault put in.
#include "content_check/content_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = PELUNE_CONTENT_DIR;

// Binary mode keeps every byte as it is, so a faulty copy differs from the original only by the
// fault.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The lines of a text file, without their line feeds, and back.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // A final line feed does not open another line: "a\nb\n" gives two lines, while an empty line in
  // the middle is kept, so that line numbers stay right.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a line feed still counts; start then lands past the end of the text and
    // the loop stops.
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  // Every line gets a line feed, the last one too, even if the text that was split had none there.
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Runs the checks inside a folder, as the program does after --data.
class InFolder {
 public:
  // The current folder belongs to the whole process, so it is noted before the change and put back
  // at the end. Declare the ScratchDir before the InFolder that enters it: locals are destroyed in
  // reverse order, so the test leaves the folder before it is removed.
  explicit InFolder(const fs::path& dir) : previous_(fs::current_path()) {
    fs::current_path(dir);
    platform::CloseLog();
  }
  ~InFolder() {
    // Called before the way back, so that this call, like the one in the constructor, runs with
    // the checked folder as the current one.
    platform::CloseLog();
    fs::current_path(previous_);
  }

 private:
  fs::path previous_;
};

// The data files (not the pictures and sounds) of the generated folder.
void CopyDataFiles(const fs::path& to) {
  for (const char* folder : {"dat/csv", "dat/mapdat", "dat/blockmat"}) {
    // copy makes the last folder of its target but not the parents, so "dat" has to exist first.
    // The files are real copies, and changing them leaves the generated folder alone.
    fs::create_directories(to / folder);
    fs::copy(kContent / folder, to / folder, fs::copy_options::recursive);
  }
}

// The checks that read data files only; the pictures need the platform.
ContentReport CheckDataFiles() {
  // All checks add to the same report. They take no folder, only numbers, and read from the
  // current one, so an InFolder must be alive during the call.
  ContentReport report;
  for (int s = 0; s < 4; ++s) CheckStageFiles(s, report);
  CheckScheduleFile(report);
  // The scripts do not form a full grid: one numbered 0 for the first stage alone, three for each
  // of stages 0 to 3 and four for stage 4, 17 in all.
  CheckScriptFile(0, 0, report);
  for (int s = 0; s < 4; ++s) {
    for (int b = 1; b <= 3; ++b) CheckScriptFile(s, b, report);
  }
  for (int b = 1; b <= 4; ++b) CheckScriptFile(4, b, report);
  return report;
}

TEST(ContentCheck, GeneratedFolderIsClean) {
  InFolder in(kContent);
  const ContentReport report = CheckContentFolder();
  EXPECT_TRUE(report.Clean()) << report.Text();
}

TEST(ContentCheck, ProgramReportsCleanFolderWithStatusZero) {
  ScratchDir dir;
  // The run works in the scratch folder and is pointed at the content by --data, so its output
  // files are not written into the generated folder.
  const ProgramRun run = RunPelune({"--check-content", "--data", kContent.string()}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  // A folder without problems prints nothing at all, not even a closing line.
  EXPECT_EQ(run.out, "");
}

TEST(ContentCheck, ProgramPrintsOneLinePerProblemAndStatusOne) {
  ScratchDir dir;
  // The content lies one level down, which keeps the run's own .stdout and .stderr out of the
  // folder that is checked.
  fs::create_directories(dir / "content");
  CopyDataFiles(dir / "content");
  fs::remove(dir / "content/dat/csv/4_4.csv");
  const ProgramRun run =
      RunPelune({"--check-content", "--data", (dir / "content").string()}, dir.path());
  EXPECT_EQ(run.exitCode, 1);
  // No pictures at all here: every one of them is missing, one line each.
  const std::vector<std::string> lines = Lines(run.out);
  // A lower bound, so that adding or dropping a few pictures does not break the test.
  EXPECT_GT(lines.size(), 100u);
  // regex_match must cover the whole line, so any other output on stdout fails here. Problems that
  // concern a whole file carry line number 0.
  const std::regex shape(R"(dat/[^:]+:[0-9]+: .+)");
  for (const std::string& l : lines) EXPECT_TRUE(std::regex_match(l, shape)) << l;
  EXPECT_NE(run.out.find("dat/csv/4_4.csv:0: missing"), std::string::npos);
  EXPECT_NE(run.out.find("dat/img/char/pelu_run.png:0: missing"), std::string::npos);
}

// One fault: the file to change, the change, and the line the report must
// hold ("path:line: " and a part of the explanation).
struct Fault {
  // Also becomes the test's name once all but letters and digits is dropped, so two entries must
  // still differ after that.
  const char* name;
  const char* file;
  // Gets the whole file's bytes and returns the whole new content.
  std::function<std::string(const std::string&)> change;
  // Searched for anywhere in the report, so it may leave out the path and line, as the entry for
  // the tile "b" does.
  const char* expected;
};

// Changes line n (1-based) of a text file.
std::function<std::string(const std::string&)> SetLine(int n, std::string text) {
  // Captured by value: the function is kept in a table and called long after SetLine has returned.
  return [n, text](const std::string& bytes) {
    std::vector<std::string> lines = Lines(bytes);
    // at throws when the file has fewer than n lines, so the test fails instead of checking a
    // fault that was never put in.
    lines.at(size_t(n - 1)) = text;
    return Join(lines);
  };
}

std::function<std::string(const std::string&)> Replace(std::string from, std::string to) {
  return [from, to](const std::string& bytes) {
    // Only the first match changes. Replace("\n", "..\n") therefore lengthens the first tile row
    // alone, from 256 cells to 258.
    std::string out = bytes;
    const size_t at = out.find(from);
    // Fails the test when the generated content no longer holds the text. The entry must then be
    // brought into line with the new content, or it would check an unchanged file.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
  };
}

std::function<std::string(const std::string&)> Append(std::string text) {
  // Relies on the file ending with a line feed; without one the text would run on from the last
  // line.
  return [text](const std::string& bytes) { return bytes + text; };
}

std::function<std::string(const std::string&)> DropLinesFrom(int n) {
  return [n](const std::string& bytes) {
    std::vector<std::string> lines = Lines(bytes);
    lines.resize(size_t(n - 1));
    return Join(lines);
  };
}

// "stage1map.txt" line 3 is an ordinary floor of the generated first stage,
// field0.csv's rows are on lines 3..13, stage0-0.csv's first enemy on line 3.
const Fault kFaults[] = {
    // Lines.
    {"a line that is no floor, wall or ceiling", "dat/mapdat/stage1map.txt",
     SetLine(3, "1000, 1000, 1100, 900"), "dat/mapdat/stage1map.txt:3: runs at -45 degrees"},
    {"a line of zero length", "dat/mapdat/stage1map.txt", SetLine(3, "500, 900, 500, 900"),
     "dat/mapdat/stage1map.txt:3: has no length"},
    {"a line the game skips", "dat/mapdat/stage1map.txt", SetLine(3, "500 900 600 900"),
     "dat/mapdat/stage1map.txt:3: does not hold four integers"},
    {"more lines than the game holds", "dat/mapdat/stage1map.txt",
     [](const std::string& b) {
       std::string out = b;
       while (Lines(out).size() < 260) out += "0, 1439, 10, 1439\n";
       return out;
     },
     "dat/mapdat/stage1map.txt:255: is past the 254 lines"},
    {"no wall at the world's right edge", "dat/mapdat/stage1map.txt",
     Replace("20480, -1000, 20480, 1700", "20480, 0, 20480, 1000"),
     "dat/mapdat/stage1map.txt:0: no wall at the world's right edge"},
    // Tiles.
    {"a tile row two cells long", "dat/blockmat/stage2.txt", Replace("\n", "..\n"),
     "dat/blockmat/stage2.txt:1: holds 258 cells, not 256"},
    {"a character that is no tile", "dat/blockmat/stage3.txt", Replace("B", "b"),
     "is \"b\", no tile (A..P)"},
    {"a tile grid cut short", "dat/blockmat/stage4.txt", DropLinesFrom(17),
     "dat/blockmat/stage4.txt:0: holds 4096 cells"},
    // Sections.
    {"ten sections", "dat/csv/field1.csv", DropLinesFrom(13),
     "dat/csv/field1.csv:0: holds 10 sections"},
    {"a section the camera cannot follow across", "dat/csv/field0.csv",
     Replace("0,0,1600,1440,1200", "0,0,600,1440,1200"),
     "dat/csv/field0.csv:3: section 0 is 600 wide"},
    {"a section too low to follow", "dat/csv/field0.csv",
     Replace("0,0,1600,1440,1200", "0,0,1600,480,1200"),
     "dat/csv/field0.csv:3: section 0 is 480 high"},
    {"a start below the floor", "dat/csv/field0.csv",
     Replace("0,0,1600,1440,1200", "0,0,1600,1440,1240"),
     "dat/csv/field0.csv:3: section 0: startY 1240 puts the player's feet below the floor"},
    {"a start high above the floor", "dat/csv/field0.csv",
     Replace("0,0,1600,1440,1200", "0,0,1600,1440,800"),
     "dat/csv/field0.csv:3: section 0: startY 800 is 480 above the floor"},
    {"a start over a pit", "dat/csv/field1.csv",
     [](const std::string& b) {
       // Section 1 of the cliffs begins at x 1600; its entry moved over the
       // pit at 2000..2160.
       return Replace("1600,0,1920", "1760,0,1760")(b);
     },
     "dat/csv/field1.csv:4: section 1: no floor under the entry point (x 2080)"},
    {"a start at the end of the number range", "dat/csv/field0.csv",
     Replace("0,0,1600,1440,1200", "0,0,1600,1440,2147483647"),
     "dat/csv/field0.csv:3: section 0: startY 2147483647 lies outside the band"},
    {"a last section far left of the world", "dat/csv/field0.csv",
     Replace("18400,0,2080,1440,912", "-1e300,0,2080,1440,912"),
     "dat/csv/field0.csv:13: section 10 does not begin right of section 9"},
    {"a cell missing from a section row", "dat/csv/field2.csv",
     Replace(",0,1760,1440,", ",0,1760,1440\n"), "holds 4 cells, not 5"},
    {"a last section that stops short", "dat/csv/field0.csv",
     Replace("18400,0,2080", "18400,0,1700"),
     "dat/csv/field0.csv:13: the last section ends at x 20100"},
    {"a boss floor at the wrong height", "dat/mapdat/stage1map.txt",
     Replace("18800, 960, 18880, 967\n18880, 967, 20480, 967",
             "18800, 960, 18880, 960\n18880, 960, 20480, 960"),
     "dat/mapdat/stage1map.txt:0: the floor under the boss at x 20400 is at y 960, not 967"},
    {"a gap in the arena", "dat/mapdat/stage1map.txt",
     Replace("18880, 967, 20480, 967", "18880, 967, 19000, 967\n19100, 967, 20480, 967"),
     "dat/mapdat/stage1map.txt:0: the last section has no floor at x"},
    {"a last section open behind the player", "dat/mapdat/stage2map.txt",
     [](const std::string& b) {
       // The gate's two faces: the lines from the sky down at x 18480 and 18560.
       std::string out;
       // rfind with position 0 looks at the start of the line only, so it tests for a prefix. Both
       // faces have to go, since either one left standing could still close the section.
       for (const std::string& l : Lines(b)) {
         if (l.rfind("18480, -1000,", 0) != 0 && l.rfind("18560, -1000,", 0) != 0) out += l + "\n";
       }
       return out;
     },
     "dat/mapdat/stage2map.txt:0: no wall closes the last section behind the player's entry"},
    // Placements.
    {"a first row that names slot 2", "dat/csv/stage0-0.csv", Replace("\n0,3,3,", "\n2,3,3,"),
     "dat/csv/stage0-0.csv:3: the first row names slot 2, not 0"},
    {"a section without enemies", "dat/csv/stage1-4.csv", DropLinesFrom(3),
     "dat/csv/stage1-4.csv:0: no enemies"},
    {"enemies in the last section", "dat/csv/stage2-10.csv", Append("0,3,3,19000,600,5,84,48,0\n"),
     "dat/csv/stage2-10.csv:3: the last section has enemies"},
    {"an enemy beyond its section", "dat/csv/stage0-0.csv",
     Replace("\n0,3,3,920,", "\n0,3,3,1700,"),
     "dat/csv/stage0-0.csv:3: the enemy at x 1700 stands outside section 0"},
    {"a slot named twice", "dat/csv/stage0-0.csv", Replace("\n1,3,3,", "\n0,3,3,"),
     "dat/csv/stage0-0.csv:4: slot 0 is named again"},
    {"a type without behaviour", "dat/csv/stage0-0.csv", Replace("\n0,3,3,", "\n0,7,3,"),
     "dat/csv/stage0-0.csv:3: type 7 has no behaviour"},
    {"a walker over nothing", "dat/csv/stage0-0.csv",
     Replace("\n0,3,3,920,1156,", "\n0,3,3,920,1400,"),
     "dat/csv/stage0-0.csv:3: the walker at x 920 has no floor below it"},
    // Schedule.
    {"a schedule that leaves rows to the side stages", "dat/csv/stg_stage.csv", DropLinesFrom(400),
     "dat/csv/stg_stage.csv:0: holds 397 rows"},
    {"a movement pattern that does not exist", "dat/csv/stg_stage.csv",
     SetLine(3, "200,17,0,700,120,0,0,0,0,0,2,0,0,48,48"),
     "dat/csv/stg_stage.csv:3: movement pattern 17 does not exist"},
    {"an image set the shooting stage does not draw", "dat/csv/stg_stage.csv",
     SetLine(3, "200,0,3,700,120,0,0,0,0,0,2,0,0,48,48"),
     "dat/csv/stg_stage.csv:3: image set 3 is not drawn"},
    {"a bullet image that is not loaded", "dat/csv/stg_stage.csv",
     SetLine(3, "200,0,0,700,120,0,0,30,1,2,2,0,0,48,48"),
     "dat/csv/stg_stage.csv:3: bullet image 2 is not loaded"},
    {"an entry off the screen's margin", "dat/csv/stg_stage.csv",
     SetLine(3, "200,0,0,800,120,0,0,0,0,0,2,0,0,48,48"),
     "dat/csv/stg_stage.csv:3: enters at (800, 120)"},
    {"a schedule row one cell short", "dat/csv/stg_stage.csv",
     SetLine(3, "200,0,0,700,120,0,0,0,0,0,2,0,0,48"),
     "dat/csv/stg_stage.csv:3: holds 14 cells, not 15"},
    // Scripts (code page 932: "\x83\x79\x83\x8B\x83\x6C" is the player's name).
    {"an expression without a portrait", "dat/csv/0_1.csv",
     Replace(",0,1,1,6,140,", ",3,1,1,6,140,"),
     "dat/csv/0_1.csv:1: the first portrait (character 3, expression 6) has no picture"},
    {"a portrait off the screen", "dat/csv/0_1.csv",
     Replace(",0,1,1,6,140,300,", ",0,1,1,6,-40,300,"),
     "dat/csv/0_1.csv:1: the first portrait centred at (-40, 300) is cut off"},
    {"a portrait field of two digits", "dat/csv/0_1.csv",
     Replace(",0,1,1,6,140,", ",0,1,1,16,140,"),
     "dat/csv/0_1.csv:1: portrait 1 expression is not one character and a comma"},
    {"a single-byte character alone", "dat/csv/0_1.csv",
     Replace(",500,300,\x93\x8C", ",500,300,!\x93\x8C"),
     "dat/csv/0_1.csv:1: a two-byte character starts at an odd byte"},
    {"a page of five lines", "dat/csv/0_2.csv",
     [](const std::string& b) {
       // The first page's two lines, then three more before its end.
       std::vector<std::string> lines = Lines(b);
       // Copied before the insertion below, which moves the lines.
       std::string second = lines[1];
       second.pop_back();  // its "C"
       lines[1] = second;
       lines.insert(lines.begin() + 2, {second, second, second + "C"});
       return Join(lines);
     },
     "dat/csv/0_2.csv:5: a page's fifth line is drawn below the screen"},
    {"a last page without its end", "dat/csv/0_1.csv",
     [](const std::string& b) {
       std::string out = b;
       // The file ends in "C" and a line feed, so size - 2 is the marker. The line feed stays, and
       // only the page's end is missing.
       out.erase(out.size() - 2, 1);  // the "C" before the final line feed
       return out;
     },
     "the last page does not end with \"C\""},
    {"a line wider than the box", "dat/csv/0_1.csv",
     [](const std::string& b) {
       std::vector<std::string> lines = Lines(b);
       std::string& l = lines[0];
       // The text is the last cell of the row. In code page 932 the second byte of a character is
       // never below 0x40, so a comma (0x2C) found here is a real one.
       const size_t text = l.rfind(',') + 1;
       std::string wide;
       // The expected 600 px are 40 characters of 15 px each. Each is two bytes long, so the pairs
       // stay aligned and only the width is at fault.
       for (int i = 0; i < 40; ++i) wide += "\x82\xA0";  // 40 hiragana
       // The fields before the text are kept, so the portraits stay valid; the old text is
       // replaced whole.
       l = l.substr(0, text) + wide;
       return Join(lines);
     },
     "dat/csv/0_1.csv:1: is 600 px wide"},
    {"a text that starts with the end marker", "dat/csv/3_1.csv",
     Replace(",500,300,\x82\xC5", ",500,300,XY\x82\xC5"),
     "dat/csv/3_1.csv:1: its text begins with \"X\""},
    {"text after a page's end", "dat/csv/0_1.csv", Replace("C\n", "C\x82\xA0\n"),
     "text after the page's end marker \"C\" is never shown"},
};

// GoogleTest finds this by the argument's namespace, so it must stay in the one that holds Fault.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.name; }

// Holds no state: each entry works on its own fresh copy of the data files, so the faults cannot
// mix and the order of the tests does not matter.
class ContentFault : public ::testing::TestWithParam<Fault> {};

TEST_P(ContentFault, IsReportedOnItsLine) {
  const Fault& fault = GetParam();
  ScratchDir dir;
  CopyDataFiles(dir.path());
  const fs::path file = dir / fault.file;
  // The original is read and changed in the copy before the folder is entered; the checks then see
  // the file only in its faulty form.
  WriteFile(file, fault.change(ReadFile(file)));
  InFolder in(dir.path());
  const std::string report = CheckDataFiles().Text();
  // Only the expected line is looked for. One fault may break several rules, and further lines in
  // the report are accepted here.
  EXPECT_NE(report.find(fault.expected), std::string::npos)
      << "expected: " << fault.expected << "\nreport:\n"
      << report;
}

INSTANTIATE_TEST_SUITE_P(Table, ContentFault, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names: "a gap in the arena" becomes "agapinthearena".
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             // isalnum is undefined for negative values, which a plain char may
                             // hold, hence the cast.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

// The pictures and sounds: decoded through the platform, so these start it.
struct AssetFault {
  const char* name;
  const char* file;
  // May ignore the bytes it is given: the sheet entry returns another picture, which decodes but
  // at 24 x 24 is too small for cells of 96 x 96.
  std::function<std::string(const std::string&)> change;
  const char* expected;
};

// Each entry must cause exactly one problem, because the test counts them. A change should
// therefore break a single rule; "RIFX", for example, replaces just the first four bytes and
// leaves the length and the chunks as they were.
const AssetFault kAssetFaults[] = {
    {"a picture that does not decode", "dat/img/enemy/dobrin.png",
     [](const std::string& b) { return b.substr(0, 200); },
     "dat/img/enemy/dobrin.png:0: does not decode as a picture"},
    {"a sheet too small for its cells", "dat/img/enemy/zunarabi.png",
     [](const std::string&) { return ReadFile(kContent / "dat/img/enemy/enemy_bullet.png"); },
     "dat/img/enemy/zunarabi.png:0: is 24 x 24: the game cuts 2 cells of 96 x 96"},
    {"a sound that is no wave", "dat/se/pelune/jump.wav",
     [](const std::string& b) { return "RIFX" + b.substr(4); },
     "dat/se/pelune/jump.wav:0: is not a RIFF WAVE file"},
    {"a wave whose data runs past its end", "dat/se/pelune/dash.wav",
     [](const std::string& b) { return b.substr(0, b.size() - 100); },
     "dat/se/pelune/dash.wav:0: its \"data\" chunk runs past the end of the file"},
    {"music that is not Vorbis", "dat/bgm/stg_2.ogg",
     [](const std::string& b) {
       std::string out = b;
       // The 7 bytes are the 0x01 and the six letters. The replacement is as long, so nothing
       // after it moves. If the mark were not found, replace would throw and the test would fail.
       out.replace(out.find("\x01vorbis"), 7, "\x01Vorbis");
       return out;
     },
     "dat/bgm/stg_2.ogg:0: is not Ogg Vorbis"},
};

void PrintTo(const AssetFault& f, std::ostream* os) { *os << f.name; }

// Kept apart from ContentFault because these entries go through the check of the whole folder,
// with pictures and sounds, and not through CheckDataFiles alone.
class AssetCheckFault : public ::testing::TestWithParam<AssetFault> {};

TEST_P(AssetCheckFault, IsReported) {
  const AssetFault& fault = GetParam();
  ScratchDir dir;
  // The whole of dat is needed, since every missing picture would add a problem of its own. It is
  // copied and not linked, because the next line would write through a link into the generated
  // content.
  fs::copy(kContent / "dat", dir / "dat", fs::copy_options::recursive);
  WriteFile(dir / fault.file, fault.change(ReadFile(dir / fault.file)));
  InFolder in(dir.path());
  const ContentReport report = CheckContentFolder();
  EXPECT_NE(report.Text().find(fault.expected), std::string::npos) << report.Text();
  // Stricter than the test of the data files: a fault in one asset must not bring up reports about
  // others. The full text is printed to show what else came up.
  EXPECT_EQ(report.problems().size(), 1u) << report.Text();
}

INSTANTIATE_TEST_SUITE_P(Table, AssetCheckFault, ::testing::ValuesIn(kAssetFaults),
                         [](const ::testing::TestParamInfo<AssetFault>& info) {
                           // The same rule for names as above: "a sound that is no wave" becomes
                           // "asoundthatisnowave", and the results must differ within this table.
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
