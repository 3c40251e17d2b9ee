// The per-kind hit rules of the player's attacks.
#include "player/attack_hit_rules.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "player/player.h"
#include "player/player_attack.h"
#include "state/sound.h"

namespace {

using PowerChange = void (*)(HitTarget);
using Damage = int (*)();
using BoxRule = bool (*)(HitTarget);

struct HitRule {
  // The rule counts only once the attack's frame is past this (-1: from
  // the start) and on target frames that are multiples of `every`.
  int afterFrame;
  int every;
  PowerChange power;  // applied before the damage is taken
  Damage damage;
  int bonus;
  int sound[2];  // by HitTarget
  int sparkImage;
  BoxRule clearsBox;
};

PlayerAttackRecord& A() { return PlayerAttack; }

void KeepPower(HitTarget) {}
void AddFourToPower(HitTarget) { A().power = std::min(A().power + 4, kPowerLimit); }
void RaisePowerByAFifth(HitTarget) {
  A().power = std::min(static_cast<int>(A().power * 1.2), kPowerLimit);
}
// Only an enemy sets the power to 10; a boss leaves it.
void SetPowerToTenOnEnemies(HitTarget target) {
  if (target == kHitEnemy) A().power = 10;
}

int PowerDamage() { return A().power; }
int PowerAndFourDamage() { return A().power + 4; }
int OnePoint() { return 1; }
int TenPoints() { return 10; }

bool Always(HitTarget) { return true; }
bool Never(HitTarget) { return false; }
// The Hiken keeps burning a boss to its end; against enemies its box goes
// in its last ten frames.
bool HikenClears(HitTarget target) { return target == kHitEnemy && A().frame > A().duration - 10; }

constexpr HitRule kHitRules[kAttackKinds] = {
    // Jab
    {-1, 1, KeepPower, PowerDamage, 1, {SeHit2, SeHit2}, 0, Always},
    // Huck: the power grows first, then the target takes it plus four.
    {-1, 1, AddFourToPower, PowerAndFourDamage, 2, {SeHit1, SeHit1}, 0, Always},
    // Hiken
    {30, 5, RaisePowerByAFifth, OnePoint, 1, {SeFireDamage, SeEnemyDamage}, 0, HikenClears},
    // Geyser
    {30, 10, KeepPower, PowerDamage, 1, {SeFireDamage, SeEnemyDamage}, 1, Never},
    // JumpAttack
    {-1, 1, SetPowerToTenOnEnemies, TenPoints, 5, {SeHit2, SeHit1}, 0, Always},
};

int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}
int SaturatingAdd(int a, int b) { return Saturate(static_cast<int64_t>(a) + b); }

}  // namespace

bool AttackTouches(double x1, double y1, double x2, double y2) {
  const PlayerAttackRecord& a = PlayerAttack;
  return a.active == 1 && x2 > a.left && y2 > a.top && x1 < a.right && y1 < a.bottom;
}

AttackHit ApplyAttackHitRule(HitTarget target, int counter) {
  PlayerAttackRecord& a = PlayerAttack;
  if (a.kind < 0 || a.kind >= kAttackKinds) return {};
  if (target != kHitEnemy && target != kHitBoss) return {};
  const HitRule& rule = kHitRules[a.kind];
  if (a.frame <= rule.afterFrame || counter % rule.every != 0) return {};

  rule.power(target);
  AttackHit hit;
  hit.counted = true;
  hit.damage = rule.damage();
  hit.sparkImage = rule.sparkImage;
  // A chain that never ends (Geyser after Geyser) must not wrap the count.
  Player.combo = SaturatingAdd(Player.combo, 1);
  Player.score = SaturatingAdd(Player.score, SaturatingAdd(Player.combo, rule.bonus));
  SoundRequest[rule.sound[target]] = 1;
  if (rule.clearsBox(target)) a.left = a.top = a.right = a.bottom = 0;
  return hit;
}

int LoseHitPoints(int hp, int damage) { return Saturate(static_cast<int64_t>(hp) - damage); }
