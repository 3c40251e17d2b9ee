// The one player record: the heroine of the side stages and, as the ship, of
// the shooting stage; and the one running attack of her combo.
#pragma once

#include <cstdint>

#include "state/shapes.h"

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

// The knock-back kinds, by the player record's hurtKind.
enum HurtKind : int {
  kHurtByEnemy = 0,
  kHurtByBoss = 1,
  kHurtBlownAway = 2,
  kHurtFlinch = 3,
};

// Where the last enemy body or enemy bullet that hit the player stood, so
// that her knock-back takes her away from it.
extern double PlayerHitFromX;

// The one running attack of the player's combo.
enum AttackKind : int {
  kAttackJab = 0,
  kAttackHuck = 1,
  kAttackHiken = 2,
  kAttackGeyser = 3,
  kAttackJump = 4,
  kAttackKinds = 5,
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
