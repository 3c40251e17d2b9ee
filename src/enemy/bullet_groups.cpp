// The enemies' bullet groups: starting one, the nine emitter patterns, and
// moving, culling and drawing the bullets.
#include <cmath>

#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "math/trig.h"
#include "platform/platform.h"
#include "state/player.h"
#include "state/sound.h"
#include "state/stage.h"
#include "world/collision.h"

int EnemyBulletImages[kEnemyBulletImages] = {};

namespace {

// A bullet is never removed this young, even far off screen...
constexpr int kMinLife = 300;
// ...and never while it is within this margin of the screen.
constexpr double kCullMargin = 100;
// The sweeps of patterns 3 to 6 repeat with this period; their bullets
// come 30 frames apart.
constexpr int kSweepPeriod = 600;
constexpr int kSweepStep = 30;

struct Shot {
  double angle;
  double size;
  double speed;
  int damage;
};

// The owner of a group, or nullptr when the slot it names is outside the
// table.
Enemy* Owner(const BulletGroup& g) {
  if (g.owner < 0 || g.owner >= kEnemySlots) return nullptr;
  return &EnemyTable[g.owner];
}

double AngleToPlayer(const Enemy& owner) {
  return trig::Atan2(Player.y - owner.y, Player.x - owner.x);
}

// One bullet from the owner's centre; false when the group is full.
bool Fire(BulletGroup& g, int group, const Shot& shot) {
  const Enemy* owner = Owner(g);
  if (owner == nullptr) return false;
  const int slot = FreeBulletSlot(group);
  if (slot < 0) return false;
  Bullet& b = FireBullet(g, slot);
  b.image = owner->bulletImage;
  b.angle = shot.angle;
  b.x = owner->x;
  b.y = owner->y;
  b.width = b.height = shot.size;
  b.box = Box{b.x - shot.size / 2, b.y - shot.size / 2, b.x + shot.size / 2, b.y + shot.size / 2};
  b.age = 0;
  b.minLife = kMinLife;
  b.damage = shot.damage;
  b.speed = shot.speed;
  SoundRequest[SeEnemyShot] = 1;
  return true;
}

// The volley step k whose frame this is, or -1. The sweep of `count` single
// bullets 30 frames apart starts at frame 0 of every period (a period of 0:
// once only).
int SweepStep(int frame, int count, int period) {
  const int t = period > 0 ? frame % period : frame;
  for (int k = 0; k < count; ++k) {
    if (t == kSweepStep * k) return k;
  }
  return -1;
}

void Silent(BulletGroup&, int) {}

// One aimed shot, with a sparkle where it starts.
void AimedOnce(BulletGroup& g, int group) {
  if (g.frame != 0) return;
  const Enemy* owner = Owner(g);
  if (owner == nullptr) return;
  const double x = owner->x, y = owner->y;
  if (Fire(g, group, Shot{AngleToPlayer(*owner), 8, 5, 5})) SpawnSparkle(x, y);
}

void AimedEvery90(BulletGroup& g, int group) {
  if (g.frame % 90 != 0) return;
  const Enemy* owner = Owner(g);
  if (owner == nullptr) return;
  Fire(g, group, Shot{AngleToPlayer(*owner), 32, 3, 3});
}

void SweepDown(BulletGroup& g, int group) {
  const int k = SweepStep(g.frame, 10, kSweepPeriod);
  if (k >= 0) Fire(g, group, Shot{0.8 * kPi + k * kPi / 15, 8, 3, 3});
}

void SweepUp(BulletGroup& g, int group) {
  const int k = SweepStep(g.frame, 10, kSweepPeriod);
  if (k >= 0) Fire(g, group, Shot{1.2 * kPi - k * kPi / 15, 8, 3, 3});
}

void TurnFromLeft(BulletGroup& g, int group) {
  const int k = SweepStep(g.frame, 20, kSweepPeriod);
  if (k >= 0) Fire(g, group, Shot{kPi + k * kPi / 10, 8, 3, 3});
}

void TurnFromRight(BulletGroup& g, int group) {
  const int k = SweepStep(g.frame, 20, kSweepPeriod);
  if (k >= 0) Fire(g, group, Shot{k * kPi / 10, 8, 3, 3});
}

void BigSweepOnce(BulletGroup& g, int group) {
  const int k = SweepStep(g.frame, 10, 0);
  if (k >= 0) Fire(g, group, Shot{1.2 * kPi - (k + 1) * kPi / 15, 32, 3, 3});
}

bool HeaderIsClear(const BulletGroup& g) {
  return g.state == 0 && g.pattern == 0 && g.frame == 0 && g.owner == 0 && g.reach == 0;
}

// Empties a group. Only the header and the bullets still flying are
// written: a dead bullet's other fields are never read (a new shot gets a
// fresh record), and the pool's 19 MB stay out of memory until they are
// fired into.
void EmptyGroup(BulletGroup& g) {
  g.state = g.pattern = g.frame = g.owner = g.reach = 0;
  for (Bullet& b : g.bullets) {
    if (b.alive != 0) b = Bullet{};
  }
}

using Emitter = void (*)(BulletGroup&, int);
constexpr int kBulletPatterns = 9;
constexpr Emitter kEmitters[kBulletPatterns] = {
    Silent,       AimedOnce,     AimedEvery90, SweepDown, SweepUp,
    TurnFromLeft, TurnFromRight, BigSweepOnce, Silent,
};

}  // namespace

