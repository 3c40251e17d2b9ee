// The five side-stage enemy behaviours and the four hit reactions. They
// set velocities, jump requests, gravity, facing, cells and rotation; the
// ground physics of the same frame then act on them.
#include "enemy/enemy_behaviour.h"

#include <cmath>

#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "state/player.h"

namespace {

// Squared distances: 100, 200, 300 and 400 pixels.
constexpr double kNear100 = 10000;
constexpr double kNear200 = 40000;
constexpr double kNear300 = 90000;
constexpr double kNear400 = 160000;

constexpr int kAimedOnce = 1;

// The player's centre seen from the enemy.
struct Sight {
  double dx, dy, d2;
};

Sight Look(const Enemy& e) {
  const double dx = Player.x - e.x, dy = Player.y - e.y;
  return {dx, dy, dx * dx + dy * dy};
}

void FacePlayer(Enemy& e, const Sight& s) { e.mirror = s.dx > 0 ? 1 : 0; }

// Four cells of ten frames each.
void CellLoop(Enemy& e) { e.cell = (e.counter % 40) / 10; }

void FireAimedShot(int slot) {
  EnemyTable[slot].bulletPattern = kAimedOnce;
  StartBulletGroup(slot);
}

// Toward the player at the speed given, by the facing just set.
double TowardPlayer(const Enemy& e, double speed) { return e.mirror == 0 ? -speed : speed; }

// How a reaction moves the enemy, by the enemy's counter (0 on the frame of
// the hit).
struct Reaction {
  double push;     // vx away from the player at frame 1
  double jump;     // jumpSpeed at frame 1
  bool launches;   // also vy = jump at frame 1
  bool spins;      // turns once every 20 frames over frames 2..59
  int stopFrom;    // vx = 0 from this frame...
  int stopTo;      // ...to this one
  int endAt;       // the reaction ends at this frame...
  int stateAfter;  // ...in this state
};

constexpr Reaction kShort = {5, -3, false, false, 5, 9, 10, kEnemyActive};
constexpr Reaction kStagger = {0.5, -3, false, false, 5, 9, 30, kEnemyRecovering};
constexpr Reaction kLaunch = {2, -10, true, true, 60, 119, 180, kEnemyRecovering};
constexpr Reaction kBlast = {10, -5, true, true, 60, 119, 180, kEnemyRecovering};

// A twentieth of a turn, with the game's pi.
constexpr double kSpinStep = 0.314159263;

void React(int slot, const Reaction& r) {
  Enemy& e = EnemyTable[slot];
  const int c = e.counter;
  e.floating = 0;
  if (c == 1) {
    e.jumpPending = 1;
    e.jumpSpeed = r.jump;
    if (r.launches) e.vy = r.jump;
    e.vx = Look(e).dx > 0 ? -r.push : r.push;
  }
  // The last angle of the spin stays until a behaviour runs again.
  if (r.spins && c >= 2 && c <= 59) e.angle = (c % 20) * kSpinStep;
  if (c >= r.stopFrom && c <= r.stopTo) e.vx = 0;
  if (c >= r.endAt) {
    e.state = r.stateAfter;
    e.counter = 0;
  }
}

}  // namespace

// Drifts on a 900-frame cycle while the player is far; near, it stops,
// turns to the player and fires at frames 300, 400 and 500 of the cycle.
void ThinkDrifter(int slot) {
  Enemy& e = EnemyTable[slot];
  const Sight s = Look(e);
  const int r = e.counter % 900;
  if (s.d2 > kNear200) {
    if (r < 200) {
      e.vx = 0.5;
      e.vy = 0;
      e.mirror = 1;
    } else if (r < 300) {
      e.vx = -1;
      e.mirror = 0;
    } else if (r < 400) {
      e.vx = 0;
      e.mirror = 1;
    } else if (r < 500) {
      e.vx = 1;
      e.mirror = 1;
    } else if (r < 600) {
      e.vx = 0;
      e.mirror = 1;
    } else {
      e.vx = -0.33;
      e.mirror = 0;
    }
  } else {
    e.vx = e.vy = 0;
    FacePlayer(e, s);
    if (r >= 300 && r <= 599 && r % 100 == 0) FireAimedShot(slot);
  }
  // Rises back when it has sunk below the height it was placed at.
  if (e.homeY < e.y) {
    e.jumpPending = 1;
    e.vy = -0.5;
  } else {
    e.vy = 0;
  }
  e.angle = 0;
  e.floating = 1;
  CellLoop(e);
}

