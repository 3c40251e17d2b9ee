#include "autoplay/autoplayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "autoplay/keys.h"
#include "autoplay/lookahead.h"
#include "autoplay/ship_pilot.h"
#include "boss/boss.h"
#include "enemy/bullet.h"
#include "enemy/enemy.h"
#include "platform/platform.h"
#include "player/player.h"
#include "screens/screens.h"
#include "shell/frame_loop.h"
#include "shell/game_snapshot.h"
#include "shell/input.h"
#include "shell/pacer.h"
#include "shell/replay.h"
#include "state/scene.h"
#include "state/stage.h"
#include "world/collision.h"

namespace autoplay {

namespace {

constexpr long long kFrameLimit = 200000;
constexpr int kShootingStage = 5;  // the stage number the options give it
constexpr int kWholeGame = 0;
constexpr int kStandHeight = 45;  // centre above the floor line when standing
constexpr double kPunchReach = 70;

bool IsTalk(int scene) {
  switch (scene) {
    case SceneOpeningTalk:
    case SceneStageTalk:
    case SceneBossTalk:
    case SceneBossDefeatTalk:
    case SceneEpilogue2Talk:
    case SceneShooterTalk:
    case SceneShooterDefeatTalk:
    case SceneEpilogue1Talk:
      return true;
    default:
      return false;
  }
}

// The first floor line at x at or below y, within `depth`.
std::optional<double> FloorBelow(double x, double y, double depth) {
  std::optional<double> best;
  for (int i = 0; i < SegmentCount; ++i) {
    const StageSegment& s = StageSegments[i];
    if (!IsFloorSegment(s) || x <= s.x1 || x >= s.x2) continue;
    const double h = LineHeightAt(s, x);
    if (h >= y && h <= y + depth && (!best || h < *best)) best = h;
  }
  return best;
}

// A wall of the stage (not a section's) between the player and `ahead`
// pixels on, standing across the body's height.
bool WallAhead(double x, double y, int dir, double ahead) {
  for (int i = 0; i < SegmentCount; ++i) {
    const StageSegment& s = StageSegments[i];
    if (!IsWallSegment(s)) continue;
    const double wx = (s.x1 + s.x2) / 2;
    if ((wx - x) * dir <= 0 || std::abs(wx - x) > ahead) continue;
    if (std::min(s.y1, s.y2) < y + 40 && std::max(s.y1, s.y2) > y - 40) return true;
  }
  return false;
}

// A jump as buttons: held from the take-off for `hold` frames; a second
// press at frame `second` (none when negative), held for `hold2`.
struct JumpPlan {
  int hold = 20;
  int second = -1;
  int hold2 = 0;
  bool Held(long long t) const {
    return t < hold || (second >= 0 && t >= second && t < second + hold2);
  }
};

const JumpPlan kPlans[] = {
    {20, 21, 20}, {20, 26, 20}, {20, 30, 20}, {20, 21, 10}, {20, -1, 0},  {14, -1, 0},
    {9, -1, 0},   {12, 13, 20}, {8, 9, 20},   {20, 35, 20}, {16, 17, 14},
};

// Where a jump from here, walking in `dir` all the way, comes down: the
// movement rules (jump speed 10, gravity 0.5, fall limit 12, release ends the
// rise, a second jump while |vy| < 8) over the stage's lines, the walls
// stopping the walk. Returns the landing height, or none for a fall out.
struct Landing {
  double x, floorY;
  double margin;  // from the nearer end of the floor it comes down on
};

std::optional<Landing> SimulateJump(double x, double y, int dir, const JumpPlan& plan) {
  double vy = -10;
  int jumps = 1;
  y += vy;
  for (int t = 1; t < 200; ++t) {
    vy += 0.5;
    if (vy >= 12) {
      vy = 12;
    } else if (vy < 0 && !plan.Held(t)) {
      vy = 0;
    }
    if (t == plan.second && std::abs(vy) < 8 && jumps < 2) {
      vy = -10;
      ++jumps;
    }
    bool blocked = false;
    for (int i = 0; i < SegmentCount + 2; ++i) {
      const StageSegment& w = StageSegments[i];
      if (!IsWallSegment(w)) continue;
      const double wx = (w.x1 + w.x2) / 2;
      const double ahead = (wx - x) * dir;
      if (ahead > 0 && ahead < 33 && std::min(w.y1, w.y2) < y + 55 &&
          std::max(w.y1, w.y2) > y - 30) {
        blocked = true;
      }
    }
    const double nextY = y + vy;
    if (!blocked) x += 3 * dir;
    if (vy > 0) {
      for (int i = 0; i < SegmentCount; ++i) {
        const StageSegment& f = StageSegments[i];
        if (!IsFloorSegment(f)) continue;
        // Either foot over the line will do; the room around the middle
        // says how sure it is.
        const double fx = x > f.x1 && x < f.x2             ? x
                          : x + 20 > f.x1 && x + 20 < f.x2 ? x + 20
                                                           : x - 20;
        if (fx <= f.x1 || fx >= f.x2) continue;
        const double h = LineHeightAt(f, fx);
        if (y + 40 <= h && nextY + 40 >= h - 2) {
          return Landing{x, h, std::min(x - f.x1, f.x2 - x)};
        }
      }
    }
    y = nextY;
    if (y > 1640) return std::nullopt;
  }
  return std::nullopt;
}

class Autoplayer {
 public:
  Autoplayer(int stage, bool throughBoss) : stage_(stage), throughBoss_(throughBoss) {}

