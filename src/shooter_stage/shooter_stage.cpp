// The shooting stage's schedule, its backdrop and the order in which a frame
// of it is drawn.
#include "shooter_stage/shooter_stage.h"

#include <algorithm>
#include <cstdint>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "shooter/ship.h"
#include "shooter/shooter_enemies.h"
#include "shooter/stage_images.h"
#include "state/placements.h"
#include "state/scene.h"
#include "world/cell_reader.h"

int ShooterBackImage = 0;
int CloudImage = 0;
int MoonImage = 0;

namespace {

// The back and cloud layers are 700-pixel tiles laid twice side by side.
constexpr int kTileWidth = 700;
// The back layer moves a pixel every third frame.
constexpr int kBackPeriod = kTileWidth * 3;
constexpr int kCloudSpeed = 10;
// The moon crosses 1280 pixels over the stage and waits there for the boss.
constexpr double kMoonFramesPerPixel = 9.375;
constexpr double kMoonRest = -1280;

const CellStore kColumns[kShooterScheduleColumns] = {
    [](int r, const char* t) { EnemyPlacements[r].startFrame = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].type = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].imageSet = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].x = CellDecimal(t); },
    [](int r, const char* t) { EnemyPlacements[r].y = CellDecimal(t); },
    [](int r, const char* t) { EnemyPlacements[r].vx = CellDecimal(t); },
    [](int r, const char* t) { EnemyPlacements[r].vy = CellDecimal(t); },
    [](int r, const char* t) { EnemyPlacements[r].fireFrame = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].bulletPattern = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].bulletImage = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].hitPoints = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].spare[0] = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].spare[1] = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].width = CellInteger(t); },
    [](int r, const char* t) { EnemyPlacements[r].height = CellInteger(t); },
};

void SpawnFromRow(int slot, const EnemyPlacement& row) {
  Enemy& e = EnemyTable[slot];
  e = Enemy{};
  e.state = kEnemyActive;
  e.x = row.x;
  e.y = row.y;
  e.vx = row.vx;
  e.vy = row.vy;
  e.width = row.width;
  e.height = row.height;
  e.box.x1 = e.x - e.width / 2;
  e.box.y1 = e.y - e.height / 2;
  e.box.x2 = e.box.x1 + e.width;
  e.box.y2 = e.box.y1 + e.height;
  e.type = row.type;
  e.imageSet = row.imageSet;
  e.hp = row.hitPoints;
  e.startHp = row.hitPoints;
  e.bulletPattern = row.bulletPattern;
  e.bulletImage = row.bulletImage;
  e.fireFrame = row.fireFrame;
}

}  // namespace

void ReadShooterSchedule() {
  // Rows past the file's own keep what the side stages left in them.
  ReadCellTable(kShooterSchedulePath, kColumns, kShooterScheduleColumns, kPlacementRows);
}

void LoadShooterBackgrounds() {
  using namespace shooter_images;
  Reload(ShooterBackImage, "dat/img/stg/back/shoot_back.png");
  Reload(CloudImage, "dat/img/stg/back/kumo2.png");
  Reload(MoonImage, "dat/img/stg/back/tsuki.png");
}

void SpawnScheduledEnemies() {
  // Once the boss is up the schedule is over.
  if (Boss.state > 0) return;
  for (const EnemyPlacement& row : EnemyPlacements) {
    if (row.startFrame != SceneFrame) continue;
    const int slot = FindFreeEnemySlot();
    if (slot < 0) continue;
    SpawnFromRow(slot, row);
  }
}

void DrawShooterBackground() {
  // Wide enough that ten times any stage clock stays in range.
  const int64_t f = SceneFrame;
  const float back = static_cast<float>(-f % kBackPeriod / 3);
  platform::DrawImageF(back + kTileWidth, 0, ShooterBackImage, 1);
  platform::DrawImageF(back, 0, ShooterBackImage, 1);

  const double moon = f < kShooterBossEntry ? -f / kMoonFramesPerPixel : kMoonRest;
  platform::DrawImageF(static_cast<float>(moon), 0, MoonImage, 1);

  const float cloud = static_cast<float>(-kCloudSpeed * f % kTileWidth);
  platform::DrawImageF(cloud + kTileWidth, 0, CloudImage, 1);
  platform::DrawImageF(cloud, 0, CloudImage, 1);
}

void DrawShooterScene() {
  const int b = std::clamp(ScreenBrightness, 0, 255);
  platform::SetDrawBrightness(b, b, b);
  DrawShooterBackground();
  DrawShip();
  DrawShipShots();
  DrawShooterEnemies();
  DrawEnemyBullets();
  DrawShooterBoss();
  DrawBossBullets();
  for (int kind : kShooterEffectLayers) DrawEffects(kind);
}
