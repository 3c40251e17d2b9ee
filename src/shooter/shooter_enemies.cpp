// The shooting stage's enemies: seventeen flight patterns, one volley each,
// and the ship's shots that bring them down.
#include "shooter/shooter_enemies.h"

#include <cmath>

#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "player/attack_hit_rules.h"
#include "state/player.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/sound.h"

namespace {

// Angle steps of the waves and the circles, with the game's pi.
constexpr double kWaveStep = 0.10471975433333333;     // pi/30: a wave every 60 frames
constexpr double kCircleStep = 0.010471975433333332;  // pi/300: a circle every 600 frames
constexpr double kLoopStep = 0.07853981574999999;     // pi/40
constexpr double kBrake = 0.066;

// An enemy is gone once its centre is this far past the screen.
constexpr double kLeaveLeft = -100, kLeaveTop = -100, kLeaveRight = 740, kLeaveBottom = 580;

constexpr int kShotScore = 10;

// Patterns 0..12 animate through the four cells; the circling ones keep
// the first.
void Animate(Enemy& e, int c) { e.cell = (c % 20) / 5; }

// Straight flight at a speed set once on the first frame.
void Straight(Enemy& e, int c, double vx, double vy) {
  if (c == 0) {
    e.vx = vx;
    e.vy = vy;
  }
  Animate(e, c);
}

void Wave(Enemy& e, int c) {
  e.vx = -1;
  e.vy = 4 * trig::Sin((c % 60) * kWaveStep);
}

void MoveWave(Enemy& e, int c) {
  Wave(e, c);
  Animate(e, c);
}

void WaveThenDash(Enemy& e, int c) {
  if (c <= 299) {
    Wave(e, c);
  } else {
    e.vx = -10;
    e.vy = 0;
  }
  Animate(e, c);
}

// Drops in from above with speed `start` and brakes to a stop after
// `brakeFrames`.
void BrakeVertical(Enemy& e, int c, double start, int brakeFrames) {
  if (c == 0) {
    e.vx = 0;
    e.vy = start;
  } else if (c <= brakeFrames) {
    e.vy -= kBrake;
  } else {
    e.vy = 0;
  }
  Animate(e, c);
}

void BrakeFromLeft(Enemy& e, int c) {
  if (c == 0) {
    e.vx = 10;
    e.vy = 0;
  } else if (c <= 79) {
    e.vx -= kBrake;
  } else if (c == 80) {
    e.vx = 0;
  }
  Animate(e, c);
}

// Brakes to a stop, waits, then sinks away to the lower left.
void BrakeWaitSink(Enemy& e, int c) {
  if (c == 0) {
    e.vx = 5;
    e.vy = 0;
  } else if (c <= 150) {
    e.vx -= kBrake;
    if (c == 150) e.vx = 0;
  } else if (c == 750) {
    e.vx = -1;
    e.vy = 1;
  }
  Animate(e, c);
}

void CircleLeftward(Enemy& e, int c) {
  if (c < 2400) {
    const double a = (c % 600) * kCircleStep;
    e.vx = -2.5 * trig::Sin(a);
    e.vy = 2.5 * trig::Cos(a);
  } else {
    e.vx = 2.5;
    e.vy = 0;
  }
}

void CircleRightward(Enemy& e, int c) {
  if (c < 2400) {
    const double a = (c % 600) * kCircleStep;
    e.vx = 2.5 * trig::Sin(a);
    e.vy = -2.5 * trig::Cos(a);
  } else {
    e.vx = -2.5;
    e.vy = 0;
  }
}

// Rises (vertical -1) or sinks (+1) for 40 frames, turns through three
// quarters of a loop, then flies off to the left.
void Loop(Enemy& e, int c, double vertical) {
  if (c <= 39) {
    e.vx = 0;
    e.vy = 5 * vertical;
  } else if (c <= 99) {
    const double a = ((c - 40) % 60) * kLoopStep;
    e.vx = 5 * trig::Sin(a);
    e.vy = 5 * vertical * trig::Cos(a);
  } else {
    e.vx = -5;
    e.vy = 0;
  }
}

using Movement = void (*)(Enemy&, int);
constexpr Movement kMovements[kShooterMovePatterns] = {
    [](Enemy& e, int c) { Straight(e, c, -5, 0); },
    [](Enemy& e, int c) { Straight(e, c, -10, -0.3); },
    [](Enemy& e, int c) { Straight(e, c, -12, 0.1); },
    [](Enemy& e, int c) { Straight(e, c, -7, -0.1); },
    [](Enemy& e, int c) { Straight(e, c, -15, 0.2); },
    [](Enemy& e, int c) { Straight(e, c, -13, 0.5); },
    MoveWave,
    WaveThenDash,
    [](Enemy& e, int c) { BrakeVertical(e, c, 5, 119); },
    [](Enemy& e, int c) { BrakeVertical(e, c, 10, 149); },
    [](Enemy& e, int c) { BrakeVertical(e, c, 7, 105); },
    BrakeFromLeft,
    BrakeWaitSink,
    CircleLeftward,
    CircleRightward,
    [](Enemy& e, int c) { Loop(e, c, -1); },
    [](Enemy& e, int c) { Loop(e, c, 1); },
};

bool ShotTouches(const Enemy& e, const Shot& s) {
  return e.box.x2 > s.left && e.box.y2 > s.top && e.box.x1 < s.right && e.box.y1 < s.bottom;
}

}  // namespace

