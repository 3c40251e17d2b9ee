// Every way an effect comes into the pool.
#include <cmath>

#include "effects/effect.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "state/boss.h"
#include "state/bullets.h"
#include "state/enemies.h"
#include "state/player.h"
#include "state/sound.h"
#include "world/collision.h"

namespace {

// A uniform value in [0, range] from the same 10001 steps as RandomSpread.
double RandomUpToRange(double range) { return platform::RandomUpTo(10000) * range / 10000; }

// The direction sign of the player's facing.
double Facing() { return Player.facingRight == 1 ? 1.0 : -1.0; }

// Takes the lowest free slot and writes a whole record into it; nullptr when
// the pool is full. Fields the caller does not set stay 0.
Effect* NewEffect(int kind, int image, double x, double y, double scale, int alpha) {
  // FindFreeEffect only looks; the slot is taken once active is set below, so nothing may spawn in
  // between.
  const int slot = FindFreeEffect();
  if (slot < 0) return nullptr;
  Effect& e = EffectPool[slot];
  // A finished effect usually has only its active flag cleared, so its old age, speed, angle and
  // mirror are still here. Without this wipe the new effect would start at the old age and could
  // end on its first update.
  e = Effect{};
  e.active = 1;
  e.kind = kind;
  e.image = image;
  e.x = x;
  e.y = y;
  e.scale = scale;
  e.alpha = alpha;
  return &e;
}

bool ValidEffectImage(int index) { return index >= 0 && index < kEffectImages; }

// The image index is checked here for both enemy and boss sparks. Speed stays 0, so the random
// angle only turns the picture. HitSpark takes 51 off the alpha from age 11 on, so 255 reaches 0
// at age 15, one frame before the slot is freed.
void SpawnHitSparkAt(double x, double y, int imageIndex) {
  if (!ValidEffectImage(imageIndex)) return;
  Effect* e = NewEffect(kEffectHitSpark, EffectImages[imageIndex], x, y, 0.2, 255);
  if (e != nullptr) e->angle = RandomSpread(kPi);
}

}  // namespace

int FindFreeEffect() {
  for (int i = 0; i < kEffectSlots; ++i) {
    if (EffectPool[i].active == 0) return i;
  }
  return -1;
}

// The draw 0..10000 is stretched to 0..2x and shifted down by x: for x = 2, draws of 0, 5000 and
// 10000 give -2, 0 and 2.
double RandomSpread(double x) { return platform::RandomUpTo(10000) * 2 * x / 10000 - x; }

void SpawnEnemyBurst(int enemy) {
  if (enemy < 0 || enemy >= kEnemySlots) return;
  const Enemy& foe = EnemyTable[enemy];
  for (int i = 0; i < 10; ++i) {
    // At 2 pixels a frame a fragment is 120 pixels out at age 60, just as BurstFragment has
    // brought its alpha from 100 to 0.
    Effect* e = NewEffect(kEffectBurstFragment, EffectImages[1], foe.x, foe.y, 1.0, 100);
    if (e == nullptr) continue;
    e->speed = 2;
    e->angle = RandomSpread(kPi);
  }
  // The flash asks last, so with ten free slots the fragments take them all and it is left out.
  Effect* flash = NewEffect(kEffectBurstFlash, EffectImages[2], foe.x, foe.y, 0.1, 127);
  if (flash != nullptr) flash->angle = RandomSpread(kPi);
}

void SpawnRingBurst(double x, double y) {
  // Each orb keeps its place in the ring even when an earlier one found no
  // slot.
  for (int i = 0; i < 12; ++i) {
    Effect* e = NewEffect(kEffectRingOrb, EffectImages[5], x, y, 1.0, 255);
    if (e == nullptr) continue;
    e->speed = 5;
    // Steps of 30 degrees: orb 3 leaves at kPi / 2, orb 11 at 11 * kPi / 6.
    e->angle = i * kPi / 6;
  }
}

void SpawnEnemyHitSpark(int enemy, int imageIndex) {
  if (enemy < 0 || enemy >= kEnemySlots) return;
  SpawnHitSparkAt(EnemyTable[enemy].x, EnemyTable[enemy].y, imageIndex);
}

void SpawnPlayerHitSpark() { SpawnHitSparkAt(Player.x, Player.y, 0); }

void SpawnBossHitSpark(int imageIndex) { SpawnHitSparkAt(Boss.x, Boss.y, imageIndex); }

void SpawnHikenEffect() {
  const double x = Player.x + Facing() * 250;
  NewEffect(kEffectHikenBeam, EffectImages[2], x, Player.y, 1.0, 255);
  // The 0.6 lasts only until the first update, when HikenCore sets its own scale around 0.7.
  NewEffect(kEffectHikenCore, EffectImages[2], x, Player.y, 0.6, 255);
}

