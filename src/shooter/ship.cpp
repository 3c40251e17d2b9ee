// The ship: the player record flown on a fixed 640 x 480 screen, hurt by
// everything hostile, and its death with the restart at a checkpoint.
#include "shooter/ship.h"

#include <cmath>

#include "effects/effect.h"
#include "platform/platform.h"
#include "player/player_draw.h"
#include "shooter/stage_images.h"
#include "state/boss.h"
#include "state/bullets.h"
#include "state/buttons.h"
#include "state/enemies.h"
#include "state/player.h"
#include "state/scene.h"
#include "state/shots.h"
#include "state/sound.h"
#include "state/stage.h"

int ShipFlyCells[kShipCells] = {};
int ShipDownCells[kShipCells] = {};
int ShipUpCells[kShipCells] = {};

namespace {

constexpr double kFlySpeed = 3;
constexpr double kGlideStep = 0.5;
constexpr int kShipLife = 10;
// Two seconds without damage after a hit.
constexpr int kRecoveryFrames = 120;
constexpr int kContactDamage = 1;

// The death: the burst at once, the fade from two seconds on, the life lost
// at four, the scene change after that.
constexpr int kFadeFrom = 120;
constexpr int kFadeTo = 239;
constexpr double kFadeStep = 2.2;
constexpr int kLifeLostAt = 240;

bool Touches(double left, double top, double right, double bottom) {
  const PlayerRecord& p = Player;
  return p.left < right && p.top < bottom && p.right > left && p.bottom > top;
}

bool Touches(const Box& b) { return Touches(b.x1, b.y1, b.x2, b.y2); }

void TakeHit(int damage) {
  PlayerRecord& p = Player;
  p.pose = kPoseHurt;
  p.state = kPlayerRecovering;
  SoundRequest[SePlayerDamage] = 1;
  p.stateTimer = 0;
  p.life -= damage;
  SpawnPlayerHitSpark();
}

// A released direction slows by half a pixel a frame until it stops.
double Glide(double speed, bool towardsHeld) {
  if (speed > 0 && !towardsHeld) return speed - kGlideStep <= 0 ? 0 : speed - kGlideStep;
  return speed;
}

double GlideBack(double speed, bool towardsHeld) {
  if (speed < 0 && !towardsHeld) return speed + kGlideStep >= 0 ? 0 : speed + kGlideStep;
  return speed;
}

int CellOf(const int (&cells)[kShipCells], int timer) {
  const int c = (timer % 20) / 5;
  return c >= 0 && c < kShipCells ? cells[c] : 0;
}

// Everything but the lives, which carry over from the side stages.
void ResetShipRecord() {
  PlayerRecord& p = Player;
  const int lives = p.lives;
  p = PlayerRecord{};
  p.lives = lives;
  p.state = kPlayerNormal;
  p.pose = kShipFlyLevel;
  p.x = 100;
  p.y = 240;
  p.facingRight = 0;
  p.life = p.maxLife = kShipLife;
  p.stateTimer = 0;
  p.width = 70;
  p.height = 40;
  p.left = p.x - p.width / 2;
  p.top = p.y - p.height / 2;
  p.right = p.left + p.width;
  p.bottom = p.top + p.height;
}

}  // namespace

void LoadShipImages() {
  using namespace shooter_images;
  ReloadCells(ShipFlyCells, "dat/img/stg/char/pelu_fly.png", 96);
  ReloadCells(ShipDownCells, "dat/img/stg/char/pelu_fly_sita.png", 96);
  ReloadCells(ShipUpCells, "dat/img/stg/char/pelu_fly_ue.png", 96);
  Reload(ShotImages[kSmallShot], "dat/img/stg/char/ch_bullet0.png");
  Reload(ShotImages[kBigShot], "dat/img/stg/char/ch_bullet1.png");
}

void ResetShip() {
  ResetShipRecord();
  // The stage is drawn in screen pixels; the side stages' camera must not
  // shift what reads it.
  CameraX = CameraY = 0;
}

void RestartShip() { ResetShipRecord(); }

void UpdateShip() {
  PlayerRecord& p = Player;
  if (p.state > 0) {
    ReadShipInput();
    CheckShipDamage();
  }
  // Also while dead, so that the death sequence has its clock.
  MoveShip();
  if ((p.state == kPlayerNormal || p.state == kPlayerHurt || p.state == kPlayerRecovering) &&
      p.life < 0) {
    p.state = kPlayerDead;
  }
  RunShipDeath();
}

