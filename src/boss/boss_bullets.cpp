// The boss's one bullet group: the eleven volleys, the motion and culling
// of their bullets, and their drawing.
#include <cmath>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "state/player.h"
#include "state/sound.h"
#include "state/stage.h"
#include "world/collision.h"

// Runs the boss's single group of bullets from a start request to its last bullet. Once a request
// is accepted, each update lets the chosen volley fire and steer for the group's current frame,
// then moves and culls the bullets, and only then advances the frame. The volleys share the Boss
// record, the group and its frame counter, so their timelines count from the request and not from
// the boss's own clock. The group ends as soon as no bullet is alive, so a volley's later shots
// need an earlier one still flying.
int BossOrbCells[kBossOrbCells] = {};
int BossBulletImages[kBossBulletImages] = {};

namespace {

// A bullet is gone once it is this far outside the screen.
constexpr double kCullLeft = -400, kCullRight = 1040;
constexpr double kCullTop = -400, kCullBottom = 880;

// Steering of the orbs that slow to a stop, hang, then rush off.
constexpr double kBrake = 0.167;
constexpr double kRush = 0.3;

// A star burst's children leave at these angles (k = 0..4): a five-pointed
// star drawn stroke by stroke.
constexpr double kStarTurn = 1.973920850574063;

BulletGroup& G() { return BossBulletGroup; }

// Callers fill this by position, so the field order matters: swapping two neighbours such as
// damage and maxLife would still compile.
struct Shot {
  double size;
  int image;
  double angle;
  double speed;
  int damage;
  int maxLife;
  int sound;
};

// One bullet from (x, y); null when every slot is flying.
Bullet* Fire(double x, double y, const Shot& s) {
  // A full group yields neither a bullet nor its sound; callers that set further fields must test
  // for null first.
  const int slot = FreeBossBulletSlot();
  if (slot < 0) return nullptr;
  Bullet& b = FireBullet(G(), slot);
  b.x = x;
  b.y = y;
  b.width = b.height = s.size;
  b.box = Box{x - s.size / 2, y - s.size / 2, x + s.size / 2, y + s.size / 2};
  b.image = s.image;
  b.angle = s.angle;
  b.drawAngle = s.angle;
  b.speed = s.speed;
  b.damage = s.damage;
  b.maxLife = s.maxLife;
  b.scale = 1;
  // The volley runs before the motion, so a bullet fired at group frame 0 ends that update with
  // age 1, and the volley at frame 1 sees age 1.
  b.age = 0;
  SoundRequest[s.sound] = 1;
  return &b;
}

Bullet* FireFromBoss(const Shot& s) { return Fire(Boss.x, Boss.y, s); }

// The orb patterns leave a sparkle where each orb appears.
Bullet* FireOrbFromBoss(const Shot& s) {
  const double x = Boss.x, y = Boss.y;
  Bullet* b = Fire(x, y, s);
  if (b != nullptr) SpawnSparkle(x, y);
  return b;
}

double AngleToPlayer(double x, double y) { return trig::Atan2(Player.y - y, Player.x - x); }

// Spreads 30 degrees to either side of the facing: -30, 0 and 30 facing right, 150, 180 and 210
// facing left.
void FanOfThree(double speed, int sound) {
  const double f = BossFacingAngle();
  for (int k = 0; k < 3; ++k) {
    FireFromBoss(Shot{32, kBossShotImage, f - kPi / 6 + k * kPi / 6, speed, 10, 120, sound});
  }
}

// Slow to a stop over the first 30 frames, hang for 30, then speed up.
void BrakeHangRush(Bullet& b, int t) {
  // An orb fired at speed 5 and braked from age 0 gets 30 steps, 5 - 30 * 0.167 = -0.01, which the
  // hang then sets to exactly 0. The fans start at 4 and brake from frame 1, so they pass zero
  // after 24 steps and drift back a little before the hang.
  if (t <= 29) {
    b.speed -= kBrake;
  } else if (t <= 59) {
    b.speed = 0;
  } else {
    b.speed += kRush;
  }
}

void CarrotFan() {
  if (G().frame == 0) FanOfThree(5, SePomiNinjin);
}

void CarrotBarrage() {
  Boss.pose = kBossCast;
  if (G().frame == 0 || G().frame == 50) FanOfThree(10, SeSaruneNinjin2);
}

Bullet* Syringe(double y, int damage, double speed, int sound) {
  Bullet* b =
      Fire(Boss.x, y, Shot{16, kBossShotImage, BossFacingAngle(), speed, damage, 600, sound});
  if (b != nullptr) {
    b->blend = 2;
    b->opacity = 255;
    b->mirror = Boss.facingRight;
  }
  return b;
}

void SyringeStream() {
  const int f = G().frame;
  // Singles and pairs alternate every 60 frames. Height and facing are read anew for each shot, so
  // the stream follows a boss who moves or turns.
  if (f == 0 || f == 120 || f == 240) Syringe(Boss.y, 4, 5, SeOlvadeTyuushaLo);
  if (f == 60 || f == 180 || f == 300) {
    Syringe(Boss.y - 30, 8, 5, SeOlvadeTyuushaLo);
    Syringe(Boss.y + 30, 8, 5, SeOlvadeTyuushaLo);
  }
}

// Only the dodging syringe carries variant 1.
constexpr int kDodger = 1;

void SyringeDodge() {
  const int f = G().frame;
  if (f == 0) {
    if (Bullet* b = Syringe(Boss.y, 8, 16, SeOlvadeTyuushaHi)) b->variant = kDodger;
  }
  for (Bullet& b : G().bullets) {
    if (b.alive != 1 || b.variant != kDodger) continue;
    if (f == 30) {
      // Down, left or up, alike likely.
      b.angle = b.drawAngle = kHalfPi + platform::RandomUpTo(2) * kHalfPi;
    } else if (f == 40) {
      // Takes the boss's facing at this frame, which may differ from the one at the throw.
      b.angle = b.drawAngle = BossFacingAngle();
    }
    if (f % 2 == 0) SpawnThrownImage(b.x, b.y, BossBulletImages[kBossShotImage]);
  }
}

void OrbFan(double firstAngle) {
  Boss.pose = kBossThrow;
  const int f = G().frame;
  if (f == 0) {
    for (int k = 0; k < 5; ++k) {
      Bullet* b = FireOrbFromBoss(
          Shot{32, kBossOrbImage, firstAngle + k * kPi / 6, 4, 5, 120, SeYumeliTamaSho});
      if (b != nullptr) b->variant = k;
    }
  }
  // The volley's five orbs sit in slots 0..4 of the freshly cleared group,
  // each tagged with its own slot number.
  if (f < 1) return;
  for (int j = 0; j < kBulletsPerGroup; ++j) {
    Bullet& b = G().bullets[j];
    if (b.alive == 1 && b.variant == j) BrakeHangRush(b, f);
  }
}

// 30, 60, 90, 120 and 150 degrees; y grows downwards, so 90 is straight down and the fan is
// centred on it.
void OrbFanDown() { OrbFan(kPi / 6); }

// From 60 degrees on one side of the facing to 60 on the other, so the third orb flies straight
// ahead.
void OrbFanAhead() { OrbFan(BossFacingAngle() - kPi / 3); }

void OrbSpiral() {
  Boss.pose = kBossThrow;
  const int f = G().frame;
  if (f % 10 == 0 && f / 10 < 20) {
    const int k = f / 10;
    // Each orb aims afresh at the player and adds 40 degrees per shot, so the tenth (k = 9) has
    // gone full circle and points straight at her again.
    const double angle = AngleToPlayer(Boss.x, Boss.y) + k * 2 * kPi / 9;
    Bullet* b = FireOrbFromBoss(Shot{32, kBossOrbImage, angle, 5, 5, 200, SeYumeliTamaSho});
    if (b != nullptr) b->variant = k % 5;
  }
  for (Bullet& b : G().bullets) {
    // Orbs leave 10 frames apart, so each brakes by its own age and not by the group's frame as in
    // the fans.
    if (b.alive > 0) BrakeHangRush(b, b.age);
  }
}

void BigOrbWheel() {
  Boss.pose = kBossCast;
  const int f = G().frame;
  if (f % 20 == 0 && f / 20 < 10) {
    // Ten shots at 36-degree steps, on frames 0 to 180, make one full turn; the facing is read per
    // shot, so turning round shifts the rest by half a circle.
    const int k = f / 20;
    Bullet* b = FireOrbFromBoss(
        Shot{32, kBossShotImage, BossFacingAngle() + k * kPi / 5, 14, 10, 200, SeYumeliTamaDai});
    if (b != nullptr) b->variant = 1;
  }
}

// The flying boss's volleys. Roles tag the generations of a pattern's
// bullets.
constexpr int kFirstRole = 1, kSecondRole = 2, kThirdRole = 3;

void Markers() {
  const int f = G().frame;
  if (f % 10 == 0 && f / 10 < 5) {
    const int k = f / 10;
    // Anywhere on the flying stage's screen, whose camera stays at (0, 0).
    const double x = platform::RandomUpTo(10000) * 600.0 / 10000;
    const double y = platform::RandomUpTo(10000) * 400.0 / 10000;
    if (Bullet* m = Fire(x, y, Shot{32, kBossOrbImage, 0, 0, 1, 60, SeYumeliTamaSho})) {
      m->blend = 1;
      m->opacity = 0;
      m->role = kFirstRole;
      m->variant = k;
    }
    const double aim = AngleToPlayer(Boss.x, Boss.y);
    if (Bullet* b = FireFromBoss(Shot{32, kBossOrbImage, aim, 5, 1, 120, SeYumeliTamaSho})) {
      b->role = kSecondRole;
      b->variant = k;
      b->drawAngle = 0;
    }
  }
  for (Bullet& b : G().bullets) {
    if (b.alive != 1 || b.role != kFirstRole) continue;
    // Thirty steps up take the opacity to 180 and the scale to 3.4; thirty steps down bring the
    // opacity back to 0 at age 59, just before the marker's life of 60 runs out.
    if (b.age < 30) {
      b.opacity += 6;
      b.scale += 0.08;
    } else {
      b.opacity -= 6;
    }
    b.drawAngle = (b.age % 10) * kPi / 5;
  }
}

void Carrier() {
  if (G().frame == 0) {
    if (Bullet* c = FireFromBoss(Shot{64, kBossShotImage, kPi, 10, 3, 120, SeYumeliTamaDai})) {
      c->drawAngle = 0;
      c->opacity = 255;
      c->role = kFirstRole;
    }
  }
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    const Bullet& c = G().bullets[i];
    if (c.alive != 1 || c.role != kFirstRole) continue;
    // Drops a pair at ages 10, 20, 30 and 40, when the carrier is 100, 200, 300 and 400 pixels
    // left of its start. The pairs take orb cells 1 to 4.
    if (c.age < 10 || c.age > 40 || c.age % 10 != 0) continue;
    const double x = c.x, y = c.y;
    const int variant = c.age / 10;
    for (double angle : {kHalfPi, 3 * kHalfPi}) {
      if (Bullet* b = Fire(x, y, Shot{32, kBossOrbImage, angle, 10, 1, 120, SeYumeliTamaSho})) {
        b->drawAngle = 0;
        b->opacity = 255;
        b->variant = variant;
      }
    }
  }
}

