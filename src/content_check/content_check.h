// pelune --check-content: reads a content folder with the game's own readers
// and reports, one line each, what the game would get wrong with it: files
// that are missing or do not decode, pictures too small for their cells,
// stage lines nothing can stand on, tile grids out of step, sections the
// camera cannot follow, enemies that cannot be reached, scripts that break
// the text box, schedule rows that never enter. Every check reads its files
// from the working directory, which holds dat/.
#pragma once

#include <string>
#include <vector>

struct ContentProblem {
  std::string path;  // as the game names the file, e.g. "dat/csv/field0.csv"
  int line;          // 1-based; 0 for the file as a whole
  std::string what;
};

class ContentReport {
 public:
  void Add(const std::string& path, int line, const std::string& what);
  const std::vector<ContentProblem>& problems() const { return problems_; }
  bool Clean() const { return problems_.empty(); }
  // One "path:line: what" line per problem, in the order they were found.
  std::string Text() const;

 private:
  std::vector<ContentProblem> problems_;
};

// The pictures, sound effects and music the game loads. Decoding the
// pictures needs the platform started (the headless backend will do).
void CheckAssetFiles(ContentReport& report);

// One side stage (StageIndex 0..3): its line, tile, section and placement
// files, read as the game reads them, and how they fit together.
void CheckStageFiles(int stageIndex, ContentReport& report);

// One dialogue script "dat/csv/a_b.csv". textWidth measures a line of
// code page 932 text in pixels as the dialogue font draws it; without one
// the width is estimated from the characters.
using TextWidth = int (*)(const char* cp932);
void CheckScriptFile(int a, int b, ContentReport& report, TextWidth textWidth = nullptr);

// The shooting stage's schedule "dat/csv/stg_stage.csv".
void CheckScheduleFile(ContentReport& report);

// Every check above over the content folder in the working directory,
// starting the headless platform for the pictures and the dialogue font.
ContentReport CheckContentFolder();

// The command: prints the problems to standard output and a summary to
// standard error; returns the exit status, 0 when clean and 1 otherwise.
int RunContentCheck();
