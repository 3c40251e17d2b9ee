/*
 * Turns a plan into the keys for one frame and boils its outcome down to one number for comparing
 * plans. The tables supply the candidates, each row giving kind, dx, dy and length.
 */
#include "autoplay/lookahead.h"

namespace autoplay {

namespace {

constexpr Plan kFootPlans[] = {
    {Plan::kWalk, -1, 0, 12},       {Plan::kWalk, 1, 0, 12},       {Plan::kWalk, 0, 0, 12},
    {Plan::kJump, 0, 0, 24},        {Plan::kJump, -1, 0, 24},      {Plan::kJump, 1, 0, 24},
    {Plan::kDoubleJump, -1, 0, 44}, {Plan::kDoubleJump, 1, 0, 44}, {Plan::kDoubleJump, 0, 0, 44},
    {Plan::kDash, -1, 0, 16},       {Plan::kDash, 1, 0, 16},       {Plan::kCombo, 0, 0, 30},
    {Plan::kJumpAttack, -1, 0, 24}, {Plan::kJumpAttack, 1, 0, 24},
};

constexpr Plan kShipPlans[] = {
    {Plan::kFly, -1, -1, 10}, {Plan::kFly, 0, -1, 10}, {Plan::kFly, 1, -1, 10},
    {Plan::kFly, -1, 0, 10},  {Plan::kFly, 0, 0, 10},  {Plan::kFly, 1, 0, 10},
    {Plan::kFly, -1, 1, 10},  {Plan::kFly, 0, 1, 10},  {Plan::kFly, 1, 1, 10},
};

void Hold(Keys& k, int dx, int dy) {
  k.left = dx < 0;
  k.right = dx > 0;
  k.up = dy < 0;
  k.down = dy > 0;
}

}  // namespace

// Does not check t against length: a walk holds its direction for as long as it is asked.
Keys Plan::At(int t, long long frame) const {
  Keys k;
  switch (kind) {
    case kOwn:
      break;
    case kWalk:
      Hold(k, dx, 0);
      break;
    case kJump:
      Hold(k, dx, 0);
      k.jump = t < 20;
      break;
    case kDoubleJump:
      // The second press at the top of the first rise.
      Hold(k, dx, 0);
      // Jump is up only in frame 20, so frame 21 counts as a new press.
      k.jump = t < 20 || (t >= 21 && t < 41);
      break;
    case kDash:
      // Tap, let go, and hold: the second press within the window dashes.
      if (t != 1) Hold(k, dx, 0);
      break;
    case kCombo:
      // Jab, huck and the hiken, each inside the window the last leaves.
      k.attack = t == 0 || t == 8 || t == 25;
      break;
    case kJumpAttack:
      Hold(k, dx, 0);
      k.jump = t < 20;
      k.attack = t == 8 || t == 18;
      break;
    case kFly:
      Hold(k, dx, dy);
      // Goes by the game's frame, not t, so the on-off rhythm matches ShipPilot::Fly across a
      // change of plan.
      k.attack = frame % 2 == 0;
      break;
  }
  return k;
}

std::span<const Plan> FootPlans() { return kFootPlans; }
std::span<const Plan> ShipPlans() { return kShipPlans; }

double Score(const Outcome& o) {
  // Boss damage 4, foe damage 6, progress 100 and life lost 2 give 12 + 3 + 1 - 12 = 4.
  double s = 3.0 * o.bossDamage + 0.5 * o.foeDamage + 0.01 * o.progress - 6.0 * o.lifeLost;
  if (o.died) s -= 5000;
  // Beating the boss while dying cancels out, leaving the weighted sum.
  if (o.bossBeaten) s += 5000;
  return s;
}

}  // namespace autoplay