// Five orbs from (x, y), the next generation of a star burst.
void StarPoints(double x, double y, double firstAngle, double step, int role, int maxLife) {
  for (int k = 0; k < 5; ++k) {
    if (Bullet* b = Fire(
            x, y, Shot{32, kBossOrbImage, firstAngle + k * step, 5, 1, maxLife, SeYumeliTamaSho})) {
      b->role = role;
      b->variant = k;
      b->drawAngle = 0;
    }
  }
}

// Every bullet of one generation that has flown 60 frames splits into the
// next.
void SplitGeneration(int role, int childRole, int childLife) {
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    const Bullet& b = G().bullets[i];
    // Age 60 is seen only once per bullet, so it splits once. Its life must be at least 60, or the
    // motion would cull it before this test.
    if (b.alive == 1 && b.role == role && b.age == 60) {
      StarPoints(b.x, b.y, 0, -kStarTurn, childRole, childLife);
    }
  }
}

void StarBurst() {
  // The first five start straight up and stand 72 degrees apart. They become 25 at frame 60 and
  // 125 at frame 120, when 150 of the 256 slots are in use.
  if (G().frame == 0) StarPoints(Boss.x, Boss.y, -kHalfPi, 2 * kPi / 5, kFirstRole, 61);
  SplitGeneration(kFirstRole, kSecondRole, 60);
  SplitGeneration(kSecondRole, kThirdRole, 360);
}

