// The attack combo: Jab, Huck, Hiken, Geyser on the ground, the JumpAttack
// in the air.
#include "player/player_attack.h"

#include "effects/effect.h"
#include "player/player.h"
#include "state/buttons.h"
#include "state/sound.h"

namespace {

// Where an attack's box lies, shown for facing right (x offsets from the
// player) and mirrored about the player for facing left.
struct AttackShape {
  int kind;
  double nearX, farX;
  double top, bottom;
  int duration;
  int comboStepAfter;  // -1: the chain position is kept
  bool sound;          // SePlayerAttack at the start
};

constexpr AttackShape kJab = {kAttackJab, 0, 60, -50, 40, 20, 1, true};
constexpr AttackShape kHuck = {kAttackHuck, 0, 65, -50, 40, 35, 2, true};
constexpr AttackShape kHiken = {kAttackHiken, 0, 600, -20, 20, 90, 3, false};
constexpr AttackShape kGeyser = {kAttackGeyser, 10, 200, -1000, 40, 120, -1, false};
constexpr AttackShape kJumpAttack = {kAttackJump, 20, 60, -50, 40, 35, -1, false};

// The Hiken and Geyser catch fire this many frames in.
constexpr int kFireFrame = 30;

// A new start simply overwrites whatever attack was running.
void Start(const AttackShape& s) {
  PlayerAttackRecord& a = PlayerAttack;
  const PlayerRecord& p = Player;
  a.active = 1;
  a.frame = 0;
  a.kind = s.kind;
  a.duration = s.duration;
  if (p.facingRight == 1) {
    a.left = p.x + s.nearX;
    a.right = p.x + s.farX;
  } else {
    a.left = p.x - s.farX;
    a.right = p.x - s.nearX;
  }
  a.top = p.y + s.top;
  a.bottom = p.y + s.bottom;
  if (s.comboStepAfter >= 0) Player.comboStep = s.comboStepAfter;
  if (s.sound) SoundRequest[SePlayerAttack] = 1;
}

void JabFrame() { Player.pose = kPoseJab; }
void HuckFrame() { Player.pose = kPoseHuck; }

void HikenFrame() {
  Player.pose = kPoseHiken;
  if (PlayerAttack.frame == kFireFrame) {
    SpawnHikenEffect();
    SoundRequest[SePlayerHiken] = 1;
  }
}

void GeyserFrame() {
  Player.pose = kPoseGeyser;
  if (PlayerAttack.frame == kFireFrame) {
    SpawnGeyserEffect();
    SoundRequest[SePlayerGeyser] = 1;
  }
}

// The only box that follows the player.
void JumpAttackFrame() {
  PlayerAttackRecord& a = PlayerAttack;
  Player.pose = kPoseJumpAttack;
  a.left += Player.vx;
  a.right += Player.vx;
  a.top += Player.vy;
  a.bottom += Player.vy;
}

using AttackFrame = void (*)();
constexpr AttackFrame kAttackFrames[kAttackKinds] = {JabFrame, HuckFrame, HikenFrame, GeyserFrame,
                                                     JumpAttackFrame};

}  // namespace

void StartJab() {
  Start(kJab);
  PlayerAttack.power = 1;
}
void StartHuck() { Start(kHuck); }
void StartHiken() { Start(kHiken); }
void StartGeyser() { Start(kGeyser); }
void StartJumpAttack() { Start(kJumpAttack); }

const AttackStart ComboStarts[4] = {StartJab, StartHuck, StartHiken, StartGeyser};

void ReadAttackInput() {
  if (!ButtonPressed(ButtonAttack)) return;
  PlayerRecord& p = Player;
  if (p.jumpCount != 0) {
    StartJumpAttack();
    return;
  }
  const int s = p.comboStep;
  if (s == 0) {
    StartJab();
    return;
  }
  // Each later step has a window at the end of the one before: the Huck
  // the whole Jab, the Hiken the last 19 frames of the Huck, the Geyser the
  // last 14 of the Hiken (and of a Geyser). A press outside it is lost and
  // breaks the chain.
  const PlayerAttackRecord& a = PlayerAttack;
  if (s >= 1 && s <= 3 && a.duration - a.frame < 5 * (6 - s)) {
    ComboStarts[s]();
  } else {
    p.comboStep = 0;
  }
}

void UpdatePlayerAttack() {
  PlayerRecord& p = Player;
  if (p.state <= kPlayerDead) return;
  ReadAttackInput();
  PlayerAttackRecord& a = PlayerAttack;
  if (a.active > 0 && a.kind >= 0 && a.kind < kAttackKinds) kAttackFrames[a.kind]();
  if (a.active == 1) {
    a.frame += 1;
    SpawnAttackSparks(a.kind);
    if (a.frame == a.duration) {
      a.active = 0;
      p.combo = 0;
      p.comboStep = 0;
      p.pose = kPoseStand;
    }
  }
}