void SpawnGeyserEffect() {
  const double x = Player.x + Facing() * 100;
  NewEffect(kEffectGeyserColumn, EffectImages[4], x, Player.y - 280, 1.0, 255);
  NewEffect(kEffectGeyserCore, EffectImages[4], x, Player.y - 240, 0.7, 255);
}

void SpawnAttackSparks(int attackKind) {
  if (PlayerAttack.frame % 3 != 0) return;
  const double scale = 1 + (platform::RandomUpTo(10000) / 10000.0 - 0.5);
  const double angle = RandomSpread(2 * kPi);
  // The speed may be negative, which sends the ember against its angle.
  const double speed = RandomSpread(1);
  const double side = Facing();
  double x, y;
  // The spread matches the offset for the first two kinds, so embers cover 0 to 600 pixels ahead
  // for the Hiken and 0 to 300 for the Geyser, there from the player's height up to 600 above.
  // Other kinds keep to 15 to 45 pixels ahead.
  switch (attackKind) {
    case kAttackHiken:
      x = Player.x + side * 300 + RandomSpread(300);
      y = Player.y + RandomSpread(30);
      break;
    case kAttackGeyser:
      x = Player.x + side * 150 + RandomSpread(150);
      y = Player.y - 300 + RandomSpread(300);
      break;
    default:
      x = Player.x + side * 30 + RandomSpread(15);
      y = Player.y + RandomSpread(30);
      break;
  }
  Effect* e = NewEffect(kEffectEmber, EffectImages[3], x, y, scale, 255);
  if (e == nullptr) return;
  e->angle = angle;
  e->speed = speed;
}

void SpawnBossBeamEffect() {
  const double x = Boss.x + (Boss.facingRight == 1 ? 330 : -330);
  const double y = Boss.y - 20;
  if (Effect* e = NewEffect(kEffectBossBeam, EffectImages[6], x, y, 1.0, 255)) {
    e->mirror = Boss.facingRight;
  }
  NewEffect(kEffectBossBeamCore, EffectImages[6], x, y, 0.6, 255);
  // The spinner sits on the boss itself at the beam's height, not at the beam's centre.
  if (Effect* e = NewEffect(kEffectBossBeamSpinner, EffectImages[7], Boss.x, y, 0.5, 255)) {
    e->mirror = Boss.facingRight;
  }
}

void SpawnThrownImage(double x, double y, int image) {
  // The image is already a picture handle, not an index into EffectImages, so ValidEffectImage
  // does not apply.
  Effect* e = NewEffect(kEffectThrownImage, image, x, y, 1.0, 255);
  if (e != nullptr) e->mirror = Boss.facingRight;
}

void SpawnChargeEffects() {
  const PlayerRecord& p = Player;
  if (p.state != kPlayerNormal && p.state != kPlayerHurt) return;
  const int c = p.charge;
  if (p.stateTimer % 4 == 0 && c != 100) {
    const bool charged = c > 100;
    const double reach = charged ? 100 : 50;
    const double x = p.x + RandomSpread(reach);
    const double y = p.y + RandomSpread(reach);
    const double scale = 1 + platform::RandomUpTo(charged ? 10 : 5) / 10.0;
    if (Effect* e = NewEffect(kEffectChargeParticle, EffectImages[8], x, y, scale, 200)) {
      e->speed = charged ? 4.4 : 2.4;
      // Aimed from the particle to the ship, so it flies inward. ChargeParticle adds the ship's
      // velocity each frame, which keeps this one-time aim good while the ship moves, and clears
      // the particle within 30 pixels.
      e->angle = trig::Atan2(p.y - y, p.x - x);
    }
  }
  // Exactly 100 is the step between the two particle sizes: no particle, but a glow, whose scale 0
  // and alpha 50 ChargeGlow replaces on its first update.
  if (c == 100) NewEffect(kEffectChargeGlow, EffectImages[9], p.x, p.y, 0, 50);
  if (c % 30 == 0) SoundRequest[SeShipCharge] = 1;
}

void SpawnPotionEffect() {
  NewEffect(kEffectPotion, EffectImages[10], Boss.x, Boss.y - 150, 1.0, 100);
  for (int i = 0; i < 20; ++i) {
    const double angle = RandomSpread(2 * kPi);
    const double speed = RandomSpread(2);
    const double x = Boss.x - 300 + RandomUpToRange(600);
    // From 150 above the boss's y to 50 below it.
    const double y = Boss.y - 50 - 100 + RandomUpToRange(200);
    Effect* e = NewEffect(kEffectPotionDrop, EffectImages[11], x, y, 1.0, 50);
    if (e == nullptr) continue;
    e->angle = angle;
    e->speed = speed;
  }
}

void SpawnSparkle(double x, double y) {
  // RandomUpTo includes its limit, so the last cell's index is passed, not the count.
  NewEffect(kEffectSparkle, SparkleImages[platform::RandomUpTo(kSparkleCells - 1)], x, y, 1.0, 150);
}