// A group that was never started is left unread; one that holds bullets
// without having been started is emptied when it is started.
void ClearBulletGroupPool() {
  for (BulletGroup& g : BulletGroupPool) {
    if (!HeaderIsClear(g)) EmptyGroup(g);
  }
}

void RemoveEnemyBullets() {
  for (BulletGroup& g : BulletGroupPool) {
    for (int i = 0; i < GroupReach(g); ++i) g.bullets[i].alive = 0;
    g.reach = 0;
  }
}

void StartBulletGroup(int enemy) {
  if (enemy < 0 || enemy >= kEnemySlots) return;
  for (BulletGroup& g : BulletGroupPool) {
    if (g.state != kGroupFree) continue;
    EmptyGroup(g);
    g.state = kGroupFiring;
    g.pattern = EnemyTable[enemy].bulletPattern;
    g.owner = enemy;
    g.frame = 0;
    return;
  }
}

int FreeBulletSlot(int group) {
  if (group < 0 || group >= kBulletGroups) return -1;
  const BulletGroup& g = BulletGroupPool[group];
  for (int i = 0; i < g.reach; ++i) {
    if (g.bullets[i].alive == 0) return i;
  }
  return g.reach < kBulletsPerGroup ? g.reach : -1;
}

Bullet& FireBullet(BulletGroup& group, int slot) {
  Bullet& b = group.bullets[slot];
  b = Bullet{};
  b.alive = 1;
  if (slot >= group.reach) group.reach = slot + 1;
  return b;
}

void UpdateBulletGroups() {
  for (int i = 0; i < kBulletGroups; ++i) {
    BulletGroup& g = BulletGroupPool[i];
    if (g.state <= 0) continue;
    // Orphaned groups fire nothing, whatever their pattern.
    if (g.state == kGroupFiring && g.pattern >= 0 && g.pattern < kBulletPatterns) {
      kEmitters[g.pattern](g, i);
    }
    MoveGroupBullets(i);
    g.frame += 1;
  }
}

void MoveGroupBullets(int group) {
  if (group < 0 || group >= kBulletGroups) return;
  BulletGroup& g = BulletGroupPool[group];
  const Enemy* owner = Owner(g);
  if (owner == nullptr || owner->state == kEnemyFree) g.state = kGroupOrphaned;
  int reach = 0;
  for (int i = 0; i < g.reach; ++i) {
    Bullet& b = g.bullets[i];
    if (b.alive <= 0) continue;
    b.x += trig::Cos(b.angle) * b.speed;
    b.y += trig::Sin(b.angle) * b.speed;
    b.age += 1;
    b.box = Box{b.x - b.width / 2, b.y - b.height / 2, b.x + b.width / 2, b.y + b.height / 2};
    const double sx = b.x - CameraX, sy = b.y - CameraY;
    const bool away = sx < -kCullMargin || sx > platform::kScreenWidth + kCullMargin ||
                      sy < -kCullMargin || sy > platform::kScreenHeight + kCullMargin;
    if (away && b.age > b.minLife) {
      b.alive = 0;
      continue;
    }
    reach = i + 1;
  }
  g.reach = reach;
}

void DrawEnemyBullets() {
  platform::SetDrawFilter(1);
  for (const BulletGroup& g : BulletGroupPool) {
    if (g.state <= 0) continue;
    for (int i = 0; i < g.reach; ++i) {
      const Bullet& b = g.bullets[i];
      if (b.alive != 1 || b.image < 0 || b.image >= kEnemyBulletImages) continue;
      platform::DrawImageRotated(static_cast<float>(b.x - CameraX),
                                 static_cast<float>(b.y - CameraY), 1.0, b.angle - kPi,
                                 EnemyBulletImages[b.image], 1, 0);
    }
  }
  platform::SetDrawFilter(0);
}
