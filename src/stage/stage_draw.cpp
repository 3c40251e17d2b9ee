// One frame of a side stage on screen, and its background and tile grid.
#include <algorithm>
#include <cmath>

#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player_draw.h"
#include "stage/stage_flow.h"
#include "state/scene.h"
#include "state/stage.h"
#include "world/stage_files.h"

namespace {

// The largest tile picture: a tile further off screen than this cannot
// reach it.
void TileExtent(int& width, int& height) {
  width = height = 0;
  for (int image : TileImages) {
    int w = 0, h = 0;
    if (image > 0 && platform::GetImageSize(image, &w, &h) == 0) {
      width = std::max(width, w);
      height = std::max(height, h);
    }
  }
}

}  // namespace

void DrawStageScene() {
  const int b = std::clamp(ScreenBrightness, 0, 255);
  platform::SetDrawBrightness(b, b, b);
  DrawStageBackground();
  DrawPlayer();
  DrawEnemies();
  DrawEnemyBullets();
  DrawBoss();
  DrawBossBullets();
  for (int kind : kSideStageEffectLayers) DrawEffects(kind);
}

void DrawStageBackground() {
  // The picture scrolls at 1/11 of the camera horizontally and 1/7
  // vertically (the map size divided by -1790 and by -200).
  const int dx = MapWidth / -1790;
  const int dy = MapHeight / -200;
  const double backX = dx != 0 ? std::trunc(CameraX / dx) : 0.0;
  const double backY = dy != 0 ? std::trunc(CameraY / dy) : 0.0;
  if (std::fabs(backX) < 1e9 && std::fabs(backY) < 1e9) {
    platform::DrawImage(static_cast<int>(backX), static_cast<int>(backY), StageBackground, 0);
  }

  int tileW, tileH;
  TileExtent(tileW, tileH);
  const int rows = std::clamp(MapHeight / kTileSize, 0, kTileRows);
  const int columns = std::clamp(MapWidth / kTileSize, 0, kTileColumns);
  for (int r = 0; r < rows; ++r) {
    const double y = std::trunc(kTileSize * r - CameraY);
    if (y + tileH <= 0 || y >= platform::kScreenHeight) continue;
    for (int c = 0; c < columns; ++c) {
      const double x = std::trunc(kTileSize * c - CameraX);
      if (x + tileW <= 0 || x >= platform::kScreenWidth) continue;
      const int t = TileGrid[r][c];
      if (t < 0 || t >= kTileImages) continue;
      platform::DrawImage(static_cast<int>(x), static_cast<int>(y), TileImages[t], 1);
    }
  }
}