  Keys Decide(long long frame) {
    frame_ = frame;
    Keys k;
    if (SceneNumber == SceneEnding) sawEnding_ = true;
    if (SceneNumber == SceneTitle && sawEnding_) {
      // The game is won: the end item of the menu.
      if (TitleCursor != 1) {
        k.down = frame % 12 == 0;
      } else {
        k.attack = frame % 12 == 6;
      }
    } else if (SceneNumber == SceneSplash || SceneNumber == SceneTitle) {
      k.attack = frame % 12 == 0;
    } else if (IsTalk(SceneNumber)) {
      k.fastForward = true;
    } else if (SceneNumber == SceneStagePlay || SceneNumber == SceneBossFight) {
      Fight(k);
    } else if (SceneNumber == SceneShooterPlay || SceneNumber == SceneShooterBossFight) {
      const ShipKeys ship = pilot_.Fly(frame);
      k.left = ship.left;
      k.right = ship.right;
      k.up = ship.up;
      k.down = ship.down;
      k.attack = ship.attack;
    } else {
      jumpStart_ = -1;
    }
    return k;
  }

  // Stage 5 is the shooting stage, done when, its boss beaten and the two
  // epilogues talked through, the ending picture comes.
  // A plan of the lookahead held the keys: whatever this player had begun
  // (a jump, a combo) is over.
  void Interrupt() {
    jumpStart_ = -1;
    planned_ = false;
    comboStart_ = -1;
  }

  bool Done() const {
    if (stage_ == kWholeGame) return false;  // the run ends by itself
    if (stage_ == kShootingStage) return SceneNumber == SceneEnding;
    if (StageIndex != stage_ - 1) return false;
    return SceneNumber == (throughBoss_ ? SceneBossDefeatLoad : SceneBossApproach);
  }

 private:
  void StartJump(bool twice) {
    jumpStart_ = frame_;
    planned_ = false;
    plan_ = twice ? JumpPlan{20, 21, 20} : JumpPlan{20, -1, 0};
  }

  // Over a pit or up to a ledge: of the jumps tried on paper, the one that
  // comes down on another floor with the most room around the landing (the
  // paper is only roughly the game), then the furthest on.
  bool PlanJump(double x, double y, double floorY, int dir) {
    std::optional<JumpPlan> best;
    double bestMargin = -1, bestX = 0;
    for (const JumpPlan& plan : kPlans) {
      const auto landing = SimulateJump(x, y, dir, plan);
      if (std::getenv("AUTOPLAY_PLANS")) {
        std::fprintf(stderr, "  plan %d/%d/%d from %.0f,%.0f dir %d: %s %.0f,%.0f\n", plan.hold,
                     plan.second, plan.hold2, x, y, dir, landing ? "lands" : "falls",
                     landing ? landing->x : 0.0, landing ? landing->floorY : 0.0);
      }
      if (!landing) continue;
      const bool elsewhere = std::abs(landing->floorY - floorY) > 4 || (landing->x - x) * dir > 170;
      if (!elsewhere) continue;
      const double margin = std::min(landing->margin, 60.0);
      if (!best || margin > bestMargin ||
          (margin == bestMargin && (landing->x - bestX) * dir > 0)) {
        best = plan;
        bestMargin = margin;
        bestX = landing->x;
      }
    }
    if (!best) return false;
    jumpStart_ = frame_;
    plan_ = *best;
    planned_ = true;
    planDir_ = dir;
    return true;
  }

