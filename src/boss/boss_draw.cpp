// The boss on screen: its pictures per stage, the cell of each pose, the
// blink of a hit boss and the status bar with its hit-point gauge.
#include "boss/boss.h"
#include "boss/boss_attacks.h"
#include "platform/platform.h"
#include "state/bullets.h"
#include "state/scene.h"
#include "state/stage.h"

int BossIdleCells[kBossIdleCells] = {};
int BossRunCells[kBossRunCells] = {};
int BossDashCells[kBossDashCells] = {};
int BossJumpImage = 0;
int BossFloatCells[kBossFloatCells] = {};
int BossThrowCells[kBossThrowCells] = {};
int BossSwingCells[kBossSwingCells] = {};
int BossCastImage = 0;
int BossBeamImage = 0;
int BossStatusImage = 0;
int BossGaugeImage = 0;

namespace {

constexpr int kCellSize = 96;
// Pomi's mallet needs a wider cell.
constexpr int kWideCell = 128;

// The status frame, and the gauge inside it: 153 x 16 for the full
// hit points.
constexpr int kStatusX = 422, kStatusY = 40;
constexpr double kGaugeX = 425, kGaugeWidth = 153;
constexpr int kGaugeTop = 42, kGaugeBottom = 58;

// Where the pictures of one pose go: a row of `count` cells (1: one whole
// picture).
struct PoseSlots {
  int* cells;
  int count;
};

const PoseSlots kPoseSlots[kBossPoses] = {
    {BossIdleCells, kBossIdleCells},
    {BossRunCells, kBossRunCells},
    {BossDashCells, kBossDashCells},
    {&BossJumpImage, 1},
    {BossFloatCells, kBossFloatCells},
    {BossThrowCells, kBossThrowCells},
    {BossSwingCells, kBossSwingCells},
    {&BossCastImage, 1},
    {&BossBeamImage, 1},
};

// One stage's boss: a picture per pose (null: the boss never takes it and
// the slot keeps what it holds), its swing's cell width and its shot.
struct BossPictures {
  const char* poses[kBossPoses];
  int swingCellWidth;
  const char* shot;
  bool orbs;
};

const BossPictures kStagePictures[kSideStages] = {
    {{"dat/img/stage1/pomi_action/pomi_teishi.png", "dat/img/stage1/pomi_action/pomi_run.png",
      nullptr, "dat/img/stage1/pomi_action/pomi_jump.png", nullptr,
      "dat/img/stage1/pomi_action/pomi_ninjin_nage.png",
      "dat/img/stage1/pomi_action/pomi_kiduti.png", nullptr, nullptr},
     kWideCell,
     "dat/img/stage1/pomi_action/ninjin.png",
     false},
    {{"dat/img/stage2/sarune_action/sarune_teishi.png",
      "dat/img/stage2/sarune_action/sarune_run.png", "dat/img/stage2/sarune_action/sarune_dash.png",
      nullptr, "dat/img/stage2/sarune_action/sarune_mimitobi.png", nullptr, nullptr,
      "dat/img/stage2/sarune_action/sarune_ninjindan.png",
      "dat/img/stage2/sarune_action/sarune_optick.png"},
     kCellSize,
     "dat/img/stage1/pomi_action/ninjin.png",
     false},
    {{"dat/img/stage3/olvade_action/olvade_teishi.png",
      "dat/img/stage3/olvade_action/olvade_run.png", nullptr, nullptr, nullptr,
      "dat/img/stage3/olvade_action/olvade_optick.png",
      "dat/img/stage3/olvade_action/olvade_chuusha.png", nullptr, nullptr},
     kCellSize,
     "dat/img/stage3/olvade_action/chuusha.png",
     false},
    {{"dat/img/stage4/yumeli_action/yumeli_teishi.png", nullptr, nullptr, nullptr,
      "dat/img/stage4/yumeli_action/yumeli_idou.png",
      "dat/img/stage4/yumeli_action/yumeli_5color.png", nullptr,
      "dat/img/stage4/yumeli_action/yumeli_ryoute.png", nullptr},
     kCellSize,
     "dat/img/stage4/yumeli_action/ookii_tama.png",
     true},
};

void Release(int& handle) {
  if (handle > 0) platform::DeleteImage(handle);
  handle = 0;
}

void LoadPose(int pose, const char* path, int cellWidth) {
  const PoseSlots& slots = kPoseSlots[pose];
  for (int i = 0; i < slots.count; ++i) Release(slots.cells[i]);
  if (slots.count == 1) {
    slots.cells[0] = platform::LoadImage(path);
  } else {
    platform::LoadImageCells(path, slots.count, slots.count, 1, cellWidth, kCellSize, slots.cells);
  }
}

// The cell of each pose from the boss's clock, the volley's clock or the
// strike's; the run, dash, float and throw cells play backwards.
int IdleCell() { return (Boss.frame % 40) / 20; }
int RunCell() { return 5 - (Boss.frame % 60) / 10; }
int DashCell() { return 3 - (Boss.frame % 20) / 5; }
int OnlyCell() { return 0; }
int FloatCell() { return 3 - (Boss.frame % 40) / 10; }
int ThrowCell() { return 3 - (BossBulletGroup.frame % 12) / 3; }
int SwingCell() { return BossStrike.timer < 16 ? BossStrike.timer / 4 : 3; }

struct PoseDrawing {
  int (*cell)();
  bool turns;  // drawn at the boss's angle (the spin of a launched boss)
};

constexpr PoseDrawing kPoseDrawings[kBossPoses] = {
    {IdleCell, true},   {RunCell, true},    {DashCell, true},  {OnlyCell, true},  {FloatCell, true},
    {ThrowCell, false}, {SwingCell, false}, {OnlyCell, false}, {OnlyCell, false},
};

}  // namespace

