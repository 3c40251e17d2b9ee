// The bosses' ranged volleys (BossBulletGroup) and close strikes
// (BossStrike): starting them, their patterns, motion and drawing.
#pragma once

#include "state/bullets.h"

// The volleys a boss can start. The first eight belong to the side-stage
// bosses, the last three to the flying boss of the shooting stage.
enum BossBulletPattern : int {
  kBossCarrotFan = 0,          // three carrots ahead, once
  kBossCarrotBarrage = 1,      // two fast fans of three, casting
  kBossSyringeStream = 2,      // singles and pairs of syringes ahead
  kBossSyringeDodge = 3,       // one fast syringe that swerves and returns
  kBossOrbFanDown = 4,         // five orbs fanned downwards, stop, rush
  kBossOrbFanAhead = 5,        // five orbs fanned ahead, stop, rush
  kBossOrbSpiral = 6,          // twenty orbs turning about the player
  kBossBigOrbWheel = 7,        // ten big orbs around the boss
  kShooterBossMarkers = 8,     // swelling markers and aimed orbs
  kShooterBossCarrier = 9,     // a carrier dropping orbs up and down
  kShooterBossStarBurst = 10,  // five orbs that split twice
  kBossBulletPatterns = 11,
};

// Bullet `image` values: the stage's single shot, and the five-cell orb
// whose cell is the bullet's `variant`.
constexpr int kBossShotImage = 0;
constexpr int kBossOrbImage = 1;
constexpr int kBossOrbCells = 5;
extern int BossOrbCells[kBossOrbCells];
// The stage's boss-bullet pictures by `image`: the single shot, and the
// first of the orb's cells; filled with the stage's asset set.
constexpr int kBossBulletImages = 2;
extern int BossBulletImages[kBossBulletImages];

void ClearBossBulletGroup();
void ClearBossStrike();
// The boss's bullets and strike, once per frame of a boss scene.
void UpdateBossAttacks();

// Starts the group with a pattern when it is idle; otherwise the request is
// lost. A pattern outside 0..10 runs nothing until the group is cleared.
void StartBossBullets(int pattern);
// The first slot of the group not alive, or -1 when all 256 fly.
int FreeBossBulletSlot();
// 0 when the boss faces right, pi when it faces left.
double BossFacingAngle();
// Moves, boxes and culls the group's bullets; idles the group when none
// is left, or marks it draining once the boss is defeated.
void MoveBossBullets();

// Close strikes from the boss's centre and facing; each sets the boss's
// pose and replaces a strike still running.
void SetStrikeA();
void SetStrikeB();
void SetStrikeC();
// One frame of the strike's life; it ends after `duration` + 1 frames.
void CountDownBossStrike();

// Loads the single shot picture and, when withOrbs, the five orb cells;
// without them the orb cells are emptied so that image 1 draws nothing.
void LoadBossBulletImages(const char* shotPath, bool withOrbs);
void DrawBossBullets();
