/*
 * Checks the readers that fill the stage's global tables from text files: line segments, tiles,
 * enemy placements and sections, along with the number parsing for their cells. Each test writes a
 * small file, runs one reader and looks at the table it filled. Many of the cases fix what happens
 * at the edges: a missing file, a file too long for its table, an end in the middle of a cell or
 * header, and mixed line ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "math/trig.h"
#include "stage/stage_world.h"
#include "world/cell_reader.h"

namespace {

using stage_test::WorldTest;

class SegmentFile : public WorldTest {};

TEST_F(SegmentFile, ReadsLinesWithTheirAngles) {
  Write("lines.txt", "0, 1200, 2000, 1200\r\n2000,1200,2400,1000\n  -5,\t7,  8 ,9\nnot a line\n");
  ASSERT_EQ(ReadSegmentFile("lines.txt"), 0);
  // The third line has a blank before a comma, which the format refuses,
  // and the fourth holds no numbers: both are skipped.
  ASSERT_EQ(SegmentCount, 2);
  const StageSegment& flat = StageSegments[0];
  EXPECT_EQ(flat.x1, 0);
  EXPECT_EQ(flat.y1, 1200);
  EXPECT_EQ(flat.x2, 2000);
  EXPECT_EQ(flat.y2, 1200);
  EXPECT_EQ(flat.angle, 0);
  // The angle is that of (x2 - x1, y2 - y1), here (400, -200): negative because the line rises and
  // y grows downward. The comparison is exact, so the reader must give the very same double as
  // trig::Atan2.
  EXPECT_EQ(StageSegments[1].angle, trig::Atan2(-200.0, 400.0));
  EXPECT_TRUE(IsFloorSegment(StageSegments[1]));
}

// The table may be emptied only once the file is open; a failed read must keep both the count and
// the rows.
TEST_F(SegmentFile, MissingFileLeavesTheTableAlone) {
  stage_test::AddSegment(1, 2, 3, 4);
  EXPECT_EQ(ReadSegmentFile("nowhere.txt"), -1);
  EXPECT_EQ(SegmentCount, 1);
  EXPECT_EQ(StageSegments[0].x2, 3);
}

TEST_F(SegmentFile, StopsWhereTheSectionWallsBegin) {
  std::string text;
  for (int i = 0; i < 300; ++i)
    text += std::to_string(i) + ", 0, " + std::to_string(i + 1) + ", 0\n";
  Write("long.txt", text);
  // Marks the last slot, which lies in the room kept for the section walls, to show that a file of
  // 300 lines does not run into it. Cutting the file short still counts as success.
  StageSegments[kSegmentSlots - 1].x1 = -77;
  ASSERT_EQ(ReadSegmentFile("long.txt"), 0);
  EXPECT_EQ(SegmentCount, kMaxLoadedSegments);
  EXPECT_EQ(StageSegments[kMaxLoadedSegments - 1].x1, kMaxLoadedSegments - 1);
  EXPECT_EQ(StageSegments[kSegmentSlots - 1].x1, -77);
}

class TileFile : public WorldTest {};

TEST_F(TileFile, FillsRowsOf256WhateverTheLines) {
  // A first line of 300 cells runs 44 cells into the second row; line ends,
  // CR LF ones too, are no cells.
  std::string text(300, 'B');
  // A letter's distance from A is its tile number, so P gives 15. The marks at 255 and 256 sit on
  // either side of the row break, and cell 299 lands at row 1, column 299 - 256 = 43.
  text[0] = 'A';
  text[255] = 'P';
  text[256] = 'C';
  text += "\r\nDE\n";
  Write("tiles.txt", text);
  ASSERT_TRUE(ReadTileFile("tiles.txt"));
  EXPECT_EQ(TileGrid[0][0], 0);
  EXPECT_EQ(TileGrid[0][1], 1);
  EXPECT_EQ(TileGrid[0][255], 15);
  EXPECT_EQ(TileGrid[1][0], 2);
  EXPECT_EQ(TileGrid[1][43], 1);
  EXPECT_EQ(TileGrid[1][44], 3);
  EXPECT_EQ(TileGrid[1][45], 4);
  // The short file leaves the rest empty.
  EXPECT_EQ(TileGrid[1][46], kEmptyTile);
  EXPECT_EQ(TileGrid[kTileRows - 1][kTileColumns - 1], kEmptyTile);
}

TEST_F(TileFile, StopsWhenTheGridIsFull) {
  std::string text(kTileRows * kTileColumns, 'A');
  // Four cells too many: they are dropped without an error, and the last cell keeps the 0 of its
  // A.
  text += "PPPP";
  Write("tiles.txt", text);
  ASSERT_TRUE(ReadTileFile("tiles.txt"));
  EXPECT_EQ(TileGrid[kTileRows - 1][kTileColumns - 1], 0);
}

TEST_F(TileFile, MissingFileLeavesTheGridAlone) {
  TileGrid[3][4] = 7;
  EXPECT_FALSE(ReadTileFile("nowhere.txt"));
  EXPECT_EQ(TileGrid[3][4], 7);
}

struct NumberCase {
  const char* text;
  int integer;
  double decimal;
};
void PrintTo(const NumberCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CellNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(CellNumbers, ReadAsFarAsTheyGo) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(CellInteger(c.text), c.integer) << c.text;
  EXPECT_EQ(CellDecimal(c.text), c.decimal) << c.text;
}

// Leading blanks and a sign are accepted, and reading stops at the first character that does not
// fit, so the CR of a CR LF line does no harm. An exponent counts for decimals only: 12.5e1x gives
// 12 and 125. An exponent without digits is ignored, hexadecimal is not read, and integers out of
// range stop at INT_MAX or INT_MIN.
INSTANTIATE_TEST_SUITE_P(Cases, CellNumbers,
                         ::testing::Values(NumberCase{"1500", 1500, 1500},
                                           NumberCase{"  -12abc", -12, -12}, NumberCase{"+7", 7, 7},
                                           NumberCase{"12.5e1x", 12, 125},
                                           NumberCase{"-.5", 0, -0.5}, NumberCase{"3e", 3, 3},
                                           NumberCase{"2.5E-1", 2, 0.25}, NumberCase{"e5", 0, 0},
                                           NumberCase{"", 0, 0}, NumberCase{"abc", 0, 0},
                                           NumberCase{"0x10", 0, 0}, NumberCase{"700\r", 700, 700},
                                           NumberCase{"99999999999", INT_MAX, 99999999999.0},
                                           NumberCase{"-99999999999", INT_MIN, -99999999999.0}));

class PlacementFile : public WorldTest {
 protected:
  void ReadPlacements(const std::string& bytes) {
    Write("p.csv", bytes);
    ReadPlacementFile("p.csv");
  }
};

// Two header lines are skipped whatever they hold. In the columns, height comes before width.
const char kHeader[] = "slot,type,image,x,y,hp,height,width,start\nheader two\n";

TEST_F(PlacementFile, HeaderOnlyGivesNoRows) {
  ReadPlacements(kHeader);
  EXPECT_EQ(EnemyPlacements[0].slot, 0);
  EXPECT_EQ(EnemyPlacements[0].x, 0);
}

TEST_F(PlacementFile, OneLineFillsOneRow) {
  ReadPlacements(std::string(kHeader) + "3,0,2,1500,700,30,48,40,0\n");
  const EnemyPlacement& p = EnemyPlacements[0];
  EXPECT_EQ(p.slot, 3);
  EXPECT_EQ(p.type, 0);
  EXPECT_EQ(p.imageSet, 2);
  EXPECT_EQ(p.x, 1500);
  EXPECT_EQ(p.y, 700);
  EXPECT_EQ(p.hitPoints, 30);
  EXPECT_EQ(p.height, 48);
  EXPECT_EQ(p.width, 40);
  EXPECT_EQ(p.startFrame, 0);
  EXPECT_EQ(EnemyPlacements[1].slot, 0);
}

// Rows are counted in cells, nine to a row, not in lines. A slash drops the unfinished cell and
// the rest of its line without using up a column, so 1, 2 and the next line's seven cells make one
// row.
TEST_F(PlacementFile, CommentsDiscardTheCellInProgressAndRowsSpanLines) {
  ReadPlacements(std::string(kHeader) +
                 "/ a whole comment line\n"
                 "1,2,99/ the 99 is lost\n"
                 "3,4.5,5,6,7,8,9\n"
                 "10,11,12,13,14,15,16,17,18,20,21,22,23,24,25,26,27,28\n");
  const EnemyPlacement& a = EnemyPlacements[0];
  EXPECT_EQ(a.slot, 1);
  EXPECT_EQ(a.type, 2);
  EXPECT_EQ(a.imageSet, 3);  // the next line carries on at column 3
  EXPECT_EQ(a.x, 4.5);
  EXPECT_EQ(a.startFrame, 9);
  // One line, two rows.
  EXPECT_EQ(EnemyPlacements[1].slot, 10);
  EXPECT_EQ(EnemyPlacements[1].startFrame, 18);
  EXPECT_EQ(EnemyPlacements[2].slot, 20);
  EXPECT_EQ(EnemyPlacements[2].startFrame, 28);
}

TEST_F(PlacementFile, PositionsGoThroughSinglePrecision) {
  ReadPlacements(std::string(kHeader) + "0,0,0,1500.1,0.1,0,0,0,0\n");
  EXPECT_EQ(EnemyPlacements[0].x, static_cast<double>(1500.1f));
  EXPECT_EQ(EnemyPlacements[0].y, static_cast<double>(0.1f));
  // 0.1 is not the same number in single and double precision, so this fails if the reader ever
  // keeps the full double.
  EXPECT_NE(EnemyPlacements[0].y, 0.1);
}

TEST_F(PlacementFile, LongCellIsCutAt64Bytes) {
  // 63 blanks and a 7 fill a cell; the 5 right after it starts the next.
  ReadPlacements(std::string(kHeader) + std::string(63, ' ') + "75,6\n");
  EXPECT_EQ(EnemyPlacements[0].slot, 7);
  EXPECT_EQ(EnemyPlacements[0].type, 5);
  EXPECT_EQ(EnemyPlacements[0].imageSet, 6);
}

// A cell is stored only when a comma or line end closes it, so a last line without a line end
// loses its last value.
TEST_F(PlacementFile, EndOfFileDropsTheUnfinishedCell) {
  ReadPlacements(std::string(kHeader) + "1,2,3");
  EXPECT_EQ(EnemyPlacements[0].slot, 1);
  EXPECT_EQ(EnemyPlacements[0].type, 2);
  EXPECT_EQ(EnemyPlacements[0].imageSet, 0);
}

TEST_F(PlacementFile, AByte0xFFEndsTheFile) {
  // The literal is split because a hex escape takes every hex digit after it, and would otherwise
  // swallow the 3.
  ReadPlacements(std::string(kHeader) + "1,2,\xFF" + "3,4,\n");
  EXPECT_EQ(EnemyPlacements[0].type, 2);
  EXPECT_EQ(EnemyPlacements[0].imageSet, 0);
}

// Forty rows too many must neither wrap round nor overwrite the last row, which keeps its own
// number.
TEST_F(PlacementFile, NoRowsPastTheTable) {
  std::string text = kHeader;
  for (int i = 0; i < kPlacementRows + 40; ++i) text += std::to_string(i) + ",0,0,0,0,0,0,0,0\n";
  ReadPlacements(text);
  EXPECT_EQ(EnemyPlacements[kPlacementRows - 1].slot, kPlacementRows - 1);
}

TEST_F(PlacementFile, MissingFileLogsAndKeepsTheRows) {
  EnemyPlacements[0].slot = 9;
  ReadPlacementFile("nowhere.csv");
  EXPECT_EQ(EnemyPlacements[0].slot, 9);
  EXPECT_EQ(Log(), "read error\n");
}

class SectionFile : public WorldTest {};

TEST_F(SectionFile, FillsRowsAndStopsAtSixteen) {
  std::string text = "x,y,w,h,startY\n\n";
  for (int i = 0; i < 20; ++i) {
    text += std::to_string(i * 1000) + ".5,-40," + std::to_string(640 + i) + ",480,1200\r\n";
  }
  Write("field0.csv", text);
  ReadSectionFile("field0.csv");
  EXPECT_EQ(SectionTable[0].x, 0.5);
  EXPECT_EQ(SectionTable[0].y, -40);
  EXPECT_EQ(SectionTable[0].width, 640);
  EXPECT_EQ(SectionTable[0].height, 480);
  EXPECT_EQ(SectionTable[0].startY, 1200);
  // Index 15 holds 15 * 1000 + 0.5 and width 640 + 15; the last four lines are dropped.
  EXPECT_EQ(SectionTable[kSectionRows - 1].x, 15000.5);
  EXPECT_EQ(SectionTable[kSectionRows - 1].width, 655);
}

// The file ends before the second header line, so the old row stays as it was.
TEST_F(SectionFile, EndInsideTheHeaderGivesNoRows) {
  SectionTable[0].width = 5;
  Write("field0.csv", "only one header line\n");
  ReadSectionFile("field0.csv");
  EXPECT_EQ(SectionTable[0].width, 5);
}

}  // namespace
