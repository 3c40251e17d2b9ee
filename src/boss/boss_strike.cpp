// The boss's close strikes: two boxes placed in front of it that hurt the
// player for a fixed number of frames. They stay where they were put, even
// when the boss moves on.
#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "state/bullets.h"
#include "state/player.h"
#include "state/sound.h"

namespace {

// A box given for a boss facing right, relative to its centre; facing
// left it is mirrored about the centre.
struct Reach {
  double x1, y1, x2, y2;
};

Box Place(const Reach& r) {
  const double bx = Boss.x, by = Boss.y;
  if (Boss.facingRight == 1) return Box{bx + r.x1, by + r.y1, bx + r.x2, by + r.y2};
  return Box{bx - r.x2, by + r.y1, bx - r.x1, by + r.y2};
}

struct Strike {
  int damage;
  int hurtKind;
  int duration;
  int pose;
  int sound;  // -1: silent
  Reach boxA, boxB;
};

// The swing's arc over the head and the blow in front.
constexpr Reach kSwingArc{-30, -70, 50, -50};
constexpr Reach kSwingBlow{50, -50, 120, 40};
// The beam reaches 600 pixels; the potion splashes all round.
constexpr Reach kBeam{0, -50, 600, 40};
constexpr Reach kSplash{-150, -200, 150, 50};
constexpr Reach kNeedle{0, -50, 300, 40};

constexpr Strike kMallet{30, kHurtBlownAway, 30, kBossSwing, SeOlvadeKusuri, kSwingArc, kSwingBlow};
constexpr Strike kOptic{1, kHurtFlinch, 100, kBossBeam, SeSaruneOptic3, kSwingArc, kBeam};
constexpr Strike kPotion{1, kHurtFlinch, 100, kBossSwing, -1, kSplash, kNeedle};

void Set(const Strike& s) {
  BossStrikeRecord& k = BossStrike;
  k.active = 1;
  k.timer = 0;
  k.damage = s.damage;
  k.hurtKind = s.hurtKind;
  k.duration = s.duration;
  k.boxA = Place(s.boxA);
  k.boxB = Place(s.boxB);
  Boss.pose = s.pose;
  if (s.sound >= 0) SoundRequest[s.sound] = 1;
}

}  // namespace

void ClearBossStrike() { BossStrike = BossStrikeRecord{}; }

void SetStrikeA() { Set(kMallet); }
void SetStrikeB() { Set(kOptic); }
void SetStrikeC() { Set(kPotion); }

void CountDownBossStrike() {
  BossStrikeRecord& k = BossStrike;
  if (k.active < 1) return;
  k.timer += 1;
  if (k.timer > k.duration) {
    Boss.pose = kBossIdle;
    k.timer = 0;
    k.active = 0;
  }
}
