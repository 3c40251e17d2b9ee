#include <cmath>

#include "effects/effect.h"
#include "player/player.h"
#include "state/boss.h"
#include "state/bullets.h"
#include "state/enemies.h"
#include "state/scene.h"
#include "state/sound.h"
#include "state/stage.h"

namespace {

constexpr int kEnemyTouchDamage = 3;
constexpr int kBossTouchDamage = 1;
// Below the stage by this much the player has fallen out.
constexpr int kFallOutDepth = 200;
constexpr int kFallOutLife = -10;

bool Overlaps(double left, double top, double right, double bottom) {
  const PlayerRecord& p = Player;
  return right > p.left && bottom > p.top && left < p.right && top < p.bottom;
}

bool Overlaps(const Box& b) { return Overlaps(b.x1, b.y1, b.x2, b.y2); }

// Every source that overlaps hits, so hits of one frame add up.
void TakeHit(int damage, int hurtKind) {
  PlayerRecord& p = Player;
  p.pose = kPoseHurt;
  p.state = kPlayerHurt;
  SoundRequest[SePlayerDamage] = 1;
  p.stateTimer = 0;
  p.hurtKind = hurtKind;
  p.life -= damage;
  SpawnPlayerHitSpark();
}

// The knock-back of one hurt handler: the push on the first frame, a stop
// from `stopFrom` on, and the end of the hurt state at `endAt`.
void KnockBack(double push, int stopFrom, int endAt, int stateAfter) {
  PlayerRecord& p = Player;
  const int t = p.stateTimer;
  if (t == 1) p.vx = push;
  if (t >= stopFrom && t < endAt) p.vx = 0;
  if (t >= endAt) {
    p.state = stateAfter;
    p.stateTimer = 0;
  }
}

double AwayFrom(double x, double speed) { return Player.x - x > 0 ? speed : -speed; }

}  // namespace

void CheckPlayerDamage() {
  PlayerRecord& p = Player;
  if (p.state == kPlayerRecovering) {
    if (p.stateTimer == 30) p.pose = kPoseStand;
    if (p.stateTimer == 120) p.state = kPlayerNormal;
    return;
  }
  if (p.state != kPlayerNormal) return;

  for (const Enemy& e : EnemyTable) {
    if (e.state == kEnemyActive && Overlaps(e.box)) {
      PlayerHitFromX = e.x;
      TakeHit(kEnemyTouchDamage, kHurtByEnemy);
    }
  }
  // Orphaned groups keep their bullets flying, but those no longer hurt.
  for (BulletGroup& g : BulletGroupPool) {
    if (g.state != kGroupFiring) continue;
    for (int i = 0; i < GroupReach(g); ++i) {
      Bullet& b = g.bullets[i];
      if (b.alive == 1 && Overlaps(b.box)) {
        PlayerHitFromX = b.x;
        TakeHit(b.damage, kHurtByEnemy);
        b.alive = 0;
      }
    }
  }
  if (Boss.state == kBossFighting && Overlaps(Boss.left, Boss.top, Boss.right, Boss.bottom)) {
    TakeHit(kBossTouchDamage, kHurtByBoss);
  }
  for (Bullet& b : BossBulletGroup.bullets) {
    if (b.alive == 1 && Overlaps(b.box)) {
      TakeHit(b.damage, kHurtByBoss);
      b.alive = 0;
    }
  }
  if (BossStrike.active == 1 && (Overlaps(BossStrike.boxA) || Overlaps(BossStrike.boxB))) {
    TakeHit(BossStrike.damage, BossStrike.hurtKind);
  }

  if (p.state == kPlayerNormal && p.y > MapHeight + kFallOutDepth) {
    p.life = kFallOutLife;
    p.vy = 0;
    p.stateTimer = 0;
  }
}

void HurtByEnemy() { KnockBack(AwayFrom(PlayerHitFromX, 5), 5, 40, kPlayerRecovering); }
void HurtByBoss() { KnockBack(AwayFrom(Boss.x, 5), 5, 40, kPlayerRecovering); }
void HurtBlownAway() { KnockBack(AwayFrom(Boss.x, 10), 120, 150, kPlayerRecovering); }
// A flinch is over at once and leaves no time of safety.
void HurtFlinch() { KnockBack(AwayFrom(Boss.x, 1), 2, 4, kPlayerNormal); }

const HurtHandler HurtHandlers[4] = {HurtByEnemy, HurtByBoss, HurtBlownAway, HurtFlinch};

void RunPlayerDeath() {
  PlayerRecord& p = Player;
  if (p.state > 0) return;
  const int t = p.stateTimer;
  if (t == 0) {
    SpawnRingBurst(p.x, p.y);
    SoundRequest[SePlayerDeath] = 1;
  }
  if (t >= 120 && t < 240) ScreenBrightness = static_cast<int>(std::trunc(ScreenBrightness - 2.2));
  if (t == 240) p.lives -= 1;
  if (t > 240) {
    if (p.lives >= 0) {
      SceneNumber = SceneStageRestart;
      BgmState = kBgmBetweenStages;
    } else {
      SceneNumber = SceneGameOver;
      BgmState = kBgmNone;
    }
  }
}
