// The stage's last boss: a slow glide in from the right, three attack
// patterns chosen by its remaining hit points, and the defeat that ends the
// stage.
#include <cmath>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "player/attack_hit_rules.h"
#include "shooter/shooter_enemies.h"
#include "shooter/stage_images.h"
#include "state/bullets.h"
#include "state/player.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/sound.h"

int ShooterBossGlideCells[kShooterBossCells] = {};
int ShooterBossRiseDiveCells[kShooterBossCells] = {};

namespace {

constexpr double kSize = 98;
constexpr int kMaxHp = 3000;
// Enters from the right edge: 150 pixels in 600 frames, then hovers until
// the fight begins at 900. Shots cannot hurt it before that.
constexpr int kGlideUntil = 599;
constexpr int kFightFrom = 900;
constexpr double kGlideSpeed = -0.25;
// Frames a hit keeps it stunned.
constexpr int kStunFrames = 60;
constexpr int kShotScore = 10;

// Angles with the game's pi, 3.14159263.
constexpr double kTurn = 6.28318526;
constexpr double kTwoTurns = 12.56637052;
constexpr double kHalfTurn = 3.14159263;
constexpr double kQuarterTurn = 1.570796315;

constexpr BossAction kPatterns[kShooterBossPatterns] = {PatternShooterA, PatternShooterB,
                                                        PatternShooterC};

// Sets off at `speed` in `angle`.
void Dash(double speed) {
  BossRecord& b = Boss;
  b.vx = speed * trig::Cos(b.angle);
  b.vy = speed * trig::Sin(b.angle);
}

void Brake(double step) {
  BossRecord& b = Boss;
  b.vx -= step * trig::Cos(b.angle);
  b.vy -= step * trig::Sin(b.angle);
}

// The fight proper, from frame 900 on.
void FightStep() {
  BossRecord& b = Boss;
  if (b.state == kBossFighting || b.state == kBossStunned) {
    if (b.pattern >= 0 && b.pattern < kShooterBossPatterns) kPatterns[b.pattern]();
    if (b.state == kBossStunned) {
      if (b.hitTimer >= kStunFrames) b.state = kBossFighting;
      b.hitTimer += 1;
    }
  }
  b.pose = b.vy > 0 ? kShooterBossDive : b.vy < 0 ? kShooterBossRise : kShooterBossGlide;

  // The centre stops within half the body of an edge (it may pass that line
  // by one frame's movement).
  if ((b.x >= platform::kScreenWidth - b.width / 2 && b.vx > 0) ||
      (b.x < b.width / 2 && b.vx < 0)) {
    b.vx = 0;
  }
  if ((b.y >= platform::kScreenHeight - b.height / 2 && b.vy > 0) ||
      (b.y < b.height / 2 && b.vy < 0)) {
    b.vy = 0;
  }

  HitShooterBoss();

  // Below two thirds the second pattern, below one third the third; there
  // is no way back.
  if (b.hp < (2 * b.maxHp) / 3 && b.hp >= b.maxHp / 3) {
    b.pattern = 1;
  } else if (b.hp < b.maxHp / 3) {
    b.pattern = 2;
  }
}

bool ShotTouchesBoss(const Shot& s) {
  const BossRecord& b = Boss;
  return b.right > s.left && b.bottom > s.top && b.left < s.right && b.top < s.bottom;
}

int CellOf(const int (&cells)[kShooterBossCells], int frame) {
  const int c = (frame % 20) / 5;
  return c >= 0 && c < kShooterBossCells ? cells[c] : 0;
}

}  // namespace

void LoadShooterBossImages() {
  using namespace shooter_images;
  ReloadCells(ShooterBossGlideCells, "dat/img/stg/boss/yumeli2/yumeli_usirotobi.png", 96);
  ReloadCells(ShooterBossRiseDiveCells, "dat/img/stg/boss/yumeli2/yumeli_jouge.png", 96);
  Reload(BossStatusImage, "dat/img/stage1/boss_status/boss_status.png");
  Reload(BossGaugeImage, "dat/img/stage1/boss_status/boss_tairyoku.png");
  LoadBossBulletImages("dat/img/stage4/yumeli_action/ookii_tama.png", true);
}

void SetUpShooterBoss() {
  BossRecord& b = Boss;
  b = BossRecord{};
  ClearBossBulletGroup();
  b.x = 660;
  b.y = 240;
  b.state = kBossFighting;
  b.frame = 0;
  b.width = b.height = kSize;
  b.hp = b.maxHp = kMaxHp;
  b.pattern = 0;
  b.pose = kShooterBossGlide;
  b.left = b.x - b.width / 2;
  b.top = b.y - b.height / 2;
  b.right = b.left + b.width;
  b.bottom = b.top + b.height;
}

