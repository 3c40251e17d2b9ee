// Looking ahead with the game itself: at a decision point the scripted
// player saves the game's state, plays each of a few short input plans
// followed by its own judgement for a second or so without drawing, puts the
// state back after each, and keeps the plan that came off best.
#pragma once

#include <span>

#include "autoplay/keys.h"

namespace autoplay {

// A short plan of keys that takes over from the player's own judgement.
struct Plan {
  enum Kind { kOwn, kWalk, kJump, kDoubleJump, kDash, kCombo, kJumpAttack, kFly };
  Kind kind = kOwn;
  int dx = 0, dy = 0;  // direction: -1, 0 or 1 (dy only when flying)
  int length = 0;      // frames it holds the keys
  Keys At(int t, long long frame) const;
};

// The plans tried on foot and in the ship.
std::span<const Plan> FootPlans();
std::span<const Plan> ShipPlans();

// What a plan led to over the frames looked at.
struct Outcome {
  int lifeLost = 0;    // life points lost
  bool died = false;   // a life lost (or the game over)
  int bossDamage = 0;  // hit points taken off the boss
  bool bossBeaten = false;
  int foeDamage = 0;       // hit points taken off the other enemies
  double progress = 0;     // towards the way on, in pixels
  double foeDistance = 0;  // to the nearest foe at the end, 0 with none
};

// Higher is better: a death outweighs everything, life lost outweighs
// damage dealt.
double Score(const Outcome& o);

}  // namespace autoplay
