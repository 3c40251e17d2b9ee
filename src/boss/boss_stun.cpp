// What a stunned boss does, by the kind of attack that stunned it: knocked
// back (and, by the fire attacks, spun through the air), stopped for a
// moment, then recovering.
#include "boss/boss.h"

namespace {

// The spin turns the picture a tenth of a half turn per frame.
constexpr double kSpinStep = 0.314159263;
constexpr int kSpinCycle = 20;
constexpr int kSpinUntil = 60;

struct Stun {
  double jumpSpeed;  // the hop of the knock-back
  double push;       // its speed away from the player
  bool spins;
  int stopFrom, stopTo;  // vx is held at 0 while hitTimer is in this range
  int end;               // recovering from this hitTimer on
};

void Run(const Stun& s) {
  BossRecord& b = Boss;
  const int t = b.hitTimer;
  b.floating = 0;
  if (t == 1) {
    b.jumpPending = 1;
    b.jumpSpeed = s.jumpSpeed;
    b.vy = s.jumpSpeed;
    b.vx = PlayerIsRightOfBoss() ? -s.push : s.push;
  }
  if (s.spins && t > 1 && t < kSpinUntil) b.angle = (t % kSpinCycle) * kSpinStep;
  if (t >= s.stopFrom && t <= s.stopTo) b.vx = 0;
  if (t >= s.end) {
    b.state = kBossRecovering;
    b.angle = 0;
    b.hitTimer = 0;
  }
}

}  // namespace

void StunLight() { Run(Stun{-3, 6, false, 5, 9, 60}); }
void StunStagger() { Run(Stun{-3, 1, false, 5, 9, 60}); }
void StunLaunch() { Run(Stun{-10, 3, true, 60, 69, 70}); }
void StunBlast() { Run(Stun{-5, 10, true, 60, 119, 120}); }

// By AttackKind: Jab, Huck, Hiken, Geyser, JumpAttack.
const BossAction BossStunHandlers[kBossStunHandlers] = {StunLight, StunLight, StunStagger,
                                                        StunLaunch, StunBlast};
