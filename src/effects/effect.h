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

void LoadEffectImages();
void UpdateEffects();