  bool JumpHeld(bool onGround) {
    if (jumpStart_ < 0) return false;
    const long long t = frame_ - jumpStart_;
    // Down again: the next jump may be planned from here.
    if (t > 150 || (t > 3 && onGround)) {
      jumpStart_ = -1;
      return false;
    }
    return plan_.Held(t);
  }

  void Fight(Keys& k) {
    if (Player.state <= 0 || Player.state == 3) {
      jumpStart_ = -1;
      return;
    }
    const double px = Player.x, py = Player.y;
    const double feet = py + kStandHeight;
    // Standing, walking or on a slope (where the walk gives a vertical
    // speed too): the feet on a line.
    const bool onGround = Player.jumpCount == 0 && Player.vy >= -4 && Player.vy <= 4 &&
                          FloorBelow(px, feet - 12, 24).has_value();
    const bool overNothing = !FloorBelow(px, feet - 12, 600) &&
                             !FloorBelow(px - 20, feet - 12, 600) &&
                             !FloorBelow(px + 20, feet - 12, 600);

    // What to go for: the boss, the nearest enemy, or the way out.
    double tx = px, ty = py;
    bool foe = false;
    if (SceneNumber == SceneBossFight) {
      // Like an enemy, a boss below 0 is let be: a stunned boss is not
      // defeated until its stun has run out.
      tx = Boss.x;
      ty = Boss.y;
      foe = Boss.state >= 2 && Boss.hp >= 0;
      if (!foe) {
        jumpStart_ = -1;
        return;
      }
    } else if (StageState == 2 && !SectionCleared) {
      // An enemy below 0 hit points goes after 121 frames without a blow;
      // each further blow starts that count again, so it is left alone.
      foe = NearestEnemy(px, py, &tx, &ty);
      if (!foe) {
        jumpStart_ = -1;
        return;
      }
    } else {
      tx = StageState == 5 ? 20000 : SectionX + SectionWidth + 80;
      ty = py;
    }
    double dx = tx - px;
    const double dy = ty - py;
    // A floater that has sunk into the ground under the player stays out of
    // reach while she stands over it; walking off a way draws it out.
    if (foe && std::abs(dx) < 200 && dy > 110 && !overNothing) {
      if (unreachableSince_ < 0) unreachableSince_ = frame_;
      if (frame_ - unreachableSince_ > 150) unreachableSince_ = -1;
      dx = (px < SectionX + SectionWidth / 2 ? 1 : -1) * 400;
    } else {
      unreachableSince_ = -1;
    }
    int dir = dx > 0 ? 1 : -1;
    // Over a pit the only way is on, and a jump planned over one goes where
    // it was planned to, whatever comes up on the way.
    if (overNothing && !onGround) dir = lastDir_;
    if (jumpStart_ >= 0 && planned_) dir = planDir_;

    // A foe high above (knocked up, it may hover there) is for the geyser,
    // whose column rises from 10 to 200 px in front: stand off, not under.
    const bool high = foe && dy < -110;
    if (high && std::abs(dx) < 70) dir = dx > 0 ? -1 : 1;
    const bool close = foe && (high ? std::abs(dx) >= 70 && std::abs(dx) < 160
                                    : std::abs(dx) < kPunchReach && std::abs(dy) < 110);
    // One far up (a stalker further than 400 px stops dead) is drawn down by
    // a high jump between two geysers.
    if (high && close && onGround && comboStart_ < 0 && jumpStart_ < 0 && luresDue_) {
      StartJump(true);
      luresDue_ = false;
    }
    bool move = !close || overNothing || (jumpStart_ >= 0 && planned_);
    if (close && !overNothing) {
      const bool facing = (Player.facingRight == 1) == (dx > 0);
      if (!facing) {
        move = true;  // one step turns the player round
      } else if (!high && dy < -70 && onGround && jumpStart_ < 0) {
        StartJump(false);  // it floats above the blows: up, then the jump attack
      } else if (comboStart_ < 0 && onGround && jumpStart_ < 0 &&
                 !DyingWithinReach(px, py, dx > 0 ? 1 : -1)) {
        comboStart_ = frame_;
        luresDue_ = high;
      }
    }
    // The whole chain, each press inside the window the last step leaves:
    // jab, huck at once, the hiken from the huck's 16th frame, the geyser
    // from the hiken's 76th.
    if (comboStart_ >= 0) {
      const long long t = frame_ - comboStart_;
      if (t == 0 || t == 8 || t == 25 || t == 103) {
        k.attack = true;
        lastAttack_ = frame_;
      }
      if (t >= 225 || Player.jumpCount > 0) comboStart_ = -1;
      if (t < 225) move = false;  // a ground attack roots the player anyway
    }
    if (move && !(comboStart_ >= 0 && frame_ - comboStart_ < 225)) {
      (dir > 0 ? k.right : k.left) = true;
      lastDir_ = dir;
      if (onGround && jumpStart_ < 0) {
        // Off at the last moment: the front foot at the pit's edge. A pit
        // no jump gets over is not walked into.
        const bool pit = !FloorBelow(px + dir * 8, feet - 30, 400);
        if ((pit || WallAhead(px, py, dir, 60)) &&
            !PlanJump(px, py, *FloorBelow(px, feet - 12, 24), dir) && pit) {
          k.left = k.right = false;
        }
      }
      // Held against something for a second: jump.
      if (std::abs(px - stuckX_) > 2) {
        stuckX_ = px;
        stuckSince_ = frame_;
      } else if (frame_ - stuckSince_ > 60 && onGround && jumpStart_ < 0) {
        StartJump(true);
        stuckSince_ = frame_;
      }
    }
    k.jump = JumpHeld(onGround);
    // In the air near a foe: the jump attack.
    if (foe && Player.jumpCount > 0 && std::abs(dx) < kPunchReach + 20 && std::abs(dy) < 90 &&
        frame_ - lastAttack_ >= 10) {
      k.attack = true;
      lastAttack_ = frame_;
    }
  }

