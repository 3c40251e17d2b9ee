// What the content checks share: whole-file reads, and the locators that
// find which line of a file each record came from. The game's readers fill
// the tables; the locators walk the same bytes by the same rules only to
// name lines in the report.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content_check/content_check.h"

namespace content_check {

std::optional<std::string> ReadWholeFile(const std::string& path);

// Lines as the game's line reader returns them: split at LF, one CR before
// the LF dropped.
std::vector<std::string> SplitLines(const std::string& bytes);

// Where the cells of a table file (two header lines, then cells ended by ","
// or a line feed) fall.
struct CellLayout {
  std::vector<int> rowLine;  // line on which each row's first cell ended
  int rows = 0;              // rows touched, a cut-short last row included
  int lastRowCells = 0;      // cells of the last row (columns when whole)
  struct LineCells {
    int line, cells;
  };
  std::vector<LineCells> dataLines;  // every line after the headers with a cell on it
  bool lostLastCell = false;         // the file ends inside a cell, which is never stored
  int headerLines = 0;               // header line feeds found (2 when whole)
};
CellLayout LocateCells(const std::string& bytes, int columns, int maxRows);

// Problems common to every table file: missing headers, lines whose cell
// count is not one row's, a last cell without a line end, a cut-short row.
void CheckCellLayout(const std::string& path, const CellLayout& layout, int columns,
                     ContentReport& report);

std::string FormatNumber(double value);

// Code page 932: a lead byte starts a two-byte character.
bool IsCp932Lead(unsigned char b);
bool IsCp932Trail(unsigned char b);

}  // namespace content_check
