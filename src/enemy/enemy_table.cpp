// The enemy table: spawning a section's enemies, the shared per-frame steps
// (hits, behaviour dispatch, ground physics, falling out, defeat) and the
// drawing.
#include <climits>
#include <cmath>

#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "enemy/enemy_behaviour.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "player/attack_hit_rules.h"
#include "state/placements.h"
#include "state/player.h"
#include "state/scene.h"
#include "state/sound.h"
#include "state/stage.h"
#include "world/collision.h"

int EnemyImages[kEnemyImageSets][kEnemyCellsMax] = {};

namespace {

constexpr double kGravity = 0.5;
constexpr double kFallLimit = 12;
// An enemy this far below the map has fallen out.
constexpr int kFallOutDepth = 100;
// A defeated enemy goes after this many frames without a further hit.
constexpr int kDeathFrames = 120;
// Recovering enemies come back to the fight after this many frames.
constexpr int kRecoveryFrames = 30;

const char* const kImageSetPaths[kEnemyImageSets] = {
    "dat/img/enemy/dobrin.png", "dat/img/enemy/kelsoa.png",   "dat/img/enemy/yousei.png",
    "dat/img/enemy/kedama.png", "dat/img/enemy/zunarabi.png",
};
// The cut cells of each set; set 3's fifth cell is a picture of its own.
constexpr int kCutCells[kEnemyImageSets] = {4, 4, 4, 4, 2};

void PlaceFeet(Enemy& e) {
  const double footY = e.y + e.height / 2 - kEnemyFootRadius;
  e.feet[0].x = e.x - e.width / 2;
  e.feet[1].x = e.x + e.width / 2;
  for (CollisionCircle& foot : e.feet) {
    foot.y = footY;
    foot.radius = kEnemyFootRadius;
  }
}

// Rows the file did not fill are all zero; an enemy of no size and no hit
// points is no enemy, so such a row spawns nothing. Otherwise a section
// without enemies would get an invisible one at the origin that keeps its
// walls shut.
bool UnfilledRow(const EnemyPlacement& row) {
  return row.width == 0 && row.height == 0 && row.hitPoints == 0;
}

void Spawn(Enemy& e, const EnemyPlacement& row) {
  e.state = kEnemyActive;
  e.imageSet = row.imageSet;
  e.type = row.type;
  e.hp = row.hitPoints;
  e.width = row.width;
  e.height = row.height;
  e.counter = row.startFrame;
  e.homeX = e.x = row.x;
  e.homeY = e.y = row.y;
  e.vx = e.vy = 0;
  e.mirror = 0;
  e.angle = 0;
  e.box.x1 = e.x - e.width / 2;
  e.box.y1 = e.y - e.height / 2;
  e.box.x2 = e.box.x1 + e.width;
  e.box.y2 = e.box.y1 + e.height;
  PlaceFeet(e);
}

void Dispatch(int slot) {
  const Enemy& e = EnemyTable[slot];
  if (e.state == kEnemyActive || e.state == kEnemyRecovering) {
    if (e.type >= 0 && e.type < kEnemyTypes) EnemyBehaviours[e.type](slot);
  } else if (e.state == kEnemyHurt) {
    if (e.hitKind >= 0 && e.hitKind < kAttackKinds) EnemyReactions[e.hitKind](slot);
  }
}

// Landing, slopes, walls, jumps and gravity from the stage's answer.
void Collide(Enemy& e) {
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  const StageSegment* ceiling = nullptr;
  const bool touched = QueryStageContacts(e.feet, &floor, &wall, &ceiling, e.head, e.body);
  const bool standing = touched && floor != nullptr;
  if (standing) {
    if (e.vy > 0) {
      e.vy = 0;
      e.jumpPending = 0;
      e.y = LineHeightAt(*floor, e.x) - e.height / 2;
    }
    const double along = e.vx;
    e.vx = trig::Cos(floor->angle) * along;
    e.vy = trig::Sin(floor->angle) * along;
  }
  if (touched && wall != nullptr) {
    const bool side = SideOfLine(*wall, e.x, e.y);
    if ((side && e.vx < 0) || (!side && e.vx > 0)) e.vx = 0;
  }
  if (standing) {
    if (e.jumpPending > 0) e.vy = e.jumpSpeed;
  } else if (e.floating != 1) {
    e.vy += kGravity;
    if (e.vy > kFallLimit) e.vy = kFallLimit;
  }
}

}  // namespace

