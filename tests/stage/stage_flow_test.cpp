/*
 * Drives the side stage's state machine through the globals it shares with the player, enemies and
 * camera. StageState 0 enters a section forwards and 1 backwards, 2 is play, 5 is play in the last
 * section, and 3 and 4 are the changes to the next and previous section, which end in 0 or 1.
 * StageFrame advances SceneFrame after each update and a change is timed by it, so the number of
 * calls matters. The later tests cover the map readers, restarts and asset loading that prepare
 * this state.
 */
#include <gtest/gtest.h>

#include <string>

#include "stage/stage_world.h"

namespace {

using stage_test::StageFrame;
using stage_test::WorldTest;

class SectionFlow : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The sections lie side by side with their bottoms (200 + 800) on this floor line. The start
    // height 900 - i differs in each row, so a test can tell which row was read.
    stage_test::AddSegment(0, 1000, 20000, 1000);
    for (int i = 0; i < kSectionRows; ++i) {
      SectionTable[i] = Section{1000.0 * i, 200, 1000, 800, 900 - i};
    }
  }
};

TEST_F(SectionFlow, ForwardEntryPlacesThePlayerAndRaisesTallWalls) {
  SectionIndex = 2;
  ScreenBrightness = 40;
  StageFrame();
  EXPECT_EQ(StageState, 2);
  EXPECT_EQ(SectionX, 2000);
  EXPECT_EQ(SectionY, 200);
  EXPECT_EQ(SectionWidth, 1000);
  EXPECT_EQ(SectionHeight, 800);
  // 320 inside the left edge, 2000 + 320, at the row's start height, 900 - 2.
  EXPECT_EQ(Player.x, 2320);
  EXPECT_EQ(Player.y, 898);
  EXPECT_EQ(ScreenBrightness, 255);
  EXPECT_EQ(SectionCleared, 0);
  const StageSegment* walls = SectionWalls();
  EXPECT_EQ(walls[0].x1, 2000);
  EXPECT_EQ(walls[0].y1, 200 - 1000);
  EXPECT_EQ(walls[0].y2, 200 + 800 + 1000);
  EXPECT_EQ(walls[1].x2, 3000);
  EXPECT_TRUE(IsWallSegment(walls[1]));
}

TEST_F(SectionFlow, LastSectionPlaysInItsOwnState) {
  SectionIndex = 10;
  StageFrame();
  EXPECT_EQ(StageState, 5);
}

TEST_F(SectionFlow, ClearedSectionOpensItsWalls) {
  SectionIndex = 1;
  StageFrame();
  // A recovering enemy still holds the section; its slot has to be free.
  EnemyTable[511].state = kEnemyRecovering;
  CheckSectionCleared();
  EXPECT_EQ(SectionCleared, 0);
  EXPECT_EQ(SectionWalls()[1].x1, 2000);
  EnemyTable[511].state = kEnemyFree;
  CheckSectionCleared();
  EXPECT_EQ(SectionCleared, 1);
  for (int i = 0; i < 2; ++i) {
    const StageSegment& w = SectionWalls()[i];
    EXPECT_EQ(w.x1 + w.y1 + w.x2 + w.y2 + w.angle, 0);
  }
}

TEST_F(SectionFlow, ForwardChangeTakesEffectAtOneAndEntersAt101) {
  SectionIndex = 1;
  StageFrame();
  CheckSectionCleared();
  Player.x = 2000.5;  // past the right edge
  // Set before the exit check, which stores it as the start of the change; d below is SceneFrame -
  // 500.
  SceneFrame = 500;
  CheckSectionExit();
  ASSERT_EQ(StageState, 3);
  EXPECT_EQ(SectionChangeFrame, 500);
  Player.vx = 0;
  StageFrame();  // d = 0
  EXPECT_EQ(SectionIndex, 1);
  StageFrame();  // d = 1
  EXPECT_EQ(SectionIndex, 2);
  EXPECT_EQ(Player.vx, 0);
  StageFrame();  // d = 2
  EXPECT_EQ(Player.vx, 3.0);
  while (SceneFrame < 600) StageFrame();  // through d = 99
  // Cleared so that a push at d = 100 would show.
  Player.vx = 0;
  StageFrame();  // d = 100: nothing
  EXPECT_EQ(Player.vx, 0);
  EXPECT_EQ(StageState, 3);
  StageFrame();  // d = 101
  EXPECT_EQ(StageState, 0);
  StageFrame();
  EXPECT_EQ(StageState, 2);
  EXPECT_EQ(Player.x, 2320);
}