  // A blow would reach an enemy already below 0 and start its last count
  // again.
  static bool DyingWithinReach(double px, double py, int facing) {
    for (const Enemy& e : EnemyTable) {
      if (e.state == kEnemyFree || e.hp >= 0) continue;
      const double ahead = (e.x - px) * facing;
      if (ahead > -30 && ahead < kPunchReach + 40 && std::abs(e.y - py) < 110) return true;
    }
    return false;
  }

  static bool NearestEnemy(double px, double py, double* x, double* y) {
    double best = 1e18;
    for (const Enemy& e : EnemyTable) {
      if (e.state == kEnemyFree || e.hp < 0) continue;
      const double d = std::abs(e.x - px) + 0.5 * std::abs(e.y - py);
      if (d < best) {
        best = d;
        *x = e.x;
        *y = e.y;
      }
    }
    return best < 1e18;
  }

  int stage_;
  bool throughBoss_;
  bool sawEnding_ = false;
  ShipPilot pilot_;
  long long frame_ = 0;
  long long jumpStart_ = -1;
  JumpPlan plan_;
  bool planned_ = false;
  int planDir_ = 1;
  long long unreachableSince_ = -1;
  long long comboStart_ = -1;
  bool luresDue_ = false;
  long long lastAttack_ = -100;
  int lastDir_ = 1;
  double stuckX_ = 0;
  long long stuckSince_ = 0;
};

bool IsPlay(int scene) {
  return scene == SceneStagePlay || scene == SceneBossFight || scene == SceneShooterPlay ||
         scene == SceneShooterBossFight;
}

bool InShip(int scene) { return scene == SceneShooterPlay || scene == SceneShooterBossFight; }

// Coming down with no floor anywhere under her: a fall out of the stage,
// though it ends beyond the frames looked at.
bool FallingOut() {
  if (!IsPlay(SceneNumber) || InShip(SceneNumber) || Player.vy <= 0) return false;
  const double feet = Player.y + kStandHeight - 12;
  return !FloorBelow(Player.x, feet, 2000) && !FloorBelow(Player.x - 20, feet, 2000) &&
         !FloorBelow(Player.x + 20, feet, 2000);
}

// Hands the keys to the game for one frame and runs it.
bool StepGame(const Keys& k, ReplayRecorder* recorder, long long frame) {
  platform::InjectedInput input;
  input.keys[platform::kKeyLeft] = k.left;
  input.keys[platform::kKeyRight] = k.right;
  input.keys[platform::kKeyUp] = k.up;
  input.keys[platform::kKeyDown] = k.down;
  input.keys[platform::kKeyZ] = k.attack;
  input.keys[platform::kKeyX] = k.jump;
  input.keys[platform::kKeyLeftControl] = k.fastForward;
  platform::InjectInput(input);
  if (recorder != nullptr) recorder->Record(frame, input.keys, 0, false);
  return AdvanceFrame();
}

int FoeHitPoints() {
  int sum = 0;
  for (const Enemy& e : EnemyTable)
    if (e.state != kEnemyFree && e.hp > 0) sum += e.hp;
  return sum;
}

// The player's own judgement with, for a while, a plan in its place.
struct Controller {
  Autoplayer own;
  Plan plan;  // kOwn: none
  long long planStart = 0;

