// What each kind of attack does to whatever it touches: the one table that
// both the enemies' and the boss's hit tests apply.
#pragma once

// The two columns of the rules that differ by target.
enum HitTarget : int { kHitEnemy = 0, kHitBoss = 1 };

struct AttackHit {
  bool counted = false;  // the rule counted a hit this frame
  int damage = 0;        // hit points the target loses
  int sparkImage = 0;    // effect image of the hit spark
};

// True while the attack runs and its box overlaps (x1, y1)-(x2, y2),
// strictly on all four sides.
bool AttackTouches(double x1, double y1, double x2, double y2);

// Applies the rule of PlayerAttack.kind to a target whose own frame counter
// is `counter`: when the rule counts a hit, it changes the attack's power,
// the player's combo and score, requests the sound and clears the attack
// box as the kind says, and returns the damage and the spark. The caller
// takes the damage, makes the spark and the target's hurt state. A kind
// outside the table counts nothing.
AttackHit ApplyAttackHitRule(HitTarget target, int counter);

// hp less damage, held at the bottom of the int range rather than wrapping.
int LoseHitPoints(int hp, int damage);

// The attack's power never grows past this, so that a long Hiken sweep
// cannot wrap it.
constexpr int kPowerLimit = 1000000000;