using Volley = void (*)();
// Indexed by BossBulletPattern, so the order must match that enum. A list left too short would
// still compile and leave a null pointer to be called.
constexpr Volley kVolleys[kBossBulletPatterns] = {
    CarrotFan, CarrotBarrage, SyringeStream, SyringeDodge, OrbFanDown, OrbFanAhead,
    OrbSpiral, BigOrbWheel,   Markers,       Carrier,      StarBurst,
};

bool AnyAlive() {
  for (const Bullet& b : G().bullets) {
    if (b.alive == 1) return true;
  }
  return false;
}

// The drawing of a bullet's `image` (and `variant`), or 0 for none.
int BulletPicture(const Bullet& b) {
  if (b.image == kBossShotImage) return BossBulletImages[kBossShotImage];
  if (b.image == kBossOrbImage && b.variant >= 0 && b.variant < kBossOrbCells) {
    return BossOrbCells[b.variant];
  }
  return 0;
}

// Handles of 0 or below are not deleted; passing 0 as the new one leaves the slot empty.
void ReplaceImage(int& handle, int with) {
  if (handle > 0) platform::DeleteImage(handle);
  handle = with;
}

}  // namespace

void ClearBossBulletGroup() { BossBulletGroup = BulletGroup{}; }

void StartBossBullets(int pattern) {
  // Boss patterns may repeat a request over many frames, as the orb fans do: the first one taken
  // wins and the others must not restart the volley.
  if (G().state != kBossGroupIdle) return;
  ClearBossBulletGroup();
  G().state = kBossGroupRunning;
  G().pattern = pattern;
  G().frame = 0;
}

