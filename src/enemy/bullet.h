// The enemies' emitter groups: firing, motion and drawing.
#pragma once

#include "state/bullets.h"

// Enemy bullet pictures by a bullet's `image`; only index 0 has one.
constexpr int kEnemyBulletImages = 1;
extern int EnemyBulletImages[kEnemyBulletImages];

void ClearBulletGroupPool();
// Takes every enemy bullet off the screen; the groups stay as they are, so a
// firing group fires on and the pool's budget of groups is not given back.
void RemoveEnemyBullets();
// Starts a group for the enemy in that slot with its bulletPattern; with
// every group taken since the last clearing, nothing happens.
void StartBulletGroup(int enemy);
// The first free bullet slot of the group, or -1.
int FreeBulletSlot(int group);
// Makes slot `slot` of the group alive with a fresh record and returns it;
// keeps the group's reach.
Bullet& FireBullet(BulletGroup& group, int slot);
// Lets each running group fire and moves every enemy bullet.
void UpdateBulletGroups();
// Orphans the group when its owner is gone, then moves and culls its
// bullets.
void MoveGroupBullets(int group);
void DrawEnemyBullets();
