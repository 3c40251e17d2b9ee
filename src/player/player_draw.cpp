/*
 * Draws the player's sprite, the status display and the combo counter from state that the rest of
 * the player code keeps. LoadPlayerImages fills one shared set of image handles, and it has to run
 * before the drawing functions have anything to show. DrawPlayer is the entry for a frame: it
 * draws the status and the combo, then picks a cell from the pose, the state timer and the
 * attack's frame. Nothing here changes the player, so drawing twice in a frame does not advance an
 * animation.
 */
#include "player/player_draw.h"

#include <cstdio>

#include "platform/platform.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "state/scene.h"
#include "state/stage.h"

namespace {

struct PlayerImages {
  int stand[2], walk[6], dash[4];
  int air;
  int jab[4], huck[4], hiken[4], geyser[4];
  int jumpAttack, hurt;
  int panelBack, panel, healthSlice, footer;
  int scoreLabel, lifeLabel, stageLabel;
  int digits[10], comboDigits[10];
};

// Static storage starts zeroed, so until LoadPlayerImages has run SpriteFor yields 0 and
// DrawPlayer leaves the sprite out.
PlayerImages Images;

// The array's own length is the bound, so a timer or counter out of range yields 0 instead of
// reading a neighbouring handle.
template <int N>
int Cell(const int (&cells)[N], int index) {
  return index >= 0 && index < N ? cells[index] : 0;
}

// A digit the pictures cannot show (a negative value, or ten and above)
// draws nothing.
int Digit(const int (&digits)[10], int value) { return Cell(digits, value); }

// Attack cells run from the last to the first as the attack goes on.
int FinisherCell(int f) {
  if (f < 10) return 3;
  // Four frames a cell: 10 to 13 still give 3, 14 to 17 give 2, and 22 to 25 give 0. The last cell
  // is thus already up when the fire starts at frame 30.
  if (f < 26) return 3 - (f - 10) / 4;
  return 0;
}

int SpriteFor(const PlayerRecord& p) {
  const int t = p.stateTimer;
  const int f = PlayerAttack.frame;
  switch (p.pose) {
    case kPoseStand:
      return Cell(Images.stand, (t % 40) / 20);
    case kPoseWalk:
      // Runs backwards, five frames a cell: timer 0 to 4 gives cell 5, 25 to 29 gives cell 0, then
      // it loops.
      return Cell(Images.walk, 5 - (t % 30) / 5);
    case kPoseDash:
      return Cell(Images.dash, (t % 20) / 5);
    case kPoseAir:
      return Images.air;
    case kPoseJab:
      return Cell(Images.jab, f < 12 ? 3 - f / 3 : 0);
    case kPoseHuck:
      // Unlike the Jab, which stays on cell 0, the Huck returns to cell 3 from frame 16 until it
      // ends.
      return Cell(Images.huck, f < 16 ? 3 - f / 4 : 3);
    case kPoseHiken:
      return Cell(Images.hiken, FinisherCell(f));
    case kPoseGeyser:
      return Cell(Images.geyser, FinisherCell(f));
    case kPoseJumpAttack:
      return Images.jumpAttack;
    case kPoseHurt:
      return Images.hurt;
    default:
      return 0;
  }
}

// These are the poses loaded as 128-pixel cells; DrawPlayer's shift of 16 is half of 128 less 96.
// A pose whose cell width changes must be changed here too.
bool WideAttackPose(int pose) {
  return pose == kPoseJab || pose == kPoseHuck || pose == kPoseHiken || pose == kPoseGeyser;
}

// The cells lie in a single row. `out` needs room for `count` handles, which is not checked here.
void LoadCells(const char* path, int count, int width, int height, int* out) {
  platform::LoadImageCells(path, count, count, 1, width, height, out);
}

// `format` must hold exactly one %d. Each handle is stored at the index of its digit, which is
// what lets Digit look it up by value.
void LoadDigits(const char* format, int (&out)[10]) {
  for (int i = 0; i < 10; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, format, i);
    out[i] = platform::LoadImage(path);
  }
}

}  // namespace