  Keys Next(long long frame) {
    const bool planning = plan.kind != Plan::kOwn && frame - planStart < plan.length;
    if (plan.kind != Plan::kOwn && !planning) {
      own.Interrupt();
      plan = Plan{};
    }
    Keys k = own.Decide(frame);  // it keeps its own account of what it sees
    if (planning) k = plan.At(static_cast<int>(frame - planStart), frame);
    return k;
  }
};

constexpr int kHorizon = 60;  // frames looked at for each plan
constexpr int kDecideEvery = 8;

class Lookahead {
 public:
  // Plays `controller` (a copy) from this frame for kHorizon frames and puts
  // the game back as it was.
  Outcome Try(Controller controller, long long frame) {
    SaveGameState(base_);
    Outcome o;
    const int startScene = SceneNumber;
    const int startBossHp = Boss.hp;
    const int startFoes = FoeHitPoints();
    const double startX = Player.x;
    int life = Player.life;
    for (int t = 0; t < kHorizon; ++t) {
      const Keys k = controller.Next(frame + t);
      if (!StepGame(k, nullptr, frame + t)) break;
      ++framesTried_;
      if (Player.life < life && IsPlay(SceneNumber)) o.lifeLost += life - Player.life;
      life = Player.life;
      if (SceneNumber == SceneGameOver || (IsPlay(SceneNumber) && Player.state == kPlayerDead)) {
        o.died = true;
        break;
      }
      if (startScene == SceneBossFight && (SceneNumber != SceneBossFight || Boss.hp < 0)) {
        o.bossBeaten = SceneNumber != SceneBossFight || Boss.hp < 0;
        break;
      }
      if (SceneNumber != startScene) break;
    }
    // In the air over no floor at the end: played on until she lands or
    // falls out.
    for (int t = kHorizon; t < kHorizon + 150 && !o.died && FallingOut(); ++t) {
      if (!StepGame(controller.Next(frame + t), nullptr, frame + t)) break;
      ++framesTried_;
      o.died = Player.state == kPlayerDead;
    }
    if (startScene == SceneBossFight || startScene == SceneShooterBossFight)
      o.bossDamage = startBossHp - (o.bossBeaten ? std::min(Boss.hp, 0) : Boss.hp);
    o.foeDamage = std::max(0, startFoes - FoeHitPoints());
    o.progress = Player.x - startX;
    o.foeDistance = 0;
    for (const Enemy& e : EnemyTable) {
      if (e.state == kEnemyFree || e.hp < 0) continue;
      const double d = std::abs(e.x - Player.x) + std::abs(e.y - Player.y);
      if (o.foeDistance == 0 || d < o.foeDistance) o.foeDistance = d;
    }
    RestoreGameState(base_);
    return o;
  }

