// The effects' images, their per-kind rules and their drawing.
#include <algorithm>
#include <cmath>

#include "effects/effect.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "state/buttons.h"
#include "state/player.h"
#include "state/stage.h"
#include "world/collision.h"

int EffectImages[kEffectImages] = {};
int SparkleImages[kSparkleCells] = {};

namespace {

// Indexes 12 to 14 have no picture.
const char* const kEffectImagePaths[kEffectImages] = {
    "dat/img/eff/damage_eff.png",
    "dat/img/eff/baku_eff.png",
    "dat/img/eff/hiken_eff2.png",
    "dat/img/eff/hinoko_eff.png",
    "dat/img/eff/pg_eff.png",
    "dat/img/eff/hikari_eff.png",
    "dat/img/eff/optic_eff.png",
    "dat/img/eff/optic_eff2.png",
    "dat/img/eff/tame_eff1.png",
    "dat/img/eff/tame_eff2.png",
    "dat/img/eff/kusuri1.png",
    "dat/img/eff/kusuri3.png",
    nullptr,
    nullptr,
    nullptr,
    "dat/img/eff/go.png",
};

// The spark grows by the single-precision value of 0.09, as it always has.
constexpr double kSparkGrowth = static_cast<double>(0.09f);

int Flicker(double spread, double base) {
  return static_cast<int>(std::trunc(RandomSpread(spread) + base));
}

void Off(Effect& e) { e.active = 0; }
void Clear(Effect& e) { e = Effect{}; }

// The flickering fires share one shape: a random alpha about a base until
// `fadeFrom`, then a steady fade, and off after `life` frames.
void FlickerThenFade(Effect& e, int fadeFrom, double spread, double base, int fade, int life) {
  if (e.age < fadeFrom) {
    e.alpha = Flicker(spread, base);
  } else {
    e.alpha -= fade;
  }
  e.angle = 0;
  if (e.age > life) Off(e);
}

void HitSpark(Effect& e) {
  e.scale += kSparkGrowth;
  if (e.age > 10) e.alpha -= 51;
  if (e.age > 15) Off(e);
}

void BurstFragment(Effect& e) {
  if (e.age > 10) e.alpha -= 2;
  if (e.age > 60) Off(e);
}

void BurstFlash(Effect& e) {
  e.scale += 0.1;
  if (e.age > 10) e.alpha -= 5;
  if (e.age > 30) Off(e);
}

// Pulses between 127 and 381 over 120 frames; the drawing clamps it.
void RingOrb(Effect& e) {
  e.alpha = static_cast<int>(std::trunc((trig::Sin((e.age % 120) * kPi / 60) + 1) * 127 + 127));
  if (e.age > 200) Off(e);
}

void HikenBeam(Effect& e) {
  FlickerThenFade(e, 40, 70, 170, 8, 60);
  e.scale = 1 + RandomSpread(0.05);
}

void HikenCore(Effect& e) {
  FlickerThenFade(e, 40, 10, 150, 8, 60);
  e.scale = 0.7 + RandomSpread(0.2);
}

void Ember(Effect& e) {
  e.alpha = Flicker(60, 190);
  if (e.age < 20) {
    e.scale = 1 + RandomSpread(0.5);
  } else {
    e.alpha -= 1;
  }
  if (e.age > 120) Off(e);
}

void GeyserColumn(Effect& e) {
  FlickerThenFade(e, 90, 70, 170, 5, 120);
  e.scale = 1;
}

void GeyserCore(Effect& e) {
  FlickerThenFade(e, 90, 70, 150, 5, 120);
  e.scale = 0.9 + RandomSpread(0.05);
}

void BossBeam(Effect& e) {
  FlickerThenFade(e, 80, 70, 170, 8, 100);
  e.scale = 1 + RandomSpread(0.05);
}

void BossBeamCore(Effect& e) {
  FlickerThenFade(e, 80, 10, 150, 8, 100);
  e.scale = 0.7 + RandomSpread(0.2);
}

// One turn every 20 frames.
void BossBeamSpinner(Effect& e) {
  if (e.age < 80) {
    e.alpha = Flicker(10, 150);
  } else {
    e.alpha -= 8;
  }
  e.angle = (e.age % 20) * kPi / 10;
  if (e.age > 100) Off(e);
}

void ThrownImage(Effect& e) {
  if (e.age > 30) e.alpha -= 8;
  if (e.age > 60) Off(e);
}

// Rides along with the ship and vanishes when it reaches it or when the
// charge is let go.
void ChargeParticle(Effect& e) {
  e.x += Player.vx;
  e.y += Player.vy;
  if (e.age > 60) e.alpha -= 8;
  const double dx = e.x - Player.x, dy = e.y - Player.y;
  if (!ButtonHeld(ButtonAttack) || dx * dx + dy * dy < 900) Clear(e);
}

void ChargeGlow(Effect& e) {
  e.alpha = 100 + platform::RandomUpTo(100);
  e.scale = 1 + platform::RandomUpTo(3) / 10.0;
  e.x += Player.vx;
  e.y += Player.vy;
  if (!ButtonHeld(ButtonAttack)) Clear(e);
}

void Potion(Effect& e) {
  if (e.age < 90) {
    e.alpha = Flicker(50, 100);
  } else if (e.age < 120) {
    e.alpha -= 2;
  }
  if (e.age >= 120) Off(e);
}

void PotionDrop(Effect& e) {
  if (e.age > 90) e.alpha -= 1;
  if (e.age > 120) Off(e);
}

void Sparkle(Effect& e) {
  if (e.age < 10) e.scale += 0.1;
  if (e.age >= 10) Off(e);
}

using EffectRule = void (*)(Effect&);
constexpr EffectRule kEffectRules[kEffectKinds] = {
    HitSpark,    BurstFragment,  BurstFlash, RingOrb,  HikenBeam,    HikenCore,
    Ember,       GeyserColumn,   GeyserCore, BossBeam, BossBeamCore, BossBeamSpinner,
    ThrownImage, ChargeParticle, ChargeGlow, Potion,   PotionDrop,   Sparkle,
};

}  // namespace

void LoadEffectImages() {
  for (int i = 0; i < kEffectImages; ++i) {
    if (kEffectImagePaths[i] != nullptr)
      EffectImages[i] = platform::LoadImage(kEffectImagePaths[i]);
  }
  platform::LoadImageCells("dat/img/eff/hikari.png", kSparkleCells, kSparkleCells, 1, 32, 32,
                           SparkleImages);
}

void UpdateEffects() {
  for (Effect& e : EffectPool) {
    if (e.active != 1) continue;
    // An effect of no known kind is left exactly as it is; only the log
    // hears of it, every frame.
    if (e.kind < 0 || e.kind >= kEffectKinds) {
      platform::WriteLog("effect error\n");
      continue;
    }
    e.x += trig::Cos(e.angle) * e.speed;
    e.y += trig::Sin(e.angle) * e.speed;
    e.age += 1;
    kEffectRules[e.kind](e);
  }
}

void DrawEffects(int kind) {
  for (const Effect& e : EffectPool) {
    if (e.active != 1 || e.kind != kind) continue;
    // The fading rules run past 0 in their last frames and the ring orb
    // pulses up to 381.
    platform::SetBlendMode(platform::kBlendAdd, std::clamp(e.alpha, 0, 255));
    platform::DrawImageRotated(static_cast<float>(e.x - CameraX), static_cast<float>(e.y - CameraY),
                               e.scale, e.angle, e.image, 1, e.mirror);
    platform::SetBlendMode(platform::kBlendNone, 0);
  }
}