TEST_F(SectionFlow, BackwardEntryKeepsTheHeightAndShortWalls) {
  SectionIndex = 3;
  StageFrame();
  CheckSectionCleared();
  Player.x = 2999;
  Player.y = 777;
  CheckSectionExit();
  ASSERT_EQ(StageState, 4);
  // These 102 frames, d = 0 to 101, end with the backward entry still to be done.
  for (int d = 0; d <= 101; ++d) StageFrame();
  EXPECT_EQ(StageState, 1);
  EXPECT_EQ(SectionIndex, 2);
  Player.y = 777;
  StageFrame();
  EXPECT_EQ(StageState, 2);
  EXPECT_EQ(Player.x, 3000 - 320);
  EXPECT_EQ(Player.y, 777);
  EXPECT_EQ(SectionWalls()[0].y1, 200);
  EXPECT_EQ(SectionWalls()[0].y2, 1000);
}

TEST_F(SectionFlow, LeavingTheFirstSectionBackwardsStaysInTheTable) {
  StageFrame();
  CheckSectionCleared();
  Player.x = -1;
  CheckSectionExit();
  // One frame more than the change takes, so the entry has run too. The index stays at 0 instead
  // of going to -1, and she comes in at the right end of the same section.
  for (int d = 0; d <= 102; ++d) StageFrame();
  EXPECT_EQ(SectionIndex, 0);
  EXPECT_EQ(StageState, 2);
  EXPECT_EQ(Player.x, 1000 - 320);
}

TEST_F(SectionFlow, BackwardEntryKeepsPlacementRowsTheFileDoesNotReach) {
  const std::string header = "a\nb\n";
  // Two header lines come before the rows. Section 1 has one row and section 2 has two, so going
  // back from 2 to 1 overwrites row 0 only and row 1 keeps slot 6.
  Write("dat/csv/stage0-1.csv", header + "4,0,0,1,1,1,1,1,0\n");
  Write("dat/csv/stage0-2.csv", header + "5,0,0,2,2,2,2,2,0\n6,0,0,3,3,3,3,3,0\n");
  SectionIndex = 2;
  StageFrame();
  EXPECT_EQ(EnemyPlacements[0].slot, 5);
  EXPECT_EQ(EnemyPlacements[1].slot, 6);
  SectionIndex = 1;
  StageState = 1;
  StageFrame();
  EXPECT_EQ(EnemyPlacements[0].slot, 4);
  EXPECT_EQ(EnemyPlacements[1].slot, 6);
  // A forward entry clears the table first.
  StageState = 0;
  StageFrame();
  EXPECT_EQ(EnemyPlacements[1].slot, 0);
  // A section without a file logs and keeps the (cleared) table.
  SectionIndex = 3;
  StageState = 0;
  StageFrame();
  EXPECT_EQ(Log(), "read error\n");
}

TEST_F(SectionFlow, LastSectionLeadsToTheBossWithTheCameraInPlace) {
  // The right edge is 18920 + 1280 = 20200, which leaves 320 past the 19880 she has to reach.
  SectionTable[10] = Section{18920, 0, 1280, 1440, 955};
  SectionIndex = 10;
  StageFrame();
  ASSERT_EQ(StageState, 5);
  CheckSectionCleared();
  // The frame limit turns a boss scene that never starts into a failed assertion instead of an
  // endless loop.
  for (int f = 0; f < 2000 && SceneNumber == SceneStagePlay; ++f) StageFrame({ButtonRight});
  ASSERT_EQ(SceneNumber, SceneBossApproach);
  EXPECT_GE(Player.x, 19880);
  EXPECT_EQ(Player.vx, 0);
  EXPECT_GE(CameraX, 19550);
}

TEST_F(SectionFlow, LastSectionEnemiesStayFrozenAndKeepTheWalls) {
  SectionIndex = 10;
  StageFrame();
  EnemyTable[0].state = kEnemyActive;
  StageFrame();
  EXPECT_EQ(SectionCleared, 0);
}

class StageSetUp : public WorldTest {};

