// What a crowded fight costs per frame, headless: the whole effect pool in
// use, 100 bullet groups firing with their bullets on screen, 60 enemies on
// a floor; the update steps alone, and the update with the drawing. A last
// case has every group of the pool started and emptied, as after a long
// game, to show that idle groups cost next to nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "effects/effect.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "state/placements.h"
#include "state/stage.h"
#include "world/collision.h"
#include "world/stage_files.h"

namespace {

constexpr int kEnemies = 60;
constexpr int kFiringGroups = 100;

// The sizes of the effect pictures of the generated content, by index.
constexpr int kEffectSizes[kEffectImages][2] = {
    {128, 128}, {64, 64},   {600, 120}, {32, 32}, {200, 600}, {64, 64}, {600, 80}, {128, 128},
    {24, 24},   {128, 128}, {256, 256}, {24, 24}, {0, 0},     {0, 0},   {0, 0},    {214, 110},
};

int Picture(const std::filesystem::path& folder, const std::string& name, int width, int height,
            uint32_t argb) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
  const std::string path = (folder / name).string();
  platform::SavePixelsAsPng(path.c_str(), width, height, pixels.data());
  return platform::LoadImage(path.c_str());
}

class CombatScene {
 public:
  CombatScene() : folder_(std::filesystem::temp_directory_path() / "pelune-combat-bench") {
    std::filesystem::create_directories(folder_);
    platform::SelectBackend(platform::Backend::Headless);
    ok_ = platform::InitPlatform() == 0;
    if (!ok_) return;
    for (int i = 0; i < kEffectImages; ++i) {
      if (kEffectSizes[i][0] == 0) continue;
      EffectImages[i] = Picture(folder_, "eff" + std::to_string(i) + ".png", kEffectSizes[i][0],
                                kEffectSizes[i][1], 0x80402010u + static_cast<uint32_t>(i));
    }
    for (int set = 0; set < kEnemyImageSets; ++set) {
      const int cell = Picture(folder_, "enemy" + std::to_string(set) + ".png", 96, 96,
                               0xFF306090u + static_cast<uint32_t>(set));
      for (int& c : EnemyImages[set]) c = cell;
    }
    EnemyBulletImages[0] = Picture(folder_, "bullet.png", 24, 24, 0xFFFFFF00u);
  }
  ~CombatScene() {
    platform::EndPlatform();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  bool ok() const { return ok_; }

  // A floor across the screen, the player in the middle, the enemies in a
  // row on the floor and the groups' bullets scattered over the screen.
  void Build(int bulletsPerGroup) {
    SegmentCount = 0;
    StageSegments[SegmentCount++] = Floor();
    MapWidth = 20480;
    MapHeight = 1440;
    CameraX = 1000;
    CameraY = 600;
    ResetPlayer();
    Player.x = 1320;
    Player.y = 1000;
    PlayerAttack = PlayerAttackRecord{};
    ClearEnemyTable();
    ClearEnemyPlacements();
    for (int i = 0; i < kEnemies; ++i) {
      EnemyPlacement& row = EnemyPlacements[i];
      row.slot = i;
      row.type = i % 5;
      row.imageSet = i % 5;
      row.x = 1010 + i * 10;
      row.y = 1070;
      row.width = row.height = 60;
      row.hitPoints = 1000000;
      row.startFrame = i * 7;
    }
    SpawnSectionEnemies();
    ClearBulletGroupPool();
    for (int g = 0; g < kFiringGroups; ++g) {
      EnemyTable[g % kEnemies].bulletPattern = 3 + g % 4;
      StartBulletGroup(g % kEnemies);
      for (int b = 0; b < bulletsPerGroup; ++b) {
        Bullet& bullet = FireBullet(BulletGroupPool[g], b);
        bullet.x = CameraX + (g * 37 + b * 11) % 640;
        bullet.y = CameraY + (g * 13 + b * 29) % 480;
        bullet.width = bullet.height = 8;
        bullet.angle = b * 0.1;
        bullet.speed = 0.01;
        bullet.minLife = 300;
      }
    }
    FillEffects();
  }

  // Tops the pool up to all 1024 slots: the fire of a Hiken and a Geyser,
  // and for the rest burst fragments, embers, sparks and sparkles.
  static void FillEffects() {
    constexpr int kFires[4][2] = {{kEffectHikenBeam, 2},
                                  {kEffectHikenCore, 2},
                                  {kEffectGeyserColumn, 4},
                                  {kEffectGeyserCore, 4}};
    constexpr int kSmall[4][2] = {
        {kEffectBurstFragment, 1}, {kEffectEmber, 3}, {kEffectHitSpark, 0}, {kEffectSparkle, 3}};
    for (int i = 0; i < kEffectSlots; ++i) {
      Effect& e = EffectPool[i];
      if (e.active == 1) continue;
      const int(&what)[2] = i < 4 ? kFires[i] : kSmall[i % 4];
      e = Effect{};
      e.active = 1;
      e.kind = what[0];
      e.image = EffectImages[what[1]];
      e.alpha = 200;
      e.scale = 1;
      e.x = CameraX + (i * 53) % 640;
      e.y = CameraY + (i * 31) % 480;
    }
  }

  static void Update() {
    HitEnemies();
    UpdateEnemies();
    TickEnemies();
    MoveEnemyBoxes();
    FinishDefeatedEnemies();
    UpdateBulletGroups();
    UpdateEffects();
    FillEffects();
  }

  static void Draw() {
    platform::ClearScreen();
    DrawEnemies();
    DrawEnemyBullets();
    for (int kind : kSideStageEffectLayers) DrawEffects(kind);
    platform::PresentFrame();
  }

 private:
  static StageSegment Floor() {
    StageSegment s;
    s.x1 = 0;
    s.y1 = 1100;
    s.x2 = 20000;
    s.y2 = 1100;
    s.angle = 0;
    return s;
  }

  std::filesystem::path folder_;
  bool ok_ = false;
};

void BM_CrowdedFightUpdate(benchmark::State& state) {
  CombatScene scene;
  if (!scene.ok()) {
    state.SkipWithError("no headless platform");
    return;
  }
  scene.Build(static_cast<int>(state.range(0)));
  for (auto _ : state) CombatScene::Update();
}
BENCHMARK(BM_CrowdedFightUpdate)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_CrowdedFightUpdateAndDraw(benchmark::State& state) {
  CombatScene scene;
  if (!scene.ok()) {
    state.SkipWithError("no headless platform");
    return;
  }
  scene.Build(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CombatScene::Update();
    CombatScene::Draw();
  }
}
// Bullets per firing group already on screen.
BENCHMARK(BM_CrowdedFightUpdateAndDraw)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

// Every group started once and its bullets gone: the pool's headers are
// all that is walked.
void BM_ExhaustedPoolOfEmptyGroups(benchmark::State& state) {
  CombatScene scene;
  if (!scene.ok()) {
    state.SkipWithError("no headless platform");
    return;
  }
  scene.Build(0);
  for (int g = 0; g < kBulletGroups; ++g) StartBulletGroup(0);
  ClearEnemyTable();
  for (auto _ : state) {
    UpdateBulletGroups();
    DrawEnemyBullets();
  }
}
BENCHMARK(BM_ExhaustedPoolOfEmptyGroups)->Unit(benchmark::kMicrosecond);

}  // namespace
