// The one running attack of the player's combo.
#pragma once

enum AttackKind : int {
  kAttackJab = 0,
  kAttackHuck = 1,
  kAttackHiken = 2,
  kAttackGeyser = 3,
  kAttackJump = 4
};

struct PlayerAttackRecord {
  int active = 0;
  int frame = 0;
  int power = 0;
  int kind = 0;
  int duration = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
};

extern PlayerAttackRecord PlayerAttack;

// Turns attack presses into the next combo step and moves the hit box.
void UpdatePlayerAttack();
