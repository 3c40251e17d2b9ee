// The schedule file, the entries it makes along the stage clock, the
// scrolling backdrop and the layers of a frame.
#include "shooter_stage/shooter_stage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform_fixture.h"
#include "shooter/shooter_world.h"

namespace {

using platform_test::Argb;

class ShooterStage : public platform_test::HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    shooter_test::ResetShooterWorld();
    ShooterBackImage = CloudImage = MoonImage = 0;
  }
  void TearDown() override {
    ShooterBackImage = CloudImage = MoonImage = 0;
    HeadlessTest::TearDown();
  }

  static void WriteSchedule(const std::string& bytes) {
    std::filesystem::create_directories("dat/csv");
    WriteFile("dat/csv/stg_stage.csv", bytes);
  }

  // Screen columns of row y whose red channel is lit.
  std::vector<int> RedColumns(int y) {
    std::vector<int> columns;
    const std::vector<uint32_t>& screen = Screen();
    for (int x = 0; x < platform::kScreenWidth; ++x) {
      if (platform_test::Red(screen[static_cast<size_t>(y) * platform::kScreenWidth + x]) > 200)
        columns.push_back(x);
    }
    return columns;
  }
};

TEST_F(ShooterStage, ScheduleRowsFillTheirFifteenColumns) {
  for (int r = 0; r < kPlacementRows; ++r) {
    EnemyPlacements[r].startFrame = 9000 + r;
    EnemyPlacements[r].y = 77;
    EnemyPlacements[r].hitPoints = 55;
  }
  WriteSchedule(
      "start,type,set,x,y,vx,vy,fire,pattern,image,hp,spare,spare,w,h\r\n"
      "/ the second header line\r\n"
      "0,7,2,650.5,240,-2.5,0.25,1,2,0,30,7,8,40,50\r\n"
      "/ a comment line between rows changes nothing\r\n"
      // A row may run over lines: line ends separate cells as commas do.
      "100,6,1,700,120\r\n"
      "1.5,-1,5,1,0,20,0,0,36,36\r\n"
      // A comment after data throws that cell away; it goes on below.
      "200,2,2,600,300,0,0,0,0,0,5,0,0,99/ not this\r\n"
      "30,31\r\n"
      // Cut short: the rest of the row keeps what it held.
      "300,3,x,500\r\n");
  ReadShooterSchedule();

  const EnemyPlacement& a = EnemyPlacements[0];
  EXPECT_EQ(a.startFrame, 0);
  EXPECT_EQ(a.type, 7);
  EXPECT_EQ(a.imageSet, 2);
  EXPECT_EQ(a.x, 650.5);
  EXPECT_EQ(a.y, 240);
  EXPECT_EQ(a.vx, -2.5);
  EXPECT_EQ(a.vy, 0.25);
  EXPECT_EQ(a.fireFrame, 1);
  EXPECT_EQ(a.bulletPattern, 2);
  EXPECT_EQ(a.bulletImage, 0);
  EXPECT_EQ(a.hitPoints, 30);
  EXPECT_EQ(a.spare[0], 7);
  EXPECT_EQ(a.spare[1], 8);
  EXPECT_EQ(a.width, 40);
  EXPECT_EQ(a.height, 50);

  const EnemyPlacement& b = EnemyPlacements[1];
  EXPECT_EQ(b.startFrame, 100);
  EXPECT_EQ(b.y, 120);
  EXPECT_EQ(b.vx, 1.5);
  EXPECT_EQ(b.vy, -1);
  EXPECT_EQ(b.hitPoints, 20);
  EXPECT_EQ(b.height, 36);

  EXPECT_EQ(EnemyPlacements[2].width, 30);
  EXPECT_EQ(EnemyPlacements[2].height, 31);

  const EnemyPlacement& d = EnemyPlacements[3];
  EXPECT_EQ(d.startFrame, 300);
  EXPECT_EQ(d.imageSet, 0);  // not a number
  EXPECT_EQ(d.x, 500);
  EXPECT_EQ(d.y, 77);
  EXPECT_EQ(d.hitPoints, 55);
  // Rows the file does not reach keep the side stage's.
  EXPECT_EQ(EnemyPlacements[4].startFrame, 9004);
  EXPECT_EQ(EnemyPlacements[511].startFrame, 9511);
}

TEST_F(ShooterStage, ScheduleStopsAtTheTableAndAMissingOneChangesNothing) {
  EnemyPlacements[3].startFrame = 42;
  ReadShooterSchedule();
  EXPECT_NE(ReadFile("Log.txt").find("read error\n"), std::string::npos);
  EXPECT_EQ(EnemyPlacements[3].startFrame, 42);

  std::string rows = "h\nh\n";
  for (int r = 0; r < kPlacementRows + 20; ++r)
    rows += std::to_string(r) + ",0,0,0,0,0,0,0,0,0,1,0,0,8,8\n";
  WriteSchedule(rows);
  ReadShooterSchedule();
  EXPECT_EQ(EnemyPlacements[0].startFrame, 0);
  EXPECT_EQ(EnemyPlacements[kPlacementRows - 1].startFrame, kPlacementRows - 1);
}