int FreeBossBulletSlot() {
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    if (G().bullets[i].alive == 0) return i;
  }
  return -1;
}

double BossFacingAngle() { return Boss.facingRight == 1 ? 0.0 : kPi; }

void UpdateBossAttacks() {
  BulletGroup& g = G();
  if (g.state > kBossGroupIdle) {
    if (g.pattern >= 0 && g.pattern < kBossBulletPatterns) kVolleys[g.pattern]();
    MoveBossBullets();
    g.frame += 1;
  }
  CountDownBossStrike();
}

void MoveBossBullets() {
  BulletGroup& g = G();
  // A draining group is not idle, so StartBossBullets refuses new volleys until the group is
  // cleared.
  if (Boss.state == kBossDefeated) g.state = kBossGroupDraining;
  for (Bullet& b : g.bullets) {
    if (b.alive <= 0) continue;
    b.x += trig::Cos(b.angle) * b.speed;
    b.y += trig::Sin(b.angle) * b.speed;
    b.age += 1;
    b.box = Box{b.x - b.width / 2, b.y - b.height / 2, b.x + b.width / 2, b.y + b.height / 2};
    const double sx = b.x - CameraX, sy = b.y - CameraY;
    // Culling goes by the position on screen, not in the stage. A life of 120 still allows age
    // 120; the move that makes it 121 frees the slot.
    if (sx < kCullLeft || sx > kCullRight || sy < kCullTop || sy > kCullBottom ||
        b.age > b.maxLife) {
      b.alive = 0;
    }
  }
  if (AnyAlive()) return;
  switch (Boss.state) {
    case kBossFighting:
    case kBossStunned:
    case kBossRecovering:
      g.state = kBossGroupIdle;
      // Ends the throwing or casting pose that some volleys set on each of their frames.
      Boss.pose = kBossIdle;
      break;
    case kBossNone:
      g.state = kBossGroupIdle;
      break;
    default:
      // A defeated boss's group drains and stays so.
      break;
  }
}

void DrawBossBullets() {
  platform::SetDrawFilter(1);
  if (G().state > kBossGroupIdle) {
    for (const Bullet& b : G().bullets) {
      if (b.alive != 1) continue;
      if (b.blend == 1) platform::SetBlendMode(platform::kBlendAdd, b.opacity);
      if (b.blend == 2) platform::SetBlendMode(platform::kBlendAlpha, b.opacity);
      // The half turn means a picture is drawn unrotated for a bullet heading left, at angle pi.
      platform::DrawImageRotated(static_cast<float>(b.x - CameraX),
                                 static_cast<float>(b.y - CameraY), b.scale, b.drawAngle - kPi,
                                 BulletPicture(b), 1, b.mirror == 1 ? 1 : 0);
      // Restored after each blended bullet, or its opacity would carry over to the next one that
      // sets no blend.
      if (b.blend == 1 || b.blend == 2) platform::SetBlendMode(platform::kBlendNone, 0);
    }
  }
  platform::SetDrawFilter(0);
}

void LoadBossBulletImages(const char* shotPath, bool withOrbs) {
  ReplaceImage(BossBulletImages[kBossShotImage], platform::LoadImage(shotPath));
  int cells[kBossOrbCells] = {};
  if (withOrbs) {
    platform::LoadImageCells("dat/img/stage4/yumeli_action/5tama.png", kBossOrbCells, kBossOrbCells,
                             1, 32, 32, cells);
  }
  for (int k = 0; k < kBossOrbCells; ++k) ReplaceImage(BossOrbCells[k], cells[k]);
  // A copy of a handle that BossOrbCells owns, taken after the cells are replaced. Do not release
  // it through this slot too, or the same picture would be deleted twice.
  BossBulletImages[kBossOrbImage] = BossOrbCells[0];
}
