#include "autoplay/ship_pilot.h"

#include <algorithm>
#include <cmath>

#include "boss/boss.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "player/player.h"

namespace autoplay {

namespace {

constexpr double kShipSpeed = 3;
constexpr int kHorizon = 32;   // frames a move is held on paper
constexpr double kMargin = 4;  // the boxes kept apart by this much
constexpr double kNear = 14;   // closer than this is uncomfortable
constexpr double kHomeX = 110;
constexpr double kMinX = 38, kMaxX = 602, kMinY = 23, kMaxY = 457;

double Gap(double a1, double a2, double b1, double b2) {
  // Distance between two intervals; negative when they overlap.
  return std::max(b1 - a2, a1 - b2);
}

}  // namespace

void ShipPilot::GatherThreats() {
  threats_.clear();
  const double px = Player.x, py = Player.y;
  auto nearby = [&](double x, double y) {
    return std::abs(x - px) < 420 && std::abs(y - py) < 360;
  };
  // Only what can come near the ship within the horizon, wherever it goes.
  const double reach = kShipSpeed * kHorizon + 60 + kNear;
  auto push = [&](const Threat& h) {
    const double ex = h.vx * kHorizon, ey = h.vy * kHorizon;
    const double x1 = h.x1 + std::min(0.0, ex), x2 = h.x2 + std::max(0.0, ex);
    const double y1 = h.y1 + std::min(0.0, ey), y2 = h.y2 + std::max(0.0, ey);
    if (px > x1 - reach && px < x2 + reach && py > y1 - reach && py < y2 + reach)
      threats_.push_back(h);
  };

  enemiesSeen_.resize(kEnemySlots);
  for (int i = 0; i < kEnemySlots; ++i) {
    const Enemy& e = EnemyTable[i];
    Seen& seen = enemiesSeen_[i];
    const bool active = e.state == kEnemyActive;
    if (active && nearby(e.x, e.y)) {
      const double vx = seen.alive ? e.x - seen.x : e.vx;
      const double vy = seen.alive ? e.y - seen.y : e.vy;
      push({e.box.x1, e.box.y1, e.box.x2, e.box.y2, vx, vy});
    }
    seen = {e.state != kEnemyFree, e.x, e.y};
  }
  for (const BulletGroup& g : BulletGroupPool) {
    if (g.state < kGroupFiring) continue;
    const int reach = GroupReach(g);
    for (int i = 0; i < reach; ++i) {
      const Bullet& b = g.bullets[i];
      if (b.alive != 1 || !nearby(b.x, b.y)) continue;
      push({b.box.x1, b.box.y1, b.box.x2, b.box.y2, std::cos(b.angle) * b.speed,
            std::sin(b.angle) * b.speed});
    }
  }
  bossBulletsSeen_.resize(kBulletsPerGroup);
  for (int i = 0; i < kBulletsPerGroup; ++i) {
    const Bullet& b = BossBulletGroup.bullets[i];
    Seen& seen = bossBulletsSeen_[i];
    if (b.alive == 1 && nearby(b.x, b.y)) {
      const double vx = seen.alive ? b.x - seen.x : std::cos(b.angle) * b.speed;
      const double vy = seen.alive ? b.y - seen.y : std::sin(b.angle) * b.speed;
      push({b.box.x1, b.box.y1, b.box.x2, b.box.y2, vx, vy});
    }
    seen = {b.alive == 1, b.x, b.y};
  }
  if (Boss.state == kBossFighting) {
    const double vx = bossSeen_.alive ? Boss.x - bossSeen_.x : 0;
    const double vy = bossSeen_.alive ? Boss.y - bossSeen_.y : 0;
    push({Boss.left, Boss.top, Boss.right, Boss.bottom, vx, vy});
  }
  bossSeen_ = {Boss.state == kBossFighting, Boss.x, Boss.y};
  if (BossStrike.active == 1) {
    for (const Box& b : {BossStrike.boxA, BossStrike.boxB}) push({b.x1, b.y1, b.x2, b.y2, 0, 0});
  }
}

double ShipPilot::Cost(int dx, int dy) const {
  double cost = 0;
  double x = Player.x, y = Player.y;
  const double halfW = (Player.right - Player.left) / 2;
  const double halfH = (Player.bottom - Player.top) / 2;
  for (int t = 1; t <= kHorizon; ++t) {
    x = std::clamp(x + dx * kShipSpeed, kMinX, kMaxX);
    y = std::clamp(y + dy * kShipSpeed, kMinY, kMaxY);
    // A hit soon weighs more than one far off, which another move may
    // still avoid.
    const double weight = static_cast<double>(kHorizon + 1 - t) / kHorizon;
    for (const Threat& h : threats_) {
      const double gx = Gap(x - halfW, x + halfW, h.x1 + h.vx * t, h.x2 + h.vx * t);
      const double gy = Gap(y - halfH, y + halfH, h.y1 + h.vy * t, h.y2 + h.vy * t);
      const double gap = std::max(gx, gy);
      if (gap < kMargin) {
        cost += 1000 * weight;
      } else if (gap < kNear) {
        cost += 20 * weight * (kNear - gap) / kNear;
      }
    }
  }
  cost += std::abs(x - kHomeX) * 0.08;
  cost += std::abs(y - targetY_) * 0.04;
  // Corners leave no way out.
  if (y < kMinY + 30 || y > kMaxY - 30) cost += 8;
  return cost;
}

ShipKeys ShipPilot::Fly(long long frame) {
  ShipKeys k;
  k.attack = frame % 2 == 0;
  GatherThreats();
  if (Player.state <= 0) return k;

  // Something to shoot at: the boss, or the nearest enemy ahead.
  double best = 1e18;
  if (Boss.state == kBossFighting) {
    targetY_ = Boss.y;
  } else {
    for (const Enemy& e : EnemyTable) {
      if (e.state == kEnemyFree || e.hp < 0 || e.x < Player.x + 60) continue;
      const double d = e.x - Player.x;
      if (d < best) {
        best = d;
        targetY_ = e.y;
      }
    }
    if (best == 1e18) targetY_ = 240;
  }

  int bestDx = 0, bestDy = 0;
  double bestCost = 1e18;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // Standing still wins a tie: fewer keys, steadier aim.
      const double c = Cost(dx, dy) + (dx != 0 || dy != 0 ? 0.5 : 0);
      if (c < bestCost) {
        bestCost = c;
        bestDx = dx;
        bestDy = dy;
      }
    }
  }
  k.left = bestDx < 0;
  k.right = bestDx > 0;
  // A vertical key keeps the sideways speed the frame began with, so a
  // diagonal from rest starts with one frame sideways.
  const bool sideways = (bestDx > 0 && Player.vx > 0) || (bestDx < 0 && Player.vx < 0);
  if (bestDx == 0 || sideways) {
    k.up = bestDy < 0;
    k.down = bestDy > 0;
  }
  return k;
}

}  // namespace autoplay