  // The plan to follow from this frame: the player's own judgement unless a
  // plan comes off better. In a side-stage boss fight every plan is weighed
  // for the damage it deals too; elsewhere the others are tried only when
  // the player's own way loses life.
  Plan Choose(const Controller& now, long long frame) {
    ++decisions_;
    const bool fight = SceneNumber == SceneBossFight || SceneNumber == SceneShooterBossFight;
    // A boss below 0 is let be: each blow would start its stun again, and
    // it is beaten when the stun runs out.
    if (fight && Boss.hp < 0) return Plan{};
    // Out of a boss fight, a stretch with nothing gained (no step on, no foe
    // hurt) means the plans are keeping the player from her own way: she is
    // left to it for a while.
    if (!fight) {
      const int foes = FoeHitPoints();
      const bool newGround = Player.x > stallX_ + 40 || SectionIndex != stallSection_;
      if (newGround || foes != stallFoes_ || SceneNumber != stallScene_) {
        if (newGround || SectionIndex != stallSection_) stallX_ = Player.x;
        stallSection_ = SectionIndex;
        stallFoes_ = foes;
        stallScene_ = SceneNumber;
        stallSince_ = frame;
      } else if (frame - stallSince_ > 600) {
        return Unstick(now, frame);
      } else if (frame - stallSince_ > 240) {
        return Plan{};
      }
    }
    Controller own = now;
    Outcome best = Try(own, frame);
    Plan bestPlan = now.plan;
    if (!fight && best.lifeLost == 0 && !best.died) return bestPlan;
    double bestScore = Score(best);
    // A plan under way competes as it is; the player's own judgement too.
    if (now.plan.kind != Plan::kOwn) {
      Controller mine = now;
      mine.plan = Plan{};
      mine.own.Interrupt();
      const Outcome o = Try(mine, frame);
      if (Score(o) > bestScore) {
        best = o;
        bestScore = Score(o);
        bestPlan = Plan{};
      }
    }
    for (const Plan& p : InShip(SceneNumber) ? ShipPlans() : FootPlans()) {
      // Between bosses the plans only dodge: a blow would start a dying
      // enemy's last count again.
      if (!fight && (p.kind == Plan::kCombo || p.kind == Plan::kJumpAttack)) continue;
      Controller c = now;
      c.plan = p;
      c.planStart = frame;
      const Outcome o = Try(c, frame);
      const bool better =
          fight ? Score(o) > bestScore
                : (o.died < best.died || (o.died == best.died && o.lifeLost < best.lifeLost));
      if (better) {
        best = o;
        bestScore = Score(o);
        bestPlan = p;
      }
    }
    return bestPlan;
  }

  // Stuck for ten seconds with nothing gained: every plan, blows included,
  // weighed for the damage it deals and how near it brings her to a foe (or
  // on, with none left).
  Plan Unstick(const Controller& now, long long frame) {
    auto score = [](const Outcome& o) {
      return 10.0 * o.foeDamage - o.foeDistance + (o.foeDistance > 0 ? 0 : o.progress) -
             6.0 * o.lifeLost - (o.died ? 5000 : 0);
    };
    Controller mine = now;
    mine.plan = Plan{};
    Plan bestPlan{};
    double bestScore = score(Try(mine, frame));
    for (const Plan& p : FootPlans()) {
      Controller c = now;
      c.plan = p;
      c.planStart = frame;
      const double s = score(Try(c, frame));
      if (s > bestScore) {
        bestScore = s;
        bestPlan = p;
      }
    }
    return bestPlan;
  }

  long long framesTried() const { return framesTried_; }
  long long decisions() const { return decisions_; }

