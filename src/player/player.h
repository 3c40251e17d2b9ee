// The one player record: the heroine of the side stages and, as the ship, of
// the shooting stage.
#pragma once

#include <cstdint>

#include "stage/collision_types.h"

enum PlayerState : int {
  kPlayerDead = 0,
  kPlayerNormal = 2,
  kPlayerHurt = 3,
  kPlayerRecovering = 4
};

enum PlayerPose : int {
  kPoseStand = 0,
  kPoseWalk = 1,
  kPoseDash = 2,
  kPoseAir = 3,
  kPoseJab = 5,
  kPoseHuck = 6,
  kPoseHiken = 7,
  kPoseGeyser = 8,
  kPoseJumpAttack = 9,
  kPoseHurt = 11,
};

struct PlayerRecord {
  int state = 0;
  int pose = 0;
  double x = 0, y = 0;
  double vx = 0, vy = 0;
  double left = 0, top = 0, right = 0, bottom = 0;
  double width = 0, height = 0;
  CollisionCircle feet[2];
  CollisionCircle head;
  CollisionCircle body;
  uint8_t facingRight = 0;
  int lives = 0;
  int life = 0;
  int maxLife = 0;
  int combo = 0;
  int score = 0;
  int stateTimer = 0;
  int charge = 0;
  int jumpCount = 0;
  int comboStep = 0;
  int hurtKind = 0;
  uint8_t dashRight = 0;
  int prevRightHeld = 0;
  int rightTapTimer = 0;
  uint8_t dashLeft = 0;
  int prevLeftHeld = 0;
  int leftTapTimer = 0;
};

extern PlayerRecord Player;

enum HurtKind : int {
  kHurtByEnemy = 0,
  kHurtByBoss = 1,
  kHurtBlownAway = 2,
  kHurtFlinch = 3,
};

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

// Where the last enemy body or enemy bullet that hit the player stood, so
// that her knock-back takes her away from it.
extern double PlayerHitFromX;
