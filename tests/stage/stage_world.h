// A small side-stage world built in code for the stage and player tests: the
// tables cleared, segments added by hand, buttons held frame by frame, and a
// scratch working directory for the data files and the log.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "shell/input.h"
#include "shell/sound.h"
#include "stage/stage_flow.h"
#include "state/placements.h"
#include "state/scene.h"
#include "state/stage.h"
#include "support/run_program.h"
#include "world/collision.h"
#include "world/stage_files.h"

namespace stage_test {

inline StageSegment Segment(double x1, double y1, double x2, double y2) {
  StageSegment s;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.angle = trig::Atan2(y2 - y1, x2 - x1);
  return s;
}

inline CollisionCircle Circle(double x, double y, double radius) {
  CollisionCircle c;
  c.x = x;
  c.y = y;
  c.radius = radius;
  return c;
}

// Adds a line after the ones already loaded; the section walls follow it.
inline int AddSegment(double x1, double y1, double x2, double y2) {
  StageSegments[SegmentCount] = Segment(x1, y1, x2, y2);
  return SegmentCount++;
}

// Every table a side stage reads, back to its state at program start, with
// the standard map size and camera offsets and the default keys.
inline void ResetWorld() {
  for (StageSegment& s : StageSegments) s = StageSegment{};
  SegmentCount = 0;
  LastPlayerPosition = {};
  for (auto& row : TileGrid) {
    for (int& t : row) t = kEmptyTile;
  }
  for (Section& s : SectionTable) s = Section{};
  ClearEnemyPlacements();
  ClearEnemyTable();
  ClearBulletGroupPool();
  ClearBossBulletGroup();
  BossStrike = BossStrikeRecord{};
  ClearBoss();
  PlayerAttack = PlayerAttackRecord{};
  ResetPlayer();
  PlayerHitFromX = 0;
  StageState = 0;
  SectionIndex = 0;
  LastSection = 10;
  SectionX = SectionY = 0;
  SectionWidth = SectionHeight = 0;
  SectionCleared = 0;
  SectionChangeFrame = 0;
  CameraX = CameraY = 0;
  CameraOffsetX = 320;
  CameraOffsetY = 240;
  MapWidth = 20480;
  MapHeight = 1440;
  SceneNumber = SceneStagePlay;
  StageIndex = 0;
  SceneFrame = 0;
  ScreenBrightness = 255;
  BgmState = kBgmNone;
  std::memset(KeyCount, 0, sizeof KeyCount);
  std::memset(PadCount, 0, sizeof PadCount);
  SetDefaultKeyConfig();
  ClearSoundRequests();
}

// The pad bits of the buttons, for one frame of StepPadCounts.
inline int Buttons(std::initializer_list<Button> held) {
  int bits = 0;
  for (Button b : held) bits |= 1 << KeyConfig[b];
  return bits;
}

// One frame of the player's step with these buttons down.
inline void PlayerFrame(std::initializer_list<Button> held = {}) {
  StepPadCounts(Buttons(held));
  ClearSoundRequests();
  UpdatePlayer();
}

// One frame of the stage play scene with these buttons down.
inline void StageFrame(std::initializer_list<Button> held = {}) {
  StepPadCounts(Buttons(held));
  ClearSoundRequests();
  UpdateStage();
  SceneFrame += 1;
}

// Puts the player at rest on the floor line at height floorY.
inline void StandPlayerOn(double x, double floorY) {
  Player.x = x;
  Player.y = floorY - Player.height / 2 + 3;
  Player.vx = Player.vy = 0;
  Player.jumpCount = 0;
  RefreshPlayerShape();
  LastPlayerPosition = {Player.x, Player.y};
}

// Runs each test in a fresh empty working directory with a clean world; the
// data files and Log.txt are relative to it.
class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
    platform::CloseLog();
    // Message boxes become log lines instead of waiting for a click.
    platform::SelectBackend(platform::Backend::Headless);
    ResetWorld();
  }
  void TearDown() override {
    platform::CloseLog();
    std::filesystem::current_path(previous_);
  }

  void Write(const std::string& name, const std::string& bytes) const {
    scratch_.Write(name, bytes);
  }
  std::string Read(const std::string& name) const { return scratch_.Read(name); }
  std::string Log() {
    platform::CloseLog();
    return Read("Log.txt");
  }

  ScratchDir scratch_;
  std::filesystem::path previous_;
};

inline uint32_t Argb(int a, int r, int g, int b) {
  return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
         (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

// The headless back end on top of the scratch directory: pictures are made
// on the fly and the back buffer is read pixel by pixel.
class HeadlessWorldTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_EQ(platform::InitPlatform(), 0);
    ASSERT_EQ(platform::ClearScreen(), 0);
  }
  void TearDown() override {
    platform::SetDrawBrightness(255, 255, 255);
    platform::EndPlatform();
    WorldTest::TearDown();
  }

  // A one-colour picture saved under `path` (folders made as needed); not
  // loaded.
  void SolidPicture(const std::string& path, int width, int height, uint32_t argb) const {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    ASSERT_EQ(platform::SavePixelsAsPng(path.c_str(), width, height, pixels.data()), 0);
  }
  int SolidImage(const std::string& path, int width, int height, uint32_t argb) const {
    SolidPicture(path, width, height, argb);
    return platform::LoadImage(path.c_str());
  }

  uint32_t Pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) {
      ADD_FAILURE() << "pixel (" << x << ", " << y << ") is off the screen";
      return 0;
    }
    screen_.assign(static_cast<size_t>(platform::kScreenWidth) * platform::kScreenHeight, 0);
    EXPECT_TRUE(platform::ReadBackBuffer(screen_.data()));
    return screen_[static_cast<size_t>(y) * platform::kScreenWidth + x] & 0xFFFFFF;
  }

  std::vector<uint32_t> screen_;
};

}  // namespace stage_test
