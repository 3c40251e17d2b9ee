// The pool of short-lived additive images.
#pragma once

struct Effect {
  int active = 0;
  int age = 0;
  int kind = 0;
  int image = 0;
  int alpha = 0;
  int mirror = 0;
  double speed = 0;
  double scale = 0;
  double angle = 0;
  double x = 0, y = 0;
};

constexpr int kEffectSlots = 1024;
extern Effect EffectPool[kEffectSlots];

// What an effect is; selects its rule each frame and the layer it is drawn
// in.
enum EffectKind : int {
  kEffectHitSpark = 0,
  kEffectBurstFragment = 1,
  kEffectBurstFlash = 2,
  kEffectRingOrb = 3,
  kEffectHikenBeam = 4,
  kEffectHikenCore = 5,
  kEffectEmber = 6,
  kEffectGeyserColumn = 7,
  kEffectGeyserCore = 8,
  kEffectBossBeam = 9,
  kEffectBossBeamCore = 10,
  kEffectBossBeamSpinner = 11,
  kEffectThrownImage = 12,
  kEffectChargeParticle = 13,
  kEffectChargeGlow = 14,
  kEffectPotion = 15,
  kEffectPotionDrop = 16,
  kEffectSparkle = 17,
  kEffectKinds = 18,
};
