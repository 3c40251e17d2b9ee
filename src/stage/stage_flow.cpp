#include "stage/stage_flow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "boss/boss.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "state/placements.h"
#include "state/scene.h"
#include "state/sound.h"
#include "state/stage.h"
#include "world/collision.h"
#include "world/stage_files.h"

namespace {

enum StageStep : int {
  kEnterForward = 0,
  kEnterBackward = 1,
  kPlay = 2,
  kLeaveForward = 3,
  kLeaveBackward = 4,
  kLastSection = 5,
};

// The screen stays dark this long while the section changes.
constexpr int kSectionChangeFrames = 100;
constexpr double kSectionChangeSpeed = 3.0;

void ReadSectionPlacements() {
  char path[64];
  std::snprintf(path, sizeof path, "dat/csv/stage%d-%d.csv", StageIndex, SectionIndex);
  ReadPlacementFile(path);
}

const Section& CurrentSection() {
  // SectionIndex never leaves the table (the section changes keep it in),
  // but a bad write elsewhere must not read outside it.
  return SectionTable[std::clamp(SectionIndex, 0, kSectionRows - 1)];
}

void SetWall(StageSegment& wall, double x, double y1, double y2) {
  wall.x1 = x;
  wall.y1 = y1;
  wall.x2 = x;
  wall.y2 = y2;
  wall.angle = trig::Atan2(wall.y2 - wall.y1, wall.x2 - wall.x1);
}

// The section's rectangle, its walls and its enemies; the two entries
// differ in where the player stands and how far the walls reach.
void EnterSection(double wallReach) {
  const Section& s = CurrentSection();
  SectionX = s.x;
  SectionY = s.y;
  SectionWidth = s.width;
  SectionHeight = s.height;
  SectionCleared = 0;
  StageSegment* walls = SectionWalls();
  SetWall(walls[0], s.x, s.y - wallReach, s.y + s.height + wallReach);
  SetWall(walls[1], s.x + s.width, s.y - wallReach, s.y + s.height + wallReach);
  ScreenBrightness = 255;
  SpawnSectionEnemies();
}

// One frame of a change of section: d counts the frames since the exit.
void LeaveSection(int step, int nextStep) {
  const int d = SceneFrame - SectionChangeFrame;
  if (d == 1) {
    // Stepping out past the table's first or last row re-enters the same
    // section rather than reading outside the section table.
    SectionIndex = std::clamp(SectionIndex + step, 0, kSectionRows - 1);
  } else if (d > 1 && d < kSectionChangeFrames) {
    Player.vx = kSectionChangeSpeed;
  } else if (d > kSectionChangeFrames) {
    StageState = nextStep;
  }
}

void PlaySection() {
  UpdatePlayer();
  UpdatePlayerAttack();
  HitEnemies();
  UpdateEnemies();
  TickEnemies();
  MoveEnemyBoxes();
  FinishDefeatedEnemies();
  UpdateBulletGroups();
  UpdateEffects();
  DrawStageScene();
  CheckSectionCleared();
  CheckSectionExit();
}

// Enemies of the last section stay frozen: drawn, never updated or hit.
void PlayLastSection() {
  UpdatePlayer();
  UpdatePlayerAttack();
  UpdateEffects();
  DrawStageScene();
  CheckSectionCleared();
  CheckSectionExit();
  if (Player.x >= kBossApproachX) {
    SceneNumber = SceneBossApproach;
    Player.vx = 0;
  }
}

// The player is put down in the entered section; her hurt box goes with her
// at once, so that the first frame there does not test hits at the place
// she left (after a death, where the section's enemies come back). Her feet
// follow with her first move, as they always have.
void PlaceHurtBox() { RefreshPlayerBox(); }

}  // namespace

void UpdateStage() {
  switch (StageState) {
    case kEnterForward:
      ClearEnemyPlacements();
      ReadSectionPlacements();
      EnterSectionForward();
      StageState = SectionIndex >= LastSection ? kLastSection : kPlay;
      break;
    case kEnterBackward:
      // Rows past the end of this file keep the section just left.
      ReadSectionPlacements();
      EnterSectionBackward();
      StageState = kPlay;
      break;
    case kPlay:
      PlaySection();
      break;
    case kLeaveForward:
      LeaveSection(+1, kEnterForward);
      break;
    case kLeaveBackward:
      LeaveSection(-1, kEnterBackward);
      break;
    case kLastSection:
      PlayLastSection();
      break;
    default:
      break;
  }
}

void EnterSectionForward() {
  const Section& s = CurrentSection();
  Player.x = s.x + 320;
  Player.y = s.startY;
  PlaceHurtBox();
  EnterSection(1000);
}

void EnterSectionBackward() {
  const Section& s = CurrentSection();
  Player.x = s.x + s.width - 320;
  PlaceHurtBox();
  EnterSection(0);
}

void CheckSectionCleared() {
  for (const Enemy& e : EnemyTable) {
    if (e.state != kEnemyFree) return;
  }
  StageSegment* walls = SectionWalls();
  for (int i = 0; i < 2; ++i) SetWall(walls[i], 0, 0, 0);
  SectionCleared = 1;
}

void CheckSectionExit() {
  if (SectionCleared != 1) return;
  if (SceneFrame % 80 < 50) platform::DrawImage(213, 140, EffectImages[kGoSignImage], 1);
  if (Player.x > SectionX + SectionWidth) {
    StageState = kLeaveForward;
    SectionChangeFrame = SceneFrame;
  } else if (Player.x < SectionX) {
    StageState = kLeaveBackward;
    SectionChangeFrame = SceneFrame;
  }
}