void LoadPlayerImages() {
  PlayerImages& im = Images;
  LoadCells("dat/img/char/pelu_teishi.png", 2, 96, 96, im.stand);
  LoadCells("dat/img/char/pelu_run.png", 6, 96, 96, im.walk);
  LoadCells("dat/img/char/pelu_dash.png", 4, 96, 96, im.dash);
  im.air = platform::LoadImage("dat/img/char/pelu_jump.png");
  LoadCells("dat/img/char/pelu_jab.png", 4, 128, 96, im.jab);
  LoadCells("dat/img/char/pelu_huck.png", 4, 128, 96, im.huck);
  LoadCells("dat/img/char/pelu_hiken.png", 4, 128, 96, im.hiken);
  LoadCells("dat/img/char/pelu_power.png", 4, 128, 96, im.geyser);
  im.jumpAttack = platform::LoadImage("dat/img/char/pelu_jumpkougeki.png");
  im.hurt = platform::LoadImage("dat/img/char/pelu_damage.png");
  im.panelBack = platform::LoadImage("dat/img/char/pelune_status/pelune_status_back.png");
  im.panel = platform::LoadImage("dat/img/char/pelune_status/pelune_status.png");
  im.healthSlice = platform::LoadImage("dat/img/char/pelune_status/pelune_tairyoku.png");
  im.footer = platform::LoadImage("dat/img/char/foot.png");
  im.scoreLabel = platform::LoadImage("dat/img/char/text/score.png");
  im.lifeLabel = platform::LoadImage("dat/img/char/text/life.png");
  im.stageLabel = platform::LoadImage("dat/img/char/text/stage.png");
  LoadDigits("dat/img/char/number/number_%d.png", im.digits);
  LoadDigits("dat/img/char/conbo_number/conbo_%d.png", im.comboDigits);
}

void DrawPlayer() {
  // Both come before the early returns below, so they stay visible while the sprite blinks or the
  // player is dead.
  DrawStatus();
  DrawCombo();
  const PlayerRecord& p = Player;
  if (p.state <= kPlayerDead) return;
  // A hurt or recovering player blinks: seen on odd frames only.
  if ((p.state == kPlayerHurt || p.state == kPlayerRecovering) && p.stateTimer % 2 == 0) return;
  const int image = SpriteFor(p);
  if (image <= 0) return;
  double x = p.x - CameraX;
  // The attack cells are 128 pixels wide, reaching forward.
  if (WideAttackPose(p.pose)) x += p.facingRight == 1 ? 16 : -16;
  // The pictures face left.
  platform::DrawImageRotated(x, p.y - CameraY, 1.0, 0.0, image, 1, p.facingRight == 1 ? 1 : 0);
}

void DrawStatus() {
  const PlayerImages& im = Images;
  const PlayerRecord& p = Player;
  platform::DrawImage(0, 5, im.panelBack, 1);
  platform::DrawImage(60, 40, im.panel, 1);

  // Guards the division. A life of zero or less, such as after a fall out of the stage, draws no
  // slices.
  if (p.maxLife > 0) {
    const double slice = 153.0 / p.maxLife;
    for (int i = 0; i < p.life; ++i) {
      const float left = static_cast<float>(63 + i * slice);
      const float right = static_cast<float>(63 + (i + 1) * slice);
      // More life than the bar holds runs on to the right; past the screen
      // there is nothing left to draw.
      if (left >= platform::kScreenWidth) break;
      // A slice's right edge is computed just as the next one's left, so both truncate to the same
      // pixel and leave no gap: with maxLife 10 the first spans 63 to 78, the second 78 to 93.
      const int x1 = static_cast<int>(left), x2 = static_cast<int>(right);
      platform::DrawImageQuad(x1, 42, x2, 42, x2, 58, x1, 58, im.healthSlice, 1);
    }
  }

  platform::DrawImage(140, 16, im.lifeLabel, 1);
  platform::DrawImage(190, 18, Digit(im.digits, p.lives), 1);

  platform::DrawImage(0, 450, im.footer, 1);
  platform::DrawImage(15, 455, im.scoreLabel, 1);
  platform::DrawImage(540, 455, im.stageLabel, 1);
  platform::DrawImage(605, 458, Digit(im.digits, StageIndex + 1), 1);

  // Eight digits with their leading zeros; the first takes whatever is left
  // above ten million.
  int divisor = 10000000;
  for (int i = 0; i < 8; ++i, divisor /= 10) {
    // A score of 12345 gives 0 0 0 1 2 3 4 5. At 100000000 the first value is 10, which has no
    // picture, while the other seven places still show.
    const int digit = i == 0 ? p.score / divisor : p.score / divisor % 10;
    platform::DrawImage(80 + 20 * i, 458, Digit(im.digits, digit), 1);
  }
}

void DrawCombo() {
  const int combo = Player.combo;
  if (combo < 2) return;
  // A combo of 7 gives 0, 0, 7. From 1000 on the first value is ten or more, so only the last two
  // places show.
  const int digits[3] = {combo / 100, combo % 100 / 10, combo % 10};
  for (int i = 0; i < 3; ++i) {
    platform::DrawImageRotated(45 + 50 * i, 115, 1.0, 0.0, Digit(Images.comboDigits, digits[i]), 1,
                               0);
  }
}