TEST_F(ShooterStage, RowsEnterAtTheirFrameInRowOrder) {
  auto row = [](int r, int start, double x) -> EnemyPlacement& {
    EnemyPlacement& p = EnemyPlacements[r];
    p.startFrame = start;
    p.type = 9;
    p.imageSet = 1;
    p.x = x;
    p.y = 100;
    p.vx = -2;
    p.vy = 0.5;
    p.hitPoints = 12;
    p.width = 30;
    p.height = 20;
    p.fireFrame = 40;
    p.bulletPattern = 3;
    p.bulletImage = 0;
    return p;
  };
  row(4, 50, 400);
  row(9, 51, 500);
  row(20, 50, 600);
  // Slot 0 is taken; slot 1 holds what an earlier enemy left.
  EnemyTable[0].state = kEnemyActive;
  EnemyTable[1].counter = 77;
  EnemyTable[1].hitKind = 1;
  EnemyTable[1].homeX = 5;

  SceneFrame = 49;
  SpawnScheduledEnemies();
  EXPECT_EQ(EnemyTable[1].state, kEnemyFree);

  SceneFrame = 50;
  SpawnScheduledEnemies();
  const Enemy& e = EnemyTable[1];
  EXPECT_EQ(e.state, kEnemyActive);
  EXPECT_EQ(e.x, 400);
  EXPECT_EQ(e.y, 100);
  EXPECT_EQ(e.vx, -2);
  EXPECT_EQ(e.vy, 0.5);
  EXPECT_EQ(e.box.x1, 385);
  EXPECT_EQ(e.box.y1, 90);
  EXPECT_EQ(e.box.x2, 415);
  EXPECT_EQ(e.box.y2, 110);
  EXPECT_EQ(e.type, 9);
  EXPECT_EQ(e.imageSet, 1);
  EXPECT_EQ(e.hp, 12);
  EXPECT_EQ(e.startHp, 12);
  EXPECT_EQ(e.fireFrame, 40);
  EXPECT_EQ(e.bulletPattern, 3);
  EXPECT_EQ(e.counter, 0);
  EXPECT_EQ(e.hitKind, 0);
  EXPECT_EQ(e.homeX, 0);
  EXPECT_EQ(EnemyTable[2].x, 600);
  EXPECT_EQ(EnemyTable[3].state, kEnemyFree);

  SceneFrame = 51;
  SpawnScheduledEnemies();
  EXPECT_EQ(EnemyTable[3].x, 500);
}

TEST_F(ShooterStage, NoEntriesWithTheTableFullOrTheBossUp) {
  EnemyPlacements[0].startFrame = 10;
  EnemyPlacements[0].hitPoints = 3;
  for (Enemy& e : EnemyTable) e.state = kEnemyRecovering;
  SceneFrame = 10;
  SpawnScheduledEnemies();
  for (const Enemy& e : EnemyTable) ASSERT_EQ(e.hp, 0);

  for (Enemy& e : EnemyTable) e = Enemy{};
  Boss.state = kBossDefeated;
  SpawnScheduledEnemies();
  EXPECT_EQ(EnemyTable[0].state, kEnemyFree);
}

// Rows past the file's own still hold the side stage's placements; an
// all-zero one enters at frame 0 as a bodiless dobrin at the corner.
TEST_F(ShooterStage, LeftoverRowsEnterToo) {
  EnemyPlacements[0] = EnemyPlacement{};
  EnemyPlacements[1] = EnemyPlacement{};
  EnemyPlacements[1].startFrame = 120;  // a side-stage row: slot 3 at x 1500
  EnemyPlacements[1].slot = 3;
  EnemyPlacements[1].x = 1500;
  SpawnScheduledEnemies();
  EXPECT_EQ(EnemyTable[0].state, kEnemyActive);
  EXPECT_EQ(EnemyTable[0].hp, 0);
  EXPECT_EQ(EnemyTable[0].width, 0);
  SceneFrame = 120;
  SpawnScheduledEnemies();
  EXPECT_EQ(EnemyTable[1].x, 1500);
  // Far right of the screen, it is gone in its first move.
  MoveShooterEnemies();
  EXPECT_EQ(EnemyTable[1].state, kEnemyFree);
}