int FindFreeEnemySlot() {
  for (int i = 0; i < kEnemySlots; ++i) {
    if (EnemyTable[i].state == kEnemyFree) return i;
  }
  return -1;
}

void MoveShooterEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state <= 0) continue;
    if ((e.state == kEnemyActive || e.state == kEnemyRecovering) && e.type >= 0 &&
        e.type < kShooterMovePatterns) {
      kMovements[e.type](e, e.counter);
    }
    e.counter += 1;
    e.x += e.vx;
    e.y += e.vy;
    if (e.x < kLeaveLeft || e.x > kLeaveRight || e.y < kLeaveTop || e.y > kLeaveBottom) {
      e.state = kEnemyFree;
    }
    // Also in the frame it leaves: its volley starts from where it left.
    if (e.fireFrame == e.counter) StartBulletGroup(i);
  }
}

void UpdateShooterEnemyBoxes() {
  for (Enemy& e : EnemyTable) {
    if (e.state <= 0) continue;
    e.box.x1 = e.x - e.width / 2;
    e.box.y1 = e.y - e.height / 2;
    e.box.x2 = e.box.x1 + e.width;
    e.box.y2 = e.box.y1 + e.height;
  }
}

void HitShooterEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state != kEnemyActive && e.state != kEnemyRecovering) continue;
    for (Shot& s : ShotTable) {
      if (s.alive != 1 || !ShotTouches(e, s)) continue;
      e.hitKind = s.kind;
      e.hp = LoseHitPoints(e.hp, s.power);
      // Once hit it stays harmless to the touch for the rest of its life.
      e.state = kEnemyRecovering;
      SpawnEnemyHitSpark(i, 0);
      Player.score += kShotScore;
      // The big shot flies on and hits again in every frame it overlaps.
      if (s.kind != kBigShot) s.alive = 0;
      SoundRequest[SeEnemyDamage] = 1;
    }
  }
}

void FinishShooterEnemies() {
  for (int i = 0; i < kEnemySlots; ++i) {
    Enemy& e = EnemyTable[i];
    if (e.state <= 0 || e.hp >= 0) continue;
    e.state = kEnemyFree;
    ScreenBrightness = 255;
    SpawnEnemyBurst(i);
    SoundRequest[SeEnemyDeath] = 1;
  }
}

void DrawShooterEnemies() {
  for (const Enemy& e : EnemyTable) {
    if ((e.state == kEnemyHurt || e.state == kEnemyRecovering) && e.counter % 2 == 0) continue;
    if (e.state != kEnemyActive && e.state != kEnemyHurt && e.state != kEnemyRecovering) continue;
    if (e.imageSet < 0 || e.imageSet >= kShooterImageSets) continue;
    if (e.cell < 0 || e.cell >= kEnemyCellCounts[e.imageSet]) continue;
    platform::DrawImageRotated(e.x, e.y, 1.0, e.angle, EnemyImages[e.imageSet][e.cell], 1,
                               e.mirror == 1);
  }
}

void UpdateShooterEnemies() {
  MoveShooterEnemies();
  UpdateShooterEnemyBoxes();
  HitShooterEnemies();
  FinishShooterEnemies();
}
