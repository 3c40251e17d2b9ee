// The side-stage boss's frame: its pattern or stun, the stage's floor and
// walls under it, the player's hits, the defeat and the switch to its
// second pattern.
#include <cmath>

#include "boss/boss.h"
#include "effects/effect.h"
#include "math/trig.h"
#include "player/attack_hit_rules.h"
#include "state/player.h"
#include "state/scene.h"
#include "state/sound.h"
#include "world/collision.h"

namespace {

constexpr double kGravity = 0.5;
constexpr double kFallLimit = 12;
// The feet stand 40 below the centre, 15 either side of it.
constexpr double kFootDrop = 40;
constexpr double kFootSpread = 15;
constexpr double kFootRadius = 15;
// A recovering boss fights again once this many frames have passed.
constexpr int kRecoveryFrames = 90;
// The defeat: a ring burst every 15 frames for the first 90, then the talk
// after 300.
constexpr int kBurstEvery = 15;
constexpr int kBurstsUntil = 90;
constexpr int kDefeatFrames = 300;

// The floor, walls and gravity: the centre sits `width` above the floor
// line, speed turns along a slope, a wall stops the boss and shows it idle.
void Collide() {
  BossRecord& b = Boss;
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  const StageSegment* ceiling = nullptr;
  const bool touched =
      QueryStageContacts(b.feet, &floor, &wall, &ceiling, b.extraProbes[0], b.extraProbes[1]);
  bool landed = false;
  if (touched && floor != nullptr) {
    if (b.vy > 0) {
      b.vy = 0;
      b.jumpPending = 0;
    }
    b.y = LineHeightAt(*floor, b.x) - b.width;
    const double along = b.vx;
    b.vx = trig::Cos(floor->angle) * along;
    b.vy = trig::Sin(floor->angle) * along;
    landed = true;
  }
  if (touched && wall != nullptr) {
    const bool side = SideOfLine(*wall, b.x, b.y);
    if ((side && b.vx < 0) || (!side && b.vx > 0)) {
      b.vx = 0;
      b.pose = kBossIdle;
    }
  }
  if (landed) {
    if (b.jumpPending > 0) b.vy = b.jumpSpeed;
  } else if (b.floating == 0) {
    b.vy += kGravity;
    if (b.vy > kFallLimit) b.vy = kFallLimit;
  }
}

}  // namespace

bool PlayerIsRightOfBoss() { return Player.x - Boss.x > 0; }

void FaceAndRun(double speed) {
  if (PlayerIsRightOfBoss()) {
    Boss.vx = speed;
    Boss.facingRight = 1;
  } else {
    Boss.vx = -speed;
    Boss.facingRight = 0;
  }
  Boss.pose = kBossRun;
}

void UpdateBoss() {
  MoveBoss();
  UpdateBossBoxes();
  CheckBossHit();
  CheckBossDefeat();
  RunBossDefeat();
  SelectBossPhase();
}

void MoveBoss() {
  BossRecord& b = Boss;
  if (b.state < 1) return;
  if (b.state == kBossFighting || b.state == kBossRecovering) {
    if (b.pattern >= 0 && b.pattern < kBossPatterns) BossPatterns[b.pattern]();
  } else if (b.state == kBossStunned) {
    if (b.hitKind >= 0 && b.hitKind < kBossStunHandlers) BossStunHandlers[b.hitKind]();
  }
  Collide();
  // The defeat sequence keeps its own clock.
  if (b.state != kBossDefeated) b.frame += 1;
  b.hitTimer += 1;
  b.x += b.vx;
  b.y += b.vy;
}

void UpdateBossBoxes() {
  BossRecord& b = Boss;
  if (b.state <= 0) return;
  b.left = b.x - b.width / 2;
  b.top = b.y - b.height / 2;
  b.right = b.x + b.width / 2;
  b.bottom = b.y + b.height / 2;
  const double side[2] = {-kFootSpread, kFootSpread};
  for (int i = 0; i < 2; ++i) {
    b.feet[i].x = b.x + side[i];
    b.feet[i].y = b.y + kFootDrop;
    b.feet[i].radius = kFootRadius;
  }
}

void CheckBossHit() {
  BossRecord& b = Boss;
  if (b.state == kBossRecovering) {
    if (b.hitTimer > kRecoveryFrames) b.state = kBossFighting;
    return;
  }
  if (b.state != kBossFighting && b.state != kBossStunned) return;
  if (!AttackTouches(b.left, b.top, b.right, b.bottom)) return;
  // The stun follows the last attack that touched, whether it counted or
  // not.
  b.hitKind = PlayerAttack.kind;
  const AttackHit hit = ApplyAttackHitRule(kHitBoss, b.frame);
  if (!hit.counted) return;
  b.hp = LoseHitPoints(b.hp, hit.damage);
  SpawnBossHitSpark(hit.sparkImage);
  b.state = kBossStunned;
  b.hitTimer = 0;
}

// 0 hit points still fights; a stunned boss finishes its stun first.
void CheckBossDefeat() {
  BossRecord& b = Boss;
  if ((b.state == kBossFighting || b.state == kBossRecovering) && b.hp < 0) {
    b.state = kBossDefeated;
    b.frame = 0;
  }
}

void RunBossDefeat() { RunBossDefeatSequence(SceneBossDefeatLoad); }

void RunBossDefeatSequence(int nextScene) {
  BossRecord& b = Boss;
  if (b.state != kBossDefeated) return;
  const int t = b.frame;
  if (t == 1) {
    SoundRequest[SePlayerDamage] = 1;
    b.frame = 2;
    return;
  }
  if (t % kBurstEvery == 0 && t < kBurstsUntil) {
    SpawnRingBurst(b.x, b.y);
    SoundRequest[SeBossDeath] = 1;
  }
  if (t > kDefeatFrames) SceneNumber = nextScene;
  b.frame = t + 1;
}

void SelectBossPhase() {
  if (StageIndex < 0 || StageIndex >= kSideStages) return;
  if (Boss.hp < Boss.maxHp / 2) Boss.pattern = 2 * StageIndex + 1;
}