void ReadShipInput() {
  PlayerRecord& p = Player;
  const double vx0 = p.vx, vy0 = p.vy;
  const bool right = ButtonHeld(ButtonRight), left = ButtonHeld(ButtonLeft);
  const bool down = ButtonHeld(ButtonDown), up = ButtonHeld(ButtonUp);
  p.pose = kShipFlyLevel;
  // Later buttons overwrite earlier ones; a vertical button brings back the
  // horizontal speed the frame began with.
  if (right) {
    p.vx = kFlySpeed;
    p.vy = vy0;
  }
  if (left) {
    p.vx = -kFlySpeed;
    p.vy = vy0;
  }
  if (down) {
    p.vx = vx0;
    p.vy = kFlySpeed;
    p.pose = kShipFlyDown;
  }
  if (up) {
    p.vx = vx0;
    p.vy = -kFlySpeed;
    p.pose = kShipFlyUp;
  }
  p.vx = GlideBack(Glide(p.vx, right), left);
  p.vy = GlideBack(Glide(p.vy, down), up);
}

void BoundShip() {
  PlayerRecord& p = Player;
  if ((p.x >= platform::kScreenWidth - p.width / 2 && p.vx > 0) ||
      (p.x < p.width / 2 && p.vx < 0)) {
    p.vx = 0;
  }
  if ((p.y >= platform::kScreenHeight - p.height / 2 && p.vy > 0) ||
      (p.y < p.height / 2 && p.vy < 0)) {
    p.vy = 0;
  }
}

void MoveShip() {
  PlayerRecord& p = Player;
  BoundShip();
  p.stateTimer += 1;
  p.x += p.vx;
  p.y += p.vy;
  p.left += p.vx;
  p.right += p.vx;
  p.top += p.vy;
  p.bottom += p.vy;
}

void CheckShipDamage() {
  PlayerRecord& p = Player;
  // Whatever touches a ship that can be hurt counts, so hits of one frame
  // add up.
  if (p.state == kPlayerNormal) {
    for (const Enemy& e : EnemyTable) {
      if (e.state == kEnemyActive && Touches(e.box)) TakeHit(kContactDamage);
    }
    // Bullets of groups whose owner is gone still hurt here.
    for (BulletGroup& g : BulletGroupPool) {
      if (g.state < kGroupFiring) continue;
      const int reach = GroupReach(g);
      for (int i = 0; i < reach; ++i) {
        Bullet& b = g.bullets[i];
        if (b.alive == 1 && Touches(b.box)) {
          TakeHit(b.damage);
          b.alive = 0;
        }
      }
    }
    if (Boss.state == kBossFighting && Touches(Boss.left, Boss.top, Boss.right, Boss.bottom)) {
      TakeHit(kContactDamage);
    }
    for (Bullet& b : BossBulletGroup.bullets) {
      if (b.alive == 1 && Touches(b.box)) {
        TakeHit(b.damage);
        b.alive = 0;
      }
    }
    if (BossStrike.active == 1 && (Touches(BossStrike.boxA) || Touches(BossStrike.boxB))) {
      TakeHit(BossStrike.damage);
    }
  }
  if (p.state == kPlayerRecovering && p.stateTimer == kRecoveryFrames) p.state = kPlayerNormal;
}

void RunShipDeath() {
  PlayerRecord& p = Player;
  if (p.state != kPlayerDead) return;
  const int t = p.stateTimer;
  if (t == 1) {
    SpawnRingBurst(p.x, p.y);
    SoundRequest[SePlayerDeath] = 1;
  }
  if (t >= kFadeFrom && t <= kFadeTo) {
    ScreenBrightness = static_cast<int>(std::trunc(ScreenBrightness - kFadeStep));
  }
  if (t == kLifeLostAt) p.lives -= 1;
  if (t <= kLifeLostAt) return;
  if (p.lives < 0) {
    SceneNumber = SceneGameOver;
    BgmState = kBgmNone;
    return;
  }
  BgmState = kBgmBetweenStages;
  if (SceneNumber == SceneShooterPlay) {
    SceneNumber = SceneShooterRestart;
    SceneFrame = SceneFrame < kShipCheckpoint ? 0 : kShipCheckpoint;
  } else if (SceneNumber == SceneShooterBossFight) {
    SceneNumber = SceneShooterRestart;
    SceneFrame = kShooterBossEntry;
  }
}

void DrawShip() {
  DrawStatus();
  const PlayerRecord& p = Player;
  if (p.state == kPlayerDead) return;
  // The ship blinks while it cannot be hurt.
  if ((p.state == kPlayerHurt || p.state == kPlayerRecovering) && p.stateTimer % 2 == 0) return;
  int image;
  switch (p.pose) {
    case kShipFlyLevel:
      image = CellOf(ShipFlyCells, p.stateTimer);
      break;
    case kShipFlyUp:
      image = CellOf(ShipUpCells, p.stateTimer);
      break;
    case kShipFlyDown:
      image = CellOf(ShipDownCells, p.stateTimer);
      break;
    default:
      image = ShipFlyCells[0];
      break;
  }
  platform::DrawImageRotated(p.x, p.y, 1.0, 0, image, 1, p.facingRight == 1);
}
