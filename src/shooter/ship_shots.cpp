// The ship's fire: a fan of five on every press, and on release a charged
// volley or one big shot that pierces enemies.
#include <cmath>

#include "effects/effect.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "shooter/ship.h"
#include "state/buttons.h"
#include "state/player.h"
#include "state/shots.h"
#include "state/sound.h"

int ShotImages[kShotImages] = {};

int FindFreeShot() {
  for (int i = 0; i < kShotSlots; ++i) {
    if (ShotTable[i].alive == 0) return i;
  }
  return -1;
}

namespace {

// Charge effects show from this many frames held on.
constexpr int kChargeGlowAfter = 30;
// A release after 61..99 frames adds a volley, one after more than 100 the
// big shot; a release at exactly 100 fires nothing extra.
constexpr int kVolleyFrom = 61;
constexpr int kVolleyTo = 99;
constexpr int kBigShotAfter = 100;

constexpr double kShotSize = 16;
constexpr double kBigShotSize = 80;
constexpr double kStraightSpeed = 15;
constexpr double kSideSpeed = 13;
constexpr double kBigShotSpeed = 13;
constexpr int kFanPower = 2;
constexpr int kVolleyPower = 5;
constexpr int kSidePower = 1;
constexpr int kBigShotPower = 100;
// -30 and +30 degrees.
constexpr double kFanStep = 1.0471975433333334;
constexpr double kFanFirst = -0.5235987716666667;

// Shots are gone once this far past the screen's edges.
constexpr double kLeaveLeft = -50, kLeaveTop = -50, kLeaveRight = 690, kLeaveBottom = 530;

// A fresh small shot at (x, y), or nothing when every slot is flying.
Shot* Launch(double x, double y, double vx, double vy, double angle, int power) {
  const int slot = FindFreeShot();
  if (slot < 0) return nullptr;
  Shot& s = ShotTable[slot];
  s = Shot{};
  s.alive = 1;
  s.kind = kSmallShot;
  s.power = power;
  s.x = x;
  s.y = y;
  s.vx = vx;
  s.vy = vy;
  s.angle = angle;
  s.width = s.height = kShotSize;
  return &s;
}

void Straight(int power, uint8_t facingRight) {
  const PlayerRecord& p = Player;
  if (Shot* s = Launch(p.x, p.y, kStraightSpeed, 0, 0, power)) s->facingRight = facingRight;
  SoundRequest[SeShipShot] = 1;
}

// The two angled shots and the two level ones above and below; the level
// ones fly backwards while the sub button is held.
void Wings() {
  const PlayerRecord& p = Player;
  for (int i = 0; i < 2; ++i) {
    const double angle = i * kFanStep + kFanFirst;
    Launch(p.x, p.y - 10 + 20 * i, kStraightSpeed * trig::Cos(angle),
           kStraightSpeed * trig::Sin(angle), angle, kSidePower);
  }
  const double side = ButtonHeld(ButtonSub) ? -kSideSpeed : kSideSpeed;
  for (int j = 0; j < 2; ++j) Launch(p.x, p.y - 30 + 60 * j, side, 0, 0, kSidePower);
}

}  // namespace

void UpdateShipShots() {
  PlayerRecord& p = Player;
  const bool held = ButtonHeld(ButtonAttack);
  if (p.state > 0) {
    if (held) p.charge += 1;
    if (p.charge > kChargeGlowAfter) SpawnChargeEffects();
    FireShots();
  }
  // Shots in flight finish their flight while the ship is dead.
  MoveShots();
  UpdateShotBoxes();
  if (!held) p.charge = 0;
}

void FireShots() {
  PlayerRecord& p = Player;
  const bool held = ButtonHeld(ButtonAttack);
  if (ButtonPressed(ButtonAttack)) {
    Straight(kFanPower, 0);
    Wings();
  }
  if (p.charge >= kVolleyFrom && p.charge <= kVolleyTo && !held) {
    Straight(kVolleyPower, p.facingRight);
    p.charge = 0;
    Wings();
  }
  if (p.charge > kBigShotAfter && !held) {
    if (Shot* s = Launch(p.x, p.y, kBigShotSpeed, 0, 0, kBigShotPower)) {
      s->kind = kBigShot;
      s->facingRight = p.facingRight;
      s->width = s->height = kBigShotSize;
    }
    SoundRequest[SeShipChargeShot] = 1;
    p.charge = 0;
  }
}

void MoveShots() {
  for (Shot& s : ShotTable) {
    if (s.alive != 1) continue;
    s.x += s.vx;
    s.y += s.vy;
    if (s.x > kLeaveRight || s.x < kLeaveLeft || s.y > kLeaveBottom || s.y < kLeaveTop ||
        s.power < 0) {
      s.alive = 0;
    }
  }
}

void UpdateShotBoxes() {
  for (Shot& s : ShotTable) {
    if (s.alive <= 0) continue;
    s.left = s.x - s.width / 2;
    s.top = s.y - s.height / 2;
    s.right = s.left + s.width;
    s.bottom = s.top + s.height;
  }
}

void DrawShipShots() {
  for (const Shot& s : ShotTable) {
    if (s.alive != 1) continue;
    const int image = s.kind >= 0 && s.kind < kShotImages ? ShotImages[s.kind] : 0;
    platform::DrawImageRotated(s.x, s.y, 1.0, s.angle, image, 1, 1);
  }
}
