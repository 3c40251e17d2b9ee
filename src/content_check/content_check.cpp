/*
 * Runs the content checks in a fixed order, gathers their findings in one ContentReport and turns
 * that into printed lines and an exit status. CheckContentFolder starts the headless platform
 * first, because decoding pictures and measuring with the dialogue font depend on it; the stage,
 * schedule and script checks run even when it does not start. LocateCells walks a file's bytes as
 * cells and notes the file line each one ends on, and CheckCellLayout turns those notes into
 * problems.
 */
#include "content_check/content_check.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "content_check/content_check_internal.h"
#include "dialogue/dialogue.h"
#include "platform/platform.h"

void ContentReport::Add(const std::string& path, int line, const std::string& what) {
  problems_.push_back({path, line, what});
}

std::string ContentReport::Text() const {
  std::string out;
  for (const ContentProblem& p : problems_) {
    out += p.path + ":" + std::to_string(p.line) + ": " + p.what + "\n";
  }
  return out;
}

namespace content_check {

// Binary mode keeps carriage returns and 0xFF bytes as they are in the file. An empty file gives
// an empty string; nullopt means it could not be opened.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A line end at the very end adds no empty line, while blank lines in between are kept:
// "a\r\n\r\nb\n" gives "a", "" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Rows are filled by counting cells, not by line ends. With 3 columns, a line "1,2" followed by
// "3,4,5" gives the row 1 2 3 and a short row 4 5, so both rows are off from the second line on.
CellLayout LocateCells(const std::string& bytes, int columns, int maxRows) {
  CellLayout layout;
  size_t pos = 0;
  int line = 1;
  // The readers took a 0xFF byte for the end of the file.
  auto next = [&]() -> int {
    if (pos >= bytes.size()) return -1;
    const unsigned char c = static_cast<unsigned char>(bytes[pos++]);
    return c == 0xFF ? -1 : c;
  };
  bool reading = true;
  while (reading && layout.headerLines < 2) {
    const int c = next();
    if (c < 0) {
      reading = false;
    } else if (c == '\n') {
      ++layout.headerLines;
      ++line;
    }
  }
  int row = 0, column = 0, length = 0;
  auto countCell = [&] {
    if (layout.dataLines.empty() || layout.dataLines.back().line != line) {
      layout.dataLines.push_back({line, 0});
    }
    ++layout.dataLines.back().cells;
  };
  auto finishCell = [&] {
    countCell();
    if (column == 0) layout.rowLine.push_back(line);
    length = 0;
    if (++column == columns) {
      column = 0;
      ++row;
    }
  };
  while (reading && row < maxRows) {
    const int c = next();
    if (c < 0) {
      layout.lostLastCell = length > 0;
      break;
    }
    // A slash drops the rest of its line, along with the characters of the cell it interrupts;
    // cells already finished on that line still count.
    if (c == '/') {
      int skipped;
      do skipped = next();
      while (skipped >= 0 && skipped != '\n');
      if (skipped < 0) break;
      ++line;
      length = 0;
      continue;
    }
    // A line end closes a cell just as a comma does, so a blank line counts as one empty cell. The
    // cell is finished before the line number moves on, so it belongs to the line it ends.
    if (c == ',' || c == '\n') {
      finishCell();
      if (c == '\n') ++line;
      continue;
    }
    // A cell is closed at 64 characters without a separator: a field of 70 becomes one cell of 64
    // and one of 6.
    if (++length == 64) finishCell();
  }
  // Seven cells in 3 columns leave row 2 and column 1: 3 rows, the last holding 1 cell. When the
  // last row is full, or there is none, lastRowCells equals columns and no short row is reported.
  layout.rows = row + (column > 0 ? 1 : 0);
  layout.lastRowCells = column > 0 ? column : columns;
  return layout;
}

void CheckCellLayout(const std::string& path, const CellLayout& layout, int columns,
                     ContentReport& report) {
  if (layout.headerLines < 2) {
    report.Add(path, 0, "ends inside the two header lines: no rows are read");
    return;
  }
  for (const CellLayout::LineCells& l : layout.dataLines) {
    if (l.cells != columns) {
      report.Add(path, l.line,
                 "holds " + std::to_string(l.cells) + " cells, not " + std::to_string(columns) +
                     ": rows run on across lines, so every row after this one is shifted");
    }
  }
  if (layout.lostLastCell) {
    report.Add(path, layout.dataLines.empty() ? 0 : layout.dataLines.back().line,
               "the last line has no line end: its last cell is never read");
  }
  if (layout.lastRowCells != columns && !layout.rowLine.empty()) {
    report.Add(path, layout.rowLine.back(),
               "the last row is cut short: " + std::to_string(layout.lastRowCells) + " of " +
                   std::to_string(columns) + " cells");
  }
}

std::string FormatNumber(double value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

bool IsCp932Lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsCp932Trail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

}  // namespace content_check

namespace {

// TextWidth is a plain function pointer with no room for a font handle, so the handle reaches
// MeasureWithDialogueFont through this variable. It is 0 outside a run.
int g_dialogueFont = 0;

int MeasureWithDialogueFont(const char* cp932) {
  return platform::MeasureText(cp932, g_dialogueFont);
}

}  // namespace

ContentReport CheckContentFolder() {
  ContentReport report;
  // The pictures decode as the game decodes them, through the platform;
  // headless, nothing is shown and no device is needed.
  platform::SelectBackend(platform::Backend::Headless);
  // Every picture is decoded here, so one that does not decode is reported.
  platform::DecodePicturesWhenLoaded(true);
  const bool started = platform::InitPlatform() == 0;
  if (started) {
    CheckAssetFiles(report);
    g_dialogueFont =
        platform::CreateFontToHandle(kDialogueFace, 15, 2, platform::kFontAntialiasedEdge);
  } else {
    report.Add(".", 0, "the platform does not start: the pictures are not checked");
  }
  for (int s = 0; s < 4; ++s) CheckStageFiles(s, report);
  CheckScheduleFile(report);
  const TextWidth width = g_dialogueFont > 0 ? MeasureWithDialogueFont : nullptr;
  CheckScriptFile(0, 0, report, width);
  for (int s = 0; s < 4; ++s) {
    for (int b = 1; b <= 3; ++b) CheckScriptFile(s, b, report, width);
  }
  for (int b = 1; b <= 4; ++b) CheckScriptFile(4, b, report, width);
  if (started) platform::EndPlatform();
  platform::DecodePicturesWhenLoaded(false);
  g_dialogueFont = 0;
  return report;
}

int RunContentCheck() {
  const ContentReport report = CheckContentFolder();
  std::fputs(report.Text().c_str(), stdout);
  if (report.Clean()) {
    std::fputs("pelune: the content is clean\n", stderr);
    return 0;
  }
  std::fprintf(stderr, "pelune: %zu problem%s in the content\n", report.problems().size(),
               report.problems().size() == 1 ? "" : "s");
  return 1;
}