// Stands where it was placed, facing as spawned, and fires every 120
// frames at a player within 200.
void ThinkTurret(int slot) {
  Enemy& e = EnemyTable[slot];
  if (Look(e).d2 < kNear200 && e.counter % 120 == 0) FireAimedShot(slot);
  e.angle = 0;
  e.floating = 1;
  CellLoop(e);
}

// Closes in from mid range without a speed limit, backs off slowly when
// close, and stops dead within 100 or beyond 400.
void ThinkStalker(int slot) {
  Enemy& e = EnemyTable[slot];
  const Sight s = Look(e);
  const double a = trig::Atan2(s.dy, s.dx);
  if (s.d2 > kNear200 && s.d2 < kNear400) {
    e.vx += 0.1 * trig::Cos(a);
    e.vy += 0.1 * trig::Sin(a);
  } else if (s.d2 > kNear100 && s.d2 <= kNear200) {
    e.vx -= 0.01 * trig::Cos(a);
    e.vy -= 0.01 * trig::Sin(a);
  } else {
    e.vx = e.vy = 0;
  }
  if (s.d2 < kNear200 && e.counter % 120 == 0) FireAimedShot(slot);
  FacePlayer(e, s);
  e.angle = 0;
  e.floating = 1;
  e.jumpPending = 1;
  CellLoop(e);
}

// Wanders slowly in random directions while the player is far; near, it
// hops at the player at frame 150 of its 300-frame cycle.
void ThinkHopper(int slot) {
  Enemy& e = EnemyTable[slot];
  const Sight s = Look(e);
  const int r = e.counter % 300;
  if (s.d2 > kNear200) {
    if (r % 100 == 0) e.vx = (platform::RandomUpTo(10000) * 10 / 10000.0 - 5) * 0.1;
    e.mirror = e.vx >= 0 ? 1 : 0;
  } else if (r == 150) {
    FacePlayer(e, s);
    e.vx = TowardPlayer(e, 3);
    e.jumpPending = 1;
    e.jumpSpeed = -10;
  } else if (r == 250) {
    e.vx = 0;
  }
  e.angle = 0;
  e.floating = 0;
  CellLoop(e);
}

// Within 300 it leaps at the player every 70 frames; otherwise it waits.
void ThinkLeaper(int slot) {
  Enemy& e = EnemyTable[slot];
  const Sight s = Look(e);
  e.floating = 0;
  if (s.d2 < kNear300) {
    const int r = e.counter % 70;
    if (r == 0) {
      FacePlayer(e, s);
      e.vx = TowardPlayer(e, 3);
      e.jumpPending = 1;
      e.cell = 1;
      e.jumpSpeed = -10;
      e.vy = -10;
    } else if (r == 60) {
      e.vx = 0;
      e.cell = 0;
    }
  } else {
    e.vx = 0;
    e.cell = 0;
  }
  e.angle = 0;
}

const EnemyStep EnemyBehaviours[5] = {ThinkDrifter, ThinkTurret, ThinkStalker, ThinkHopper,
                                      ThinkLeaper};

void KnockShort(int slot) { React(slot, kShort); }
void KnockStagger(int slot) { React(slot, kStagger); }
void KnockLaunch(int slot) { React(slot, kLaunch); }
void KnockBlast(int slot) { React(slot, kBlast); }

// Jab and Huck knock back the same way.
const EnemyStep EnemyReactions[5] = {KnockShort, KnockShort, KnockStagger, KnockLaunch, KnockBlast};
