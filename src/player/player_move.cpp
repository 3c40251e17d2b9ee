#include <cmath>

#include "math/trig.h"
#include "player/player.h"
#include "player/player_attack.h"
#include "state/buttons.h"
#include "state/sound.h"
#include "world/camera.h"
#include "world/collision.h"

namespace {

constexpr double kWalkSpeed = 3;
constexpr double kDashSpeed = 9;
constexpr double kFriction = 0.5;
// A second fresh press sooner than this starts a dash...
constexpr int kDoubleTapFrames = 20;
// ...which runs while the button is held, up to this long after it.
constexpr int kDashFrames = 40;
constexpr double kJumpSpeed = 10;
constexpr double kGravity = 0.5;
constexpr double kFallLimit = 12;
// The second jump is only allowed near the top of an arc.
constexpr double kSecondJumpWindow = 8;

void StartDash(double vx, uint8_t& flag) {
  Player.vx = vx;
  flag = 1;
  Player.pose = kPoseDash;
  SoundRequest[SePlayerDash] = 1;
}

}  // namespace

void ResetPlayer() {
  Player = PlayerRecord{};
  Player.state = kPlayerNormal;
  Player.x = 30;
  Player.y = 400;
  Player.width = 50;
  Player.height = 96;
  Player.lives = 3;
  Player.life = 120;
  Player.maxLife = 120;
  RefreshPlayerShape();
}

void UpdatePlayer() {
  PlayerRecord& p = Player;
  if (p.state > 0) {
    if (p.state == kPlayerHurt) {
      HurtHandlers[p.hurtKind >= 0 && p.hurtKind < 4 ? p.hurtKind : kHurtByEnemy]();
    } else {
      ReadMoveInput();
      // Ground attacks root the player.
      if (PlayerAttack.active != 0 && p.jumpCount == 0) {
        p.dashRight = p.dashLeft = 0;
        p.vx = 0;
      }
    }
    FollowCamera();
    CollidePlayer();
    CheckPlayerDamage();
    p.x += p.vx;
    p.y += p.vy;
    RefreshPlayerShape();
    if ((p.state == kPlayerNormal || p.state == kPlayerHurt || p.state == kPlayerRecovering) &&
        p.life < 0) {
      p.state = kPlayerDead;
    }
  }
  RunPlayerDeath();
  p.stateTimer += 1;
}

void ReadMoveInput() {
  PlayerRecord& p = Player;
  const int R = ButtonCount(ButtonRight);
  const int L = ButtonCount(ButtonLeft);

  if (p.dashRight) {
    if (R > 0 && p.rightTapTimer <= kDashFrames) {
      p.pose = kPoseDash;
      p.vx = kDashSpeed;
    } else {
      p.vx -= kFriction;
      if (p.vx <= 0) {
        p.vx = 0;
        p.prevRightHeld = 0;
        p.dashRight = 0;
        p.pose = kPoseStand;
      }
    }
    // Turning round during a dash keeps the facing; friction decides below.
    if (L > 0) {
      p.vx = -kDashSpeed;
      p.dashRight = 0;
      p.dashLeft = 1;
    }
  } else if (p.dashLeft) {
    if (L > 0 && p.leftTapTimer <= kDashFrames) {
      p.vx = -kDashSpeed;
      p.pose = kPoseDash;
    } else {
      p.vx += kFriction;
      if (p.vx >= 0) {
        p.vx = 0;
        p.prevLeftHeld = 0;
        p.dashLeft = 0;
        p.pose = kPoseStand;
      }
    }
    if (R > 0) {
      p.vx = 0;
      p.dashLeft = 0;
    }
  }

  if (!p.dashRight && !p.dashLeft) {
    if (R > 0) {
      p.vx = kWalkSpeed;
      p.facingRight = 1;
      p.pose = kPoseWalk;
      if (p.prevRightHeld == 0) {
        if (p.rightTapTimer < kDoubleTapFrames && p.jumpCount == 0)
          StartDash(kDashSpeed, p.dashRight);
        p.rightTapTimer = 0;
      }
    } else if (L > 0) {
      p.vx = -kWalkSpeed;
      p.facingRight = 0;
      p.pose = kPoseWalk;
      if (p.prevLeftHeld == 0) {
        if (p.leftTapTimer < kDoubleTapFrames && p.jumpCount == 0)
          StartDash(-kDashSpeed, p.dashLeft);
        p.leftTapTimer = 0;
      }
    }
  }

  // Motion against the facing stops at once when the facing button is up.
  const bool moving = p.vx * p.vx + p.vy * p.vy > 0;
  if (moving && p.facingRight == 1 && R == 0) {
    p.vx -= kFriction;
    if (p.vx <= 0) {
      p.vx = 0;
      p.pose = kPoseStand;
    }
  }
  if (moving && p.facingRight == 0 && L == 0) {
    p.vx += kFriction;
    if (p.vx >= 0) {
      p.vx = 0;
      p.pose = kPoseStand;
    }
  }

  p.rightTapTimer += 1;
  p.leftTapTimer += 1;
  p.prevRightHeld = R;
  p.prevLeftHeld = L;
}