void UpdateShooterBoss() {
  BossRecord& b = Boss;
  const int f = b.frame;
  if (f <= kGlideUntil) {
    b.vx = kGlideSpeed;
    b.vy = 0;
  } else if (f < kFightFrom) {
    b.vx = b.vy = 0;
  } else {
    FightStep();
  }

  if ((b.state == kBossFighting || b.state == kBossStunned) && b.hp < 0) {
    b.state = kBossDefeated;
    // The defeat restarts the clock, so the fallen boss drifts left as it
    // did on entry while its bursts play.
    b.frame = 0;
  }
  RunShooterBossDefeat();

  if (b.state > 0) {
    b.left = b.x - b.width / 2;
    b.top = b.y - b.height / 2;
    b.right = b.left + b.width;
    b.bottom = b.top + b.height;
  }
  // The defeat sequence keeps its own clock.
  if (b.state != kBossDefeated) b.frame += 1;
  b.x += b.vx;
  b.y += b.vy;
}

void HitShooterBoss() {
  BossRecord& b = Boss;
  if (b.state != kBossFighting && b.state != kBossStunned) return;
  for (Shot& s : ShotTable) {
    if (s.alive != 1 || !ShotTouchesBoss(s)) continue;
    b.hitKind = s.kind;
    b.hp = LoseHitPoints(b.hp, s.power);
    // A stunned boss keeps attacking; the stun only stops its touch from
    // hurting and makes it blink.
    b.state = kBossStunned;
    b.hitTimer = 0;
    // Even the big shot ends here.
    s.alive = 0;
    SpawnBossHitSpark(0);
    Player.score += kShotScore;
    SoundRequest[s.kind == kBigShot ? SeHit1 : SeHit2] = 1;
  }
}

void RunShooterBossDefeat() { RunBossDefeatSequence(SceneShooterDefeatLoad); }

// Stands still and fires its markers, then dashes off in a random direction
// and slows to a drift.
void PatternShooterA() {
  BossRecord& b = Boss;
  const int t = b.frame % 200;
  if (t == 0) StartBossBullets(kShooterBossMarkers);
  if (t <= 99) b.vx = b.vy = 0;
  if (t == 100) {
    b.angle = RandomSpread(kTurn);
    Dash(7);
  }
  if (t >= 100 && t <= 149) Brake(0.1);
}

// Drops its carrier, then darts straight up or down, easing back towards
// x = 550 all the while.
void PatternShooterB() {
  BossRecord& b = Boss;
  const int t = b.frame % 200;
  if (t == 0) StartBossBullets(kShooterBossCarrier);
  if (t <= 99) b.vy = 0;
  if (t == 100) {
    b.angle = platform::RandomUpTo(1) * kHalfTurn + kQuarterTurn;
    b.vy = 5 * trig::Sin(b.angle);
  }
  if (t >= 100 && t <= 179) b.vy -= 0.05 * trig::Sin(b.angle);
  b.vx = b.x < 550 ? 2 : 0;
}

// Dashes, stops and bursts twice per cycle.
void PatternShooterC() {
  BossRecord& b = Boss;
  const int t = b.frame % 360;
  if (t == 0) {
    b.angle = platform::RandomUpTo(10000) * kTwoTurns / 10000 - kTurn;
    Dash(7);
  }
  if (t <= 99) Brake(0.1);
  if (t == 100) b.vx = b.vy = 0;
  if (t == 130) StartBossBullets(kShooterBossStarBurst);
  if (t == 230) {
    b.angle = RandomSpread(kTurn);
    Dash(5);
  }
  if (t >= 230 && t <= 299) Brake(0.08);
  if (t == 300) {
    StartBossBullets(kShooterBossStarBurst);
    b.vx = b.vy = 0;
  }
}

void DrawShooterBoss() {
  DrawBossStatus();
  const BossRecord& b = Boss;
  if ((b.state == kBossStunned || b.state == kBossRecovering) && b.frame % 2 == 0) return;
  if (b.state != kBossFighting && b.state != kBossStunned && b.state != kBossRecovering) return;
  int image;
  switch (b.pose) {
    case kBossIdle:
    case kShooterBossGlide:
      image = CellOf(ShooterBossGlideCells, b.frame);
      break;
    case kShooterBossRise:
    case kShooterBossDive:
      image = CellOf(ShooterBossRiseDiveCells, b.frame);
      break;
    default:
      return;
  }
  platform::DrawImageRotated(b.x, b.y, 1.0, 0, image, 1, b.facingRight == 1);
}