TEST_F(ShooterStage, TheThreeLayersScrollByTheStageClock) {
  const uint32_t red = Argb(255, 255, 0, 0);
  auto markerAt = [&](const std::string& name, int width, int column) {
    return MakeImage(name, width, 4, [=](int x, int) { return x == column ? red : 0u; });
  };
  const int back = markerAt("back.png", 700, 0);
  const int cloud = markerAt("cloud.png", 700, 0);
  const int moon = markerAt("moon.png", 1400, 1300);
  struct Case {
    int *layer, image, frame;
    std::vector<int> columns;
  };
  const Case cases[] = {
      {&ShooterBackImage, back, 0, {0}},
      {&ShooterBackImage, back, 3, {}},  // -1 and 699
      {&ShooterBackImage, back, 300, {600}},
      {&ShooterBackImage, back, 2100, {0}},
      {&ShooterBackImage, back, 2400, {600}},
      {&ShooterBackImage, back, 12900, {600}},
      {&CloudImage, cloud, 0, {0}},
      {&CloudImage, cloud, 1, {}},  // -10 and 690
      {&CloudImage, cloud, 30, {400}},
      {&CloudImage, cloud, 70, {0}},
      {&CloudImage, cloud, 12345, {450}},
      {&MoonImage, moon, 0, {}},
      {&MoonImage, moon, 9375, {300}},
      // It stops where the boss comes.
      {&MoonImage, moon, 12000, {20}},
      {&MoonImage, moon, 14000, {20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    ShooterBackImage = CloudImage = MoonImage = 0;
    *c.layer = c.image;
    SceneFrame = c.frame;
    platform::ClearScreen();
    DrawShooterBackground();
    EXPECT_EQ(RedColumns(1), c.columns);
  }
}

// A new game that reaches the stage loads its pictures again and lets the
// old ones go, so the handles do not pile up.
TEST_F(ShooterStage, LoadingThePicturesAgainReplacesThem) {
  std::filesystem::create_directories("dat/img/stg/char");
  SolidImage("dat/img/stg/char/pelu_fly.png", 384, 96, Argb(255, 1, 2, 3));
  SolidImage("dat/img/stg/char/ch_bullet0.png", 16, 16, Argb(255, 1, 2, 3));
  LoadShipImages();
  const int cell = ShipFlyCells[3], shot = ShotImages[kSmallShot];
  ASSERT_GT(cell, 0);
  ASSERT_GT(shot, 0);
  for (int i = 0; i < 3; ++i) LoadShipImages();
  EXPECT_EQ(ShipFlyCells[3], cell);
  EXPECT_EQ(ShotImages[kSmallShot], shot);
  EXPECT_EQ(ShipUpCells[0], -1);  // no such file
}

// Each thing on the spot covers what was drawn before it: backdrop, ship,
// shots, enemies, enemy bullets, boss.
TEST_F(ShooterStage, TheFrameIsLayeredBackToFront) {
  struct Layer {
    const char* name;
    int* image;
    uint32_t colour;
  };
  const Layer layers[] = {
      {"backdrop", &ShooterBackImage, Argb(255, 200, 0, 0)},
      {"ship", &ShipFlyCells[1], Argb(255, 0, 200, 0)},
      {"shots", &ShotImages[kSmallShot], Argb(255, 0, 0, 200)},
      {"enemies", &EnemyImages[0][0], Argb(255, 200, 200, 0)},
      {"enemy bullets", &EnemyBulletImages[0], Argb(255, 0, 200, 200)},
      {"boss", &ShooterBossGlideCells[0], Argb(255, 200, 0, 200)},
  };
  int images[6];
  for (int i = 0; i < 6; ++i) {
    const int size = i == 0 ? 700 : 32;
    images[i] = SolidImage("layer" + std::to_string(i) + ".png", size, i == 0 ? 480 : size,
                           layers[i].colour);
  }
  // Everything at (320, 240).
  ResetShip();
  Player.x = 320;
  Player.y = 240;
  Player.stateTimer = 5;
  shooter_test::PlaceShot(kSmallShot, 320, 240, 1);
  EnemyTable[0].state = kEnemyActive;
  EnemyTable[0].x = 320;
  EnemyTable[0].y = 240;
  BulletGroupPool[0].state = kGroupFiring;
  Bullet& b = FireBullet(BulletGroupPool[0], 0);
  b.x = 320;
  b.y = 240;
  Boss.state = kBossFighting;
  Boss.x = 320;
  Boss.y = 240;
  Boss.pose = kShooterBossGlide;

  for (int top = 5; top >= 0; --top) {
    SCOPED_TRACE(layers[top].name);
    for (int i = 0; i < 6; ++i) *layers[i].image = i <= top ? images[i] : 0;
    platform::ClearScreen();
    DrawShooterScene();
    const uint32_t want = layers[top].colour;
    EXPECT_TRUE(platform_test::NearColor(Pixel(320, 240), platform_test::Red(want),
                                         platform_test::Green(want), platform_test::Blue(want)));
  }
  for (int i = 0; i < 6; ++i) *layers[i].image = 0;

  // The stage is drawn at the fade level; below 0 is black.
  ShooterBackImage = images[0];
  ScreenBrightness = 128;
  platform::ClearScreen();
  DrawShooterScene();
  EXPECT_TRUE(platform_test::NearColor(Pixel(10, 300), 100, 0, 0));
  ScreenBrightness = -40;
  platform::ClearScreen();
  DrawShooterScene();
  EXPECT_TRUE(platform_test::NearColor(Pixel(10, 300), 0, 0, 0));
  ShooterBackImage = 0;
}

}  // namespace
