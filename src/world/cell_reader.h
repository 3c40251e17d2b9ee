// The cell rules shared by the section, placement and schedule files: two
// header lines, then cells ended by "," or a line feed, filling the columns of
// a row in order whatever the line structure.
#pragma once

// Receives the text of one finished cell (NUL-terminated, at most
// kCellBytes bytes) for the given row; converts it and stores it.
using CellStore = void (*)(int row, const char* text);

constexpr int kCellBytes = 64;

// Reads the table file at `path` with one store per column, for at most
// `maxRows` rows; cells past that row are not read. Returns the number of
// rows touched (a partly filled last row counts), or -1 when the file does not
// open ("read error" in the log; nothing is stored).
int ReadCellTable(const char* path, const CellStore* columns, int columnCount, int maxRows);

// Decimal text to a number, as the data files have always been read: leading
// blanks skipped, an optional sign, then as many digits (and, for decimals, a
// fraction and an exponent) as fit; anything else ends the number and no
// digits give 0. Integers past the int range stop at its ends.
int CellInteger(const char* text);
double CellDecimal(const char* text);

// The value as a float would hold it; beyond the float range it becomes an
// infinity, as the conversion always gave on the machines the game ran on.
double RoundToSingle(double value);
