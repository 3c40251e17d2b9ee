// The dialogue scripts, "dat/csv/A_B.csv", built from the UTF-8 texts in
// tools/scripts (format in docs/stages.md). The builder lays out the portrait
// fields, ends every page with its "C" marker and converts to code page 932,
// refusing anything the game would show wrongly: an unknown portrait, a page
// longer than the text box, a line wider than it, a character CP932 lacks.
#pragma once

#include <string>
#include <vector>

namespace content {

// Where the two portraits stand: centred beside the text box, their lower
// part behind it (a portrait is 260 x 280).
constexpr int kPortraitLeftX = 140, kPortraitRightX = 500, kPortraitY = 300;
constexpr int kScriptLinesMax = 98;
constexpr int kPageLinesMax = 4;
// The box is 560 wide and the text starts 10 in; the dialogue font is 15 px,
// so a full-width character is about 15 px and 36 fit. 32 leaves a margin.
constexpr int kLineWidthMax = 32;  // full-width characters; half-width count half

struct ScriptRecord {
  std::string name;  // CP932
  int character1, shown1, speaking1, expression1, x1, y1;
  int character2, shown2, speaking2, expression2, x2, y2;
  std::string text;  // CP932, with "C" at the end of a page
};

// Throws std::runtime_error("name:line: what is wrong").
std::vector<ScriptRecord> BuildScript(const std::string& utf8, const std::string& name);
std::string ScriptFile(const std::vector<ScriptRecord>& records);

}  // namespace content