void CollidePlayer() {
  PlayerRecord& p = Player;
  const StageSegment* floor = nullptr;
  const StageSegment* wall = nullptr;
  const StageSegment* ceiling = nullptr;
  bool onFloor = false;
  if (!QueryStageContacts(p.feet, &floor, &wall, &ceiling, p.head, p.body)) {
    p.pose = kPoseAir;
  } else {
    if (ceiling != nullptr) {
      p.vy = 0;
      p.y = LineHeightAt(*ceiling, p.x) + p.height / 2 - 10;
    }
    // A jump that starts on a slope is still touching it on the next frame.
    // Turning the rise along the slope there would kill the jump, and with the
    // release cut holding vy at 0 the heroine would hover while the slope rose
    // through her feet. So a jumper passes floors by while rising and lands on
    // them as soon as she stops rising.
    if (floor != nullptr && p.jumpCount > 0 && p.vy < 0) floor = nullptr;
    if (floor != nullptr) {
      if (p.vy > 0 || p.jumpCount > 0) {
        // Only a fall that did not start with a jump (walking off a ledge)
        // puts the feet back on the line.
        if (p.jumpCount == 0) p.y = LineHeightAt(*floor, p.x) - p.height / 2 + 3;
        p.vy = 0;
        p.jumpCount = 0;
      }
      onFloor = true;
      const double s = p.vx;
      p.vx = trig::Cos(floor->angle) * s;
      p.vy = trig::Sin(floor->angle) * s;
    }
    if (wall != nullptr) {
      const double c = CrossValue(*wall, p.x, p.y);
      if ((c < 0 && p.vx > 0) || (c >= 0 && p.vx < 0)) {
        p.vx = 0;
        p.pose = kPoseStand;
      }
    }
  }
  if (p.jumpCount > 0) p.pose = kPoseAir;

  if (onFloor && p.jumpCount == 0) {
    if (ButtonCount(ButtonJump) == 1) {
      p.jumpCount = 1;
      p.pose = kPoseAir;
      p.vy -= kJumpSpeed;
      SoundRequest[SePlayerJump] = 1;
    }
    return;
  }

  p.vy += kGravity;
  if (p.vy >= kFallLimit) {
    p.vy = kFallLimit;
  } else if (p.vy < 0 && ButtonCount(ButtonJump) == 0) {
    // Letting go of the button ends the rise at once.
    p.vy = 0;
  }
  if (std::fabs(p.vy) < kSecondJumpWindow && ButtonCount(ButtonJump) == 1 && p.jumpCount < 2) {
    p.jumpCount += 1;
    p.vy = -kJumpSpeed;
    p.pose = kPoseAir;
    SoundRequest[SePlayerJump] = 1;
  }
}

void RefreshPlayerBox() {
  PlayerRecord& p = Player;
  p.left = p.x - p.width / 2;
  p.top = p.y - p.height / 2;
  p.right = p.left + p.width;
  p.bottom = p.top + p.height;
}

void RefreshPlayerShape() {
  RefreshPlayerBox();
  PlayerRecord& p = Player;
  p.feet[0].x = p.x - 20;
  p.feet[0].y = p.y + 40;
  p.feet[0].radius = 15;
  p.feet[1].x = p.x + 20;
  p.feet[1].y = p.y + 40;
  p.feet[1].radius = 15;
  p.head.x = p.x;
  p.head.y = p.y - 20;
  p.head.radius = 10;
  p.body.x = p.x;
  p.body.y = p.y;
  p.body.radius = 30;
}