TEST_F(StageSetUp, MapReadersPlaceThePlayerAndSetTheMusicLoops) {
  struct Case {
    double y;
    int stageLoop, bossLoop;
  };
  const Case cases[4] = {
      {1200, 1280, 14250}, {500, 3020, 23210}, {500, 13090, 12280}, {1077, 3060, 9130}};
  for (int s = 0; s < 4; ++s) {
    Write("dat/mapdat/stage" + std::to_string(s + 1) + "map.txt", "0, 1200, 2000, 1200\n");
    // Letters become tile numbers from A = 0, so the B in column 1 is the 1 checked at
    // TileGrid[0][1].
    Write("dat/blockmat/stage" + std::to_string(s + 1) + ".txt", "AB");
    stage_test::ResetWorld();
    // The values set from here to CameraX differ from those expected below, so a check passes only
    // if the reader resets that field.
    EnemyTable[9].state = kEnemyActive;
    Boss.state = kBossFighting;
    Player.life = 3;
    Player.state = kPlayerDead;
    StageState = 3;
    SectionIndex = 4;
    CameraX = 77;
    ReadStageMap[s]();
    EXPECT_EQ(Player.x, 100);
    EXPECT_EQ(Player.y, cases[s].y);
    EXPECT_EQ(Player.life, 120);
    EXPECT_EQ(Player.state, kPlayerNormal);
    EXPECT_EQ(StageLoopPoint, cases[s].stageLoop);
    EXPECT_EQ(BossLoopPoint, cases[s].bossLoop);
    EXPECT_EQ(EnemyTable[9].state, kEnemyFree);
    EXPECT_EQ(Boss.state, kBossNone);
    EXPECT_EQ(StageState, 0);
    EXPECT_EQ(SectionIndex, 0);
    EXPECT_EQ(LastSection, 10);
    EXPECT_EQ(CameraX, 0);
    EXPECT_EQ(SegmentCount, 1);
    EXPECT_EQ(TileGrid[0][1], 1);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(StageSetUp, MissingMapFilesShowTheErrorBoxAndGoOn) {
  ReadStageMap[1]();
  // One message for each of the two files; the start height is set all the same.
  EXPECT_EQ(Log(),
            "読み込みエラー: ゲームを終了してください\n"
            "読み込みエラー: ゲームを終了してください\n");
  EXPECT_EQ(Player.y, 500);
}

TEST_F(StageSetUp, RestartsDifferByStage) {
  struct Case {
    int stage;
    int facingRight;
    bool clearsBulletsAttackAndCamera;
  };
  for (const Case c : {Case{0, 0, true}, Case{1, 1, false}, Case{2, 0, false}, Case{3, 1, false}}) {
    stage_test::ResetWorld();
    BulletGroupPool[3].state = 1;
    PlayerAttack.active = 1;
    CameraX = 5000;
    Player.facingRight = static_cast<uint8_t>(1 - c.facingRight);
    Player.life = -10;
    Player.state = kPlayerDead;
    EnemyTable[2].state = kEnemyActive;
    SectionIndex = 6;
    StageState = 3;
    ScreenBrightness = -30;
    RestartStage[c.stage]();
    EXPECT_EQ(Player.facingRight, c.facingRight) << c.stage;
    // Comparing with the flag tests both outcomes: stage 0 must clear the record, stages 1 to 3
    // must leave it.
    EXPECT_EQ(BulletGroupPool[3].state == 0, c.clearsBulletsAttackAndCamera) << c.stage;
    EXPECT_EQ(PlayerAttack.active == 0, c.clearsBulletsAttackAndCamera) << c.stage;
    EXPECT_EQ(CameraX == 0, c.clearsBulletsAttackAndCamera) << c.stage;
    EXPECT_EQ(Player.life, 120);
    EXPECT_EQ(Player.state, kPlayerNormal);
    EXPECT_EQ(EnemyTable[2].state, kEnemyFree);
    // The index is kept while StageState returns to 0, so the next stage frame enters section 6
    // forwards again.
    EXPECT_EQ(SectionIndex, 6);
    EXPECT_EQ(StageState, 0);
    EXPECT_EQ(ScreenBrightness, 255);
  }
}

TEST_F(StageSetUp, AssetSetReadsTheSectionFileOfTheCurrentStage) {
  // This name takes the zero-based stage index, while the map files count from 1.
  Write("dat/csv/field2.csv", "h\nh\n5000,100,1280,960,700\n");
  StageIndex = 2;
  LoadStageAssets[2]();
  EXPECT_EQ(SectionTable[0].x, 5000);
  EXPECT_EQ(SectionTable[0].startY, 700);
}

}  // namespace