void LoadEnemyImages() {
  for (int set = 0; set < kEnemyImageSets; ++set) {
    platform::LoadImageCells(kImageSetPaths[set], kCutCells[set], kCutCells[set], 1, 96, 96,
                             EnemyImages[set]);
  }
  EnemyImages[3][4] = platform::LoadImage("dat/img/enemy/kedama_jump.png");
  EnemyBulletImages[0] = platform::LoadImage("dat/img/enemy/enemy_bullet.png");
}

void ClearEnemyTable() {
  for (Enemy& e : EnemyTable) e = Enemy{};
}

void SpawnSectionEnemies() {
  for (const EnemyPlacement& row : EnemyPlacements) {
    if (UnfilledRow(row)) continue;
    if (row.slot < 0 || row.slot >= kEnemySlots) continue;
    // Survivors keep their place and state; the first row naming a slot
    // wins.
    Enemy& e = EnemyTable[row.slot];
    if (e.state != kEnemyFree) continue;
    Spawn(e, row);
  }
}

void HitEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state == kEnemyRecovering) {
      if (e.counter > kRecoveryFrames) e.state = kEnemyActive;
      continue;
    }
    if (e.state != kEnemyActive && e.state != kEnemyHurt) continue;
    if (!AttackTouches(e.box.x1, e.box.y1, e.box.x2, e.box.y2)) continue;
    // The reaction follows the last attack that touched, counted or not.
    e.hitKind = PlayerAttack.kind;
    const AttackHit hit = ApplyAttackHitRule(kHitEnemy, e.counter);
    if (!hit.counted) continue;
    e.hp = LoseHitPoints(e.hp, hit.damage);
    e.state = kEnemyHurt;
    e.counter = 0;
    e.deathTimer = 0;
    SpawnEnemyHitSpark(i, hit.sparkImage);
  }
}

void UpdateEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state <= 0) continue;
    Dispatch(i);
    Collide(e);
    e.x += e.vx;
    e.y += e.vy;
  }
}

void TickEnemies() {
  for (Enemy& e : EnemyTable) {
    if (e.state <= 0) continue;
    if (e.y > MapHeight + kFallOutDepth) e.state = kEnemyFree;
    // A start frame near the int range's end (from a broken placement
    // file) stops there instead of wrapping.
    if (e.counter < INT_MAX) e.counter += 1;
  }
}

// The box and feet follow the velocity only; a landing's snap of y does
// not move them.
void MoveEnemyBoxes() {
  for (Enemy& e : EnemyTable) {
    if (e.state <= 0) continue;
    e.box.x1 += e.vx;
    e.box.x2 += e.vx;
    e.box.y1 += e.vy;
    e.box.y2 += e.vy;
    for (CollisionCircle& foot : e.feet) {
      foot.x += e.vx;
      foot.y += e.vy;
      foot.radius = kEnemyFootRadius;
    }
  }
}

// Below 0 hit points an enemy fights on until 121 frames pass without a
// hit; 0 is not defeat.
void FinishDefeatedEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state <= 0 || e.hp >= 0) continue;
    if (e.deathTimer > kDeathFrames) {
      e.state = kEnemyFree;
      ScreenBrightness = 255;
      SpawnEnemyBurst(i);
      SoundRequest[SeEnemyDeath] = 1;
    }
    e.deathTimer += 1;
  }
}

void DrawEnemies() {
  for (const Enemy& e : EnemyTable) {
    if (e.state == kEnemyHurt || e.state == kEnemyRecovering) {
      // Blinks: shown on odd frames only.
      if (e.counter % 2 == 0) continue;
    } else if (e.state != kEnemyActive) {
      continue;
    }
    if (e.imageSet < 0 || e.imageSet >= kEnemyImageSets) continue;
    if (e.cell < 0 || e.cell >= kEnemyCellCounts[e.imageSet]) continue;
    platform::DrawImageRotated(static_cast<float>(e.x - CameraX), static_cast<float>(e.y - CameraY),
                               1.0, e.angle, EnemyImages[e.imageSet][e.cell], 1, e.mirror);
  }
}
