// The heroine of the side stages: movement, collision, damage and death.
#pragma once

#include "state/player.h"

// Clears the record and puts the heroine at her start values.
void ResetPlayer();
// One frame of side-stage movement, damage and death.
void UpdatePlayer();

// The steps of UpdatePlayer.
// Walking, the double-tap dash and friction from the left and right buttons.
void ReadMoveInput();
// Ceilings, floors, slopes, walls, jumps and gravity.
void CollidePlayer();
// The box and the four probe circles from the position.
void RefreshPlayerShape();
// The hurt box alone, from the position.
void RefreshPlayerBox();
// Hits from enemies, their bullets, the boss, its shots and its strike, and
// the fall out of the stage.
void CheckPlayerDamage();
// The fade and the scene change after a death.
void RunPlayerDeath();

// The knock-back of a hurt player, indexed by hurtKind.
using HurtHandler = void (*)();
void HurtByEnemy();
void HurtByBoss();
void HurtBlownAway();
void HurtFlinch();
extern const HurtHandler HurtHandlers[4];
