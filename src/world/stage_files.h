// The text files a side stage is made of: its lines, its tile grid, its
// sections and each section's enemy placements.
#pragma once

#include "state/placements.h"
#include "state/stage.h"

// Fills StageSegments from "x1, y1, x2, y2" lines and sets SegmentCount.
// 0 on success; -1 when the file does not open (the table is left alone).
// Lines beyond the table's room for loaded lines are not read, and a line
// that does not hold four integers is skipped.
int ReadSegmentFile(const char* path);

// Fills TileGrid row by row, 256 cells a row whatever the line lengths.
// False when the file does not open (the grid is left alone).
bool ReadTileFile(const char* path);

// Section rows from row 0 (at most 16); a missing file leaves them alone.
void ReadSectionFile(const char* path);
// Placement rows from row 0 (at most 512), without clearing the rest.
void ReadPlacementFile(const char* path);
void ClearEnemyPlacements();
