// The combo: which presses start which attack, the start values of each
// attack, and what a running attack does frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "enemy/combat_world.h"

namespace {

using combat_test::AttackFrame;
using combat_test::CombatTest;
using combat_test::CountEffects;
using combat_test::FirstEffect;
using combat_test::kPlayerX;
using combat_test::kPlayerY;

// The kinds serve as indexes into stepAfter below, so a negative value cannot collide with one.
constexpr int kBroken = -1;

struct Press {
  // Frames must rise through the list, because the loop compares only the next unused press with
  // the current frame.
  int frame;
  int expect;  // the AttackKind started, or kBroken: the press is lost
  // When set, jumpCount is 1 for this press's frame alone; the loop puts it back to 0 on the
  // following frame.
  bool air = false;
};

struct ComboCase {
  std::string name;
  std::vector<Press> presses;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ComboCase& c, std::ostream* os) { *os << c.name; }

// CombatTest is a plain fixture, so the parameter support is mixed in through WithParamInterface
// rather than inherited from TestWithParam.
class Combo : public CombatTest, public ::testing::WithParamInterface<ComboCase> {};

// Frame numbers count from the first press; an attack started at frame s is
// at its own frame k in the press test of frame s + k.
TEST_P(Combo, PressesStartTheStepsTheirWindowsAllow) {
  const ComboCase& c = GetParam();
  // The list must not be empty, since back() on an empty vector is undefined.
  const int last = c.presses.back().frame;
  size_t next = 0;
  for (int f = 0; f <= last; ++f) {
    const bool press = next < c.presses.size() && c.presses[next].frame == f;
    Player.jumpCount = press && c.presses[next].air ? 1 : 0;
    // A copy, not a reference: AttackFrame changes the global record, and the lost-press branch
    // compares against the state before it.
    const PlayerAttackRecord before = PlayerAttack;
    const int stepBefore = Player.comboStep;
    AttackFrame(press);
    if (!press) continue;
    const Press& p = c.presses[next++];
    SCOPED_TRACE("press at frame " + std::to_string(f));
    if (p.expect == kBroken) {
      // A lost press also drops the chain to its start, which is why the next press that counts on
      // the ground is a Jab.
      EXPECT_EQ(Player.comboStep, 0);
      // The running attack goes on untouched.
      EXPECT_EQ(PlayerAttack.kind, before.kind);
      EXPECT_EQ(PlayerAttack.frame, before.frame + 1);
    } else {
      EXPECT_EQ(PlayerAttack.active, 1);
      EXPECT_EQ(PlayerAttack.kind, p.expect);
      // A start function leaves the frame at 0 and the same update then advances it, so a new
      // attack reads 1 here.
      EXPECT_EQ(PlayerAttack.frame, 1);
      // Indexed by the attack kind. Hiken and Geyser both leave step 3, so a Geyser can follow a
      // Geyser, and the last entry keeps the step as it was because a JumpAttack does not move the
      // chain.
      const int stepAfter[] = {1, 2, 3, 3, stepBefore};
      EXPECT_EQ(Player.comboStep, stepAfter[p.expect]);
    }
  }
}

// The cases sit on both sides of each window's edge. With the Huck started at frame 2, a press at
// 17 meets its frame 15 and is lost, while one at 18 meets frame 16 and starts the Hiken. After a
// JumpAttack at frame 2, a press at 6 meets its frame 4 and is lost, while one at 13 meets frame
// 11 and gives a Huck.
INSTANTIATE_TEST_SUITE_P(
    Attacks, Combo,
    ::testing::Values(
        // Huck at Jab frame 2, Hiken at Huck frame 16, Geyser at Hiken frame
        // 76, another Geyser at Geyser frame 106.
        ComboCase{"FullChain",
                  {{0, kAttackJab},
                   {2, kAttackHuck},
                   {18, kAttackHiken},
                   {94, kAttackGeyser},
                   {200, kAttackGeyser}}},
        // The Jab's window is its whole length; once it has ended the chain
        // starts over.
        ComboCase{"HuckAtTheJabsLastFrame", {{0, kAttackJab}, {19, kAttackHuck}}},
        ComboCase{"JabAgainAfterTheJabEnded", {{0, kAttackJab}, {20, kAttackJab}}},
        // One frame early is lost; the next press is a Jab at once, while
        // the old attack still runs.
        ComboCase{"HikenAtHuckFrame15Breaks",
                  {{0, kAttackJab}, {2, kAttackHuck}, {17, kBroken}, {19, kAttackJab}}},
        ComboCase{"GeyserAtHikenFrame75Breaks",
                  {{0, kAttackJab}, {2, kAttackHuck}, {18, kAttackHiken}, {93, kBroken}}},
        ComboCase{"SecondGeyserAtFrame105Breaks",
                  {{0, kAttackJab},
                   {2, kAttackHuck},
                   {18, kAttackHiken},
                   {94, kAttackGeyser},
                   {199, kBroken}}},
        // In the air the JumpAttack starts whatever runs and keeps the chain
        // position; landed, the next press is judged against the JumpAttack.
        ComboCase{"JumpAttackKeepsTheChain",
                  {{0, kAttackJab}, {2, kAttackJump, true}, {6, kBroken}, {8, kAttackJab}}},
        ComboCase{"JumpAttackWindowAfterLanding",
                  {{0, kAttackJab}, {2, kAttackJump, true}, {13, kAttackHuck}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CombatTest, HoldingTheButtonStartsOneAttack) {
  // Forty frames are twice the Jab's duration of 20, so a held button that counted as a new press
  // would have another attack running at the end.
  for (int f = 0; f < 40; ++f) AttackFrame(true);
  EXPECT_EQ(PlayerAttack.active, 0);
  EXPECT_EQ(PlayerAttack.kind, kAttackJab);
  EXPECT_EQ(Player.comboStep, 0);
}

struct StartCase {
  std::string name;
  // Called directly, so the values are checked without going through the press windows.
  void (*start)();
  int kind;
  bool facingRight;
  Box box;  // relative to the player's centre
  int duration;
  bool sound;
  int pose;
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class AttackStartValues : public CombatTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AttackStartValues, FillTheRecord) {
  const StartCase& c = GetParam();
  Player.facingRight = c.facingRight ? 1 : 0;
  // Leftovers of an earlier attack: the frame must be reset to 0, while the power 7 must survive
  // every start except the Jab's.
  PlayerAttack.power = 7;
  PlayerAttack.frame = 12;
  // The sound count below must come from the start function alone.
  ClearSoundRequests();
  c.start();
  const PlayerAttackRecord& a = PlayerAttack;
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.kind, c.kind);
  EXPECT_EQ(a.duration, c.duration);
  EXPECT_EQ(a.left, kPlayerX + c.box.x1);
  EXPECT_EQ(a.top, kPlayerY + c.box.y1);
  EXPECT_EQ(a.right, kPlayerX + c.box.x2);
  EXPECT_EQ(a.bottom, kPlayerY + c.box.y2);
  // Only the Jab starts the power afresh.
  EXPECT_EQ(a.power, c.kind == kAttackJab ? 1 : 7);
  EXPECT_EQ(SoundRequest[SePlayerAttack], c.sound ? 1 : 0);
  // The pose is checked after one update, the sound and the box straight after the start.
  AttackFrame();
  EXPECT_EQ(Player.pose, c.pose);
}

// The left-facing rows mirror the right-facing ones: the x offsets are negated and also swapped,
// so that x1 stays the smaller edge. The Geyser's 10 to 200 becomes -200 to -10.
INSTANTIATE_TEST_SUITE_P(
    Attacks, AttackStartValues,
    ::testing::Values(
        StartCase{"JabRight", StartJab, kAttackJab, true, {0, -50, 60, 40}, 20, true, kPoseJab},
        StartCase{"JabLeft", StartJab, kAttackJab, false, {-60, -50, 0, 40}, 20, true, kPoseJab},
        StartCase{"HuckRight", StartHuck, kAttackHuck, true, {0, -50, 65, 40}, 35, true, kPoseHuck},
        StartCase{
            "HuckLeft", StartHuck, kAttackHuck, false, {-65, -50, 0, 40}, 35, true, kPoseHuck},
        StartCase{
            "HikenRight", StartHiken, kAttackHiken, true, {0, -20, 600, 20}, 90, false, kPoseHiken},
        StartCase{"HikenLeft",
                  StartHiken,
                  kAttackHiken,
                  false,
                  {-600, -20, 0, 20},
                  90,
                  false,
                  kPoseHiken},
        StartCase{"GeyserRight",
                  StartGeyser,
                  kAttackGeyser,
                  true,
                  {10, -1000, 200, 40},
                  120,
                  false,
                  kPoseGeyser},
        StartCase{"GeyserLeft",
                  StartGeyser,
                  kAttackGeyser,
                  false,
                  {-200, -1000, -10, 40},
                  120,
                  false,
                  kPoseGeyser},
        StartCase{"JumpAttackRight",
                  StartJumpAttack,
                  kAttackJump,
                  true,
                  {20, -50, 60, 40},
                  35,
                  false,
                  kPoseJumpAttack},
        StartCase{"JumpAttackLeft",
                  StartJumpAttack,
                  kAttackJump,
                  false,
                  {-60, -50, -20, 40},
                  35,
                  false,
                  kPoseJumpAttack}),
    [](const auto& info) { return info.param.name; });

struct FireCase {
  std::string name;
  void (*start)();
  bool facingRight;
  int sound;
  int outerKind, coreKind;
  double dx;                     // of both, from the player
  double outerDy, coreDy;        // from the player
  double outerScale, coreScale;  // as spawned
};

void PrintTo(const FireCase& c, std::ostream* os) { *os << c.name; }

class AttackFire : public CombatTest, public ::testing::WithParamInterface<FireCase> {};

// The fire appears in the update that sees frame 30, so the attack is at
// frame 31 when it has appeared.
TEST_P(AttackFire, CatchesFireAtFrame30) {
  const FireCase& c = GetParam();
  Player.facingRight = c.facingRight ? 1 : 0;
  c.start();
  // Thirty updates bring the attack from frame 0 to frame 30 with no fire yet; the next one is the
  // first to see frame 30.
  for (int f = 0; f < 30; ++f) AttackFrame();
  EXPECT_EQ(CountEffects(c.outerKind), 0);
  EXPECT_EQ(PlayerAttack.frame, 30);
  AttackFrame();
  EXPECT_EQ(SoundRequest[c.sound], 1);
  const Effect* outer = FirstEffect(c.outerKind);
  const Effect* core = FirstEffect(c.coreKind);
  ASSERT_NE(outer, nullptr);
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(outer->x, kPlayerX + c.dx);
  EXPECT_EQ(core->x, kPlayerX + c.dx);
  EXPECT_EQ(outer->y, kPlayerY + c.outerDy);
  EXPECT_EQ(core->y, kPlayerY + c.coreDy);
  EXPECT_EQ(outer->scale, c.outerScale);
  EXPECT_EQ(core->scale, c.coreScale);
  EXPECT_EQ(outer->alpha, 255);
  // One more update shows that the sound is requested for a single frame and that the fire is not
  // spawned a second time.
  AttackFrame();
  EXPECT_EQ(SoundRequest[c.sound], 0);
  EXPECT_EQ(CountEffects(c.outerKind), 1);
}

// Facing only flips the sign of dx. Since y grows downwards, the Geyser's core at -240 sits 40
// pixels below the centre of its column at -280.
INSTANTIATE_TEST_SUITE_P(
    Attacks, AttackFire,
    ::testing::Values(FireCase{"HikenRight", StartHiken, true, SePlayerHiken, kEffectHikenBeam,
                               kEffectHikenCore, 250, 0, 0, 1.0, 0.6},
                      FireCase{"HikenLeft", StartHiken, false, SePlayerHiken, kEffectHikenBeam,
                               kEffectHikenCore, -250, 0, 0, 1.0, 0.6},
                      FireCase{"GeyserRight", StartGeyser, true, SePlayerGeyser,
                               kEffectGeyserColumn, kEffectGeyserCore, 100, -280, -240, 1.0, 0.7},
                      FireCase{"GeyserLeft", StartGeyser, false, SePlayerGeyser,
                               kEffectGeyserColumn, kEffectGeyserCore, -100, -280, -240, 1.0, 0.7}),
    [](const auto& info) { return info.param.name; });

TEST_F(CombatTest, AnAttackEndsAtItsDurationAndTheChainWithIt) {
  AttackFrame(true);
  // Set by hand, since no enemy is there to be hit; it must last as long as the attack and fall to
  // 0 with it.
  Player.combo = 4;
  // The press update leaves the Jab at frame 1, and these 18 bring it to 19, still active. The
  // following update reaches the duration of 20 and ends it.
  for (int f = 1; f < 19; ++f) AttackFrame();
  EXPECT_EQ(PlayerAttack.active, 1);
  EXPECT_EQ(Player.combo, 4);
  AttackFrame();
  EXPECT_EQ(PlayerAttack.active, 0);
  EXPECT_EQ(PlayerAttack.frame, 20);
  EXPECT_EQ(Player.combo, 0);
  EXPECT_EQ(Player.comboStep, 0);
  EXPECT_EQ(Player.pose, kPoseStand);
}

// Embers on attack frames 3, 6, ..., 18 of a Jab, about 30 pixels ahead.
TEST_F(CombatTest, EmbersComeEveryThirdFrame) {
  AttackFrame(true);
  // With the press this makes 20 updates, the whole Jab. Frames 3, 6, 9, 12, 15 and 18 give the
  // six embers, all still in the pool at the end.
  for (int f = 1; f < 20; ++f) AttackFrame();
  EXPECT_EQ(CountEffects(kEffectEmber), 6);
  for (const Effect& e : EffectPool) {
    // The pool is a fixed table, so slots not in use have to be passed over.
    if (e.active != 1) continue;
    EXPECT_EQ(e.image, EffectImages[3]);
    EXPECT_GE(e.x, kPlayerX + 30 - 15);
    EXPECT_LE(e.x, kPlayerX + 30 + 15);
  }
}

TEST_F(CombatTest, JumpAttackBoxFollowsThePlayer) {
  Player.jumpCount = 1;
  AttackFrame(true);
  // Copied after the first update and before the velocity is set, so the differences below come
  // from the four moving frames alone.
  const PlayerAttackRecord start = PlayerAttack;
  Player.vx = 3;
  Player.vy = -2;
  // Four updates at vx 3 and vy -2 shift the box by 12 and -8 without changing its size.
  for (int f = 0; f < 4; ++f) AttackFrame();
  EXPECT_EQ(PlayerAttack.left, start.left + 12);
  EXPECT_EQ(PlayerAttack.right, start.right + 12);
  EXPECT_EQ(PlayerAttack.top, start.top - 8);
  EXPECT_EQ(PlayerAttack.bottom, start.bottom - 8);
}

TEST_F(CombatTest, ADeadPlayerDoesNotAttack) {
  Player.state = kPlayerDead;
  AttackFrame(true);
  EXPECT_EQ(PlayerAttack.active, 0);
  Player.state = kPlayerNormal;
  // The second half starts the attack while the player is alive: once she is dead, an update must
  // leave its frame at 0.
  StartHiken();
  Player.state = kPlayerDead;
  AttackFrame();
  EXPECT_EQ(PlayerAttack.frame, 0);
}

}  // namespace