 private:
  GameSnapshot base_;
  double stallX_ = 0;
  int stallFoes_ = 0, stallScene_ = 0, stallSection_ = -1;
  long long stallSince_ = 0;
  long long framesTried_ = 0;
  long long decisions_ = 0;
};

}  // namespace

Result Play(const Options& options) {
  Result result;
  std::filesystem::current_path(options.contentDir);
  // The start of the game's own run, headless and unpaced, so that the
  // replay of the keys pressed here plays the same game. Nothing is drawn:
  // drawing changes nothing of the game, and the lookahead runs many frames
  // for each one played.
  platform::SeedRandom(options.seed);
  platform::SelectBackend(platform::Backend::Headless);
  if (platform::InitPlatform() == -1 || platform::SetDrawTargetBack() != 0) {
    result.failure = "the platform does not start";
    return result;
  }
  platform::SetDrawingEnabled(false);
  ReplayRecorder recorder;
  Controller controller{Autoplayer(options.stage, options.throughBoss), Plan{}, 0};
  Lookahead lookahead;
  const auto started = std::chrono::steady_clock::now();

  // As `pelune --stage`: the first reset goes straight into the stage.
  DirectStartStage = options.startAtStage && options.stage > 0 ? options.stage - 1 : -1;

  int previousState = 2;
  int previousLife = 0;
  long long frame = 0;
  long long nextDecision = 0;
  int furthestPlace = 0;
  bool ended = false;
  for (; frame < options.frameLimit; ++frame) {
    const bool playing = IsPlay(SceneNumber) && Player.state != kPlayerDead;
    if (options.lookahead && playing && frame >= nextDecision) {
      const Plan chosen = lookahead.Choose(controller, frame);
      if (chosen.kind != controller.plan.kind || chosen.dx != controller.plan.dx ||
          chosen.dy != controller.plan.dy) {
        if (controller.plan.kind != Plan::kOwn || chosen.kind != Plan::kOwn)
          controller.own.Interrupt();
        controller.plan = chosen;
        controller.planStart = frame;
      }
      nextDecision = frame + kDecideEvery;
    }
    if (!playing) controller.plan = Plan{};
    const Keys k = controller.Next(frame);
    if (!StepGame(k, &recorder, frame)) {
      ended = true;
      break;
    }

    const bool inPlay = IsPlay(SceneNumber);
    if (inPlay && Player.state == 0 && previousState != 0) {
      ++result.livesLost;
      if (StageIndex >= 0 && StageIndex < 8) ++result.places[StageIndex].livesLost;
      if (options.log) {
        std::fprintf(stderr, "%lld: lost a life in stage %d section %d at %.0f,%.0f (%s)\n", frame,
                     StageIndex + 1, SectionIndex, Player.x, Player.y,
                     Player.life == -10 ? "fell" : "hurt");
      }
    }
    // Each place counted once, the first time through (the title after the
    // ending is stage 1 again).
    if (StageIndex >= 0 && StageIndex < 8 && StageIndex >= furthestPlace) {
      furthestPlace = StageIndex;
      Result::Place& place = result.places[StageIndex];
      if (place.firstFrame < 0) place.firstFrame = frame;
      place.lastFrame = frame;
    }
    previousState = inPlay ? Player.state : 2;
    if (options.log && (SceneNumber == SceneBossFight || SceneNumber == SceneShooterBossFight) &&
        Player.life < previousLife) {
      std::fprintf(stderr,
                   "%lld: hurt %d -> %d at %.0f,%.0f; boss hp %d at %.0f,%.0f pattern %d frame "
                   "%d pose %d; strike %d\n",
                   frame, previousLife, Player.life, Player.x, Player.y, Boss.hp, Boss.x, Boss.y,
                   Boss.pattern, Boss.frame, Boss.pose, BossStrike.active);
    }
    previousLife = Player.life;
    if (options.log && frame % 600 == 0) {
      std::fprintf(stderr,
                   "%lld: scene %d stage %d section %d player %.0f,%.0f life %d lives %d boss hp "
                   "%d (%lld frames looked at)\n",
                   frame, SceneNumber, StageIndex, SectionIndex, Player.x, Player.y, Player.life,
                   Player.lives, Boss.hp, lookahead.framesTried());
      for (const Enemy& e : EnemyTable) {
        if (e.state != kEnemyFree)
          std::fprintf(stderr, "   [t%d s%d %.0f,%.0f hp%d]\n", e.type, e.state, e.x, e.y, e.hp);
      }
    }
    if (SceneNumber == SceneGameOver) {
      result.failure = "game over at frame " + std::to_string(frame);
      break;
    }
    if (!result.reached && controller.own.Done()) {
      result.reached = true;
      result.frame = frame;
    }
    // A few frames of the approach itself.
    if (result.reached && frame >= result.frame + 30) break;
  }
  if (options.stage == kWholeGame && ended && result.failure.empty()) {
    result.reached = true;
    result.frame = frame;
  }
  platform::EndPlatform();
  if (!result.reached && result.failure.empty()) {
    result.failure = "not reached in " + std::to_string(frame) + " frames";
  }
  result.framesLookedAt = lookahead.framesTried();
  result.decisions = lookahead.decisions();
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  result.replay = recorder.Text();
  return result;
}

}  // namespace autoplay