void LoadBossImages(int stageIndex) {
  if (stageIndex < 0 || stageIndex >= kSideStages) return;
  const BossPictures& set = kStagePictures[stageIndex];
  for (int pose = 0; pose < kBossPoses; ++pose) {
    if (set.poses[pose] == nullptr) continue;
    LoadPose(pose, set.poses[pose], pose == kBossSwing ? set.swingCellWidth : kCellSize);
  }
  Release(BossStatusImage);
  BossStatusImage = platform::LoadImage("dat/img/stage1/boss_status/boss_status.png");
  Release(BossGaugeImage);
  BossGaugeImage = platform::LoadImage("dat/img/stage1/boss_status/boss_tairyoku.png");
  LoadBossBulletImages(set.shot, set.orbs);
}

void DrawBoss() {
  const BossRecord& b = Boss;
  if (b.state == kBossNone) return;
  DrawBossStatus();
  DrawBossStatus();
  if (b.state != kBossFighting && b.state != kBossStunned && b.state != kBossRecovering) return;
  // A hit boss blinks.
  if (b.state != kBossFighting && b.frame % 2 == 0) return;
  // Poses the table does not know are drawn standing.
  const int pose = b.pose >= 0 && b.pose < kBossPoses ? b.pose : kBossIdle;
  const PoseSlots& slots = kPoseSlots[pose];
  const PoseDrawing& drawing = kPoseDrawings[pose];
  const int cell = drawing.cell();
  if (cell < 0 || cell >= slots.count) return;
  platform::DrawImageRotated(b.x - CameraX, b.y - CameraY, 1.0, drawing.turns ? b.angle : 0.0,
                             slots.cells[cell], 1, b.facingRight == 1 ? 1 : 0);
}

void DrawBossStatus() {
  const BossRecord& b = Boss;
  if (b.state == kBossNone) return;
  platform::DrawImage(kStatusX, kStatusY, BossStatusImage, 1);
  if (b.maxHp <= 0) return;
  const double slice = kGaugeWidth / b.maxHp;
  for (int i = 0; i < b.hp; ++i) {
    const int x1 = static_cast<int>(kGaugeX + i * slice);
    const int x2 = static_cast<int>(kGaugeX + (i + 1) * slice);
    // More hit points than the gauge holds run on to the right, to the
    // screen's edge.
    if (x1 >= platform::kScreenWidth) break;
    // A slice narrower than a pixel truncates to nothing.
    if (x2 == x1) continue;
    platform::DrawImageQuad(x1, kGaugeTop, x2, kGaugeTop, x2, kGaugeBottom, x1, kGaugeBottom,
                            BossGaugeImage, 1);
  }
}
