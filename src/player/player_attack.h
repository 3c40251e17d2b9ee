// The one running attack of the player's combo.
#pragma once

#include "state/player.h"

// Turns attack presses into the next combo step, keeps the pose and the
// fire of the running attack, and ends it at its duration.
void UpdatePlayerAttack();
// A fresh press of the attack button: the JumpAttack in the air, on the
// ground the next combo step when it comes in its window, else the chain
// breaks.
void ReadAttackInput();

void StartJab();
void StartHuck();
void StartHiken();
void StartGeyser();
void StartJumpAttack();
// The ground starts by comboStep 0..3.
using AttackStart = void (*)();
extern const AttackStart ComboStarts[4];
