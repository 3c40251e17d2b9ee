/*
 * Follows the player from a hit to its consequences: loss of life, the knockback, the recovery
 * and, once life falls below zero, death with a section restart or game over. The tests set up
 * enemies, bullets, the boss and its strike directly in the global tables, so each fixture first
 * resets the world. Some then call CheckPlayerDamage alone, to see one hit test without movement,
 * while others run whole player or stage frames, in which the state timer advances. The two ways
 * differ by one timer step, and the frame counts below depend on it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "stage/stage_world.h"

namespace {

using stage_test::AddSegment;
using stage_test::PlayerFrame;
using stage_test::StandPlayerOn;

constexpr double kFloorY = 1000;

// The last argument is half the side: BoxAround(500, 955, 20) spans 480 to 520 and 935 to 975.
Box BoxAround(double x, double y, double half) {
  return Box{x - half, y - half, x + half, y + half};
}

class Damage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes first, because the lines after it write into the same globals.
    stage_test::ResetWorld();
    SectionWidth = 20480;
    SectionHeight = 1440;
    AddSegment(0, kFloorY, 20000, kFloorY);
    StandPlayerOn(500, kFloorY);
  }
};

struct SourceCase {
  const char* name;
  // A function rather than ready values: the parameters are built before the fixture has placed
  // the player, and several rows read her position.
  std::function<void()> place;
  int damage;  // 0: no hit
  int hurtKind;
  // Whether the bullet or shot that hit is gone afterwards.
  std::function<bool()> removed;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class DamageSource : public Damage, public ::testing::WithParamInterface<SourceCase> {};

TEST_P(DamageSource, HitsByItsOwnRule) {
  const SourceCase& c = GetParam();
  c.place();
  CheckPlayerDamage();
  if (c.damage == 0) {
    EXPECT_EQ(Player.state, kPlayerNormal);
    EXPECT_EQ(Player.life, 120);
    EXPECT_EQ(SoundRequest[SePlayerDamage], 0);
  } else {
    EXPECT_EQ(Player.state, kPlayerHurt);
    EXPECT_EQ(Player.pose, kPoseHurt);
    EXPECT_EQ(Player.life, 120 - c.damage);
    EXPECT_EQ(Player.hurtKind, c.hurtKind);
    EXPECT_EQ(Player.stateTimer, 0);
    EXPECT_EQ(SoundRequest[SePlayerDamage], 1);
  }
  // Rows that pass {} hold an empty std::function, which tests false here; calling it would throw
  // std::bad_function_call.
  if (c.removed) {
    EXPECT_TRUE(c.removed());
  }
}

Enemy& PlaceEnemy(int slot, int state, double x, double y) {
  Enemy& e = EnemyTable[slot];
  e.state = state;
  e.x = x;
  e.y = y;
  // Damage is decided by the box and not by x and y, so a row may replace the box afterwards, as
  // EnemyEdgeToEdge does.
  e.box = BoxAround(x, y, 20);
  return e;
}

Bullet& PlaceBullet(BulletGroup& group, int groupState, int damage) {
  group.state = groupState;
  // Slot 7 needs a reach of at least 8, since reach is a count of slots from 0. A larger reach is
  // left alone.
  Bullet& b = group.bullets[7];
  b.alive = 1;
  if (group.reach < 8) group.reach = 8;  // a live bullet is always inside its group's reach
  b.damage = damage;
  b.x = Player.x;
  b.y = Player.y;
  b.box = BoxAround(b.x, b.y, 4);
  return b;
}

// Rows without damage still overlap the player unless the geometry itself is the point, so that
// the state alone prevents the hit. A bullet is used up when it hits, while one from a group in
// state 2 passes through and stays alive.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamageSource,
    ::testing::Values(
        SourceCase{
            "ActiveEnemy", [] { PlaceEnemy(5, kEnemyActive, 520, 955); }, 3, kHurtByEnemy, {}},
        SourceCase{"HurtEnemyIsHarmless", [] { PlaceEnemy(5, kEnemyHurt, 520, 955); }, 0, 0, {}},
        // Box edges that only meet do not overlap.
        SourceCase{"EnemyEdgeToEdge",
                   [] {
                     Enemy& e = PlaceEnemy(5, kEnemyActive, 0, 955);
                     // The enemy's left edge equals the player's right edge and the vertical spans
                     // are identical, so this single shared edge decides the result.
                     e.box = Box{Player.right, Player.top, Player.right + 40, Player.bottom};
                   },
                   0,
                   0,
                   {}},
        SourceCase{"FiringGroupBullet", [] { PlaceBullet(BulletGroupPool[300], 1, 7); }, 7,
                   kHurtByEnemy, [] { return BulletGroupPool[300].bullets[7].alive == 0; }},
        SourceCase{"OrphanedGroupBullet", [] { PlaceBullet(BulletGroupPool[300], 2, 7); }, 0, 0,
                   [] { return BulletGroupPool[300].bullets[7].alive == 1; }},
        SourceCase{"FightingBoss",
                   [] {
                     Boss.state = kBossFighting;
                     Boss.left = Player.x;
                     Boss.top = Player.y;
                     Boss.right = Player.x + 50;
                     Boss.bottom = Player.y + 96;
                   },
                   1,
                   kHurtByBoss,
                   {}},
        SourceCase{"StunnedBossIsHarmless",
                   [] {
                     Boss.state = kBossStunned;
                     Boss.right = Boss.bottom = 5000;
                   },
                   0,
                   0,
                   {}},
        SourceCase{"BossShot", [] { PlaceBullet(BossBulletGroup, 1, 10); }, 10, kHurtByBoss,
                   [] { return BossBulletGroup.bullets[7].alive == 0; }},
        SourceCase{"StrikeSecondBox",
                   [] {
                     BossStrike.active = 1;
                     BossStrike.damage = 15;
                     BossStrike.hurtKind = kHurtBlownAway;
                     // Only the second box is put on the player, so the hit cannot come from boxA.
                     BossStrike.boxB = BoxAround(Player.x, Player.y, 10);
                   },
                   15,
                   kHurtBlownAway,
                   {}},
        SourceCase{"StrikeOver",
                   [] {
                     BossStrike.active = 0;
                     BossStrike.damage = 15;
                     BossStrike.boxA = BoxAround(Player.x, Player.y, 10);
                   },
                   0,
                   0,
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two touches of 3 each take 120 to 114. The first hit must not shield her from the second within
// the same check, which would leave 117.
TEST_F(Damage, HitsOfOneFrameAddUp) {
  PlaceEnemy(3, kEnemyActive, 510, 955);
  PlaceEnemy(400, kEnemyActive, 490, 955);
  CheckPlayerDamage();
  EXPECT_EQ(Player.life, 114);
  EXPECT_EQ(Player.state, kPlayerHurt);
}

TEST_F(Damage, OnlyANormalPlayerIsHit) {
  PlaceEnemy(3, kEnemyActive, 510, 955);
  for (int state : {kPlayerHurt, kPlayerRecovering}) {
    // The enemy keeps overlapping her throughout, so the state is the only thing that holds off
    // the damage.
    Player.state = state;
    CheckPlayerDamage();
    EXPECT_EQ(Player.life, 120);
  }
}

// Death needs life below zero: 3 - 3 = 0 leaves her hurt, and one more point from there gives -1
// and kills.
TEST_F(Damage, LifeZeroIsStillAlive) {
  Player.life = 3;
  PlaceEnemy(3, kEnemyActive, 510, 955);
  PlayerFrame();
  EXPECT_EQ(Player.life, 0);
  EXPECT_EQ(Player.state, kPlayerHurt);
  // The enemy has to go, or its 3 points would be added to the bullet's 1 in the second part.
  EnemyTable[3].state = kEnemyFree;
  Player.state = kPlayerNormal;
  Player.life = 0;
  BulletGroup& g = BulletGroupPool[0];
  PlaceBullet(g, 1, 1);
  PlayerFrame();
  EXPECT_EQ(Player.life, -1);
  EXPECT_EQ(Player.state, kPlayerDead);
  EXPECT_EQ(SoundRequest[SePlayerDeath], 1);
}

struct KnockCase {
  const char* name;
  int hurtKind;
  double sourceX;  // the enemy for kind 0, the boss for the others
  // The signed vx during the knockback; negative pushes to the left.
  double push;
  int stopFrom;  // first frame with vx = 0
  // The frame whose update leaves the hurt state, counted from the hit's own frame as 0.
  int endAt;
  int stateAfter;
};
void PrintTo(const KnockCase& c, std::ostream* os) { *os << c.name; }

class HurtHandler : public Damage, public ::testing::WithParamInterface<KnockCase> {};

TEST_P(HurtHandler, PushesStopsAndEnds) {
  const KnockCase& c = GetParam();
  if (c.hurtKind == kHurtByEnemy) {
    PlaceEnemy(0, kEnemyActive, c.sourceX, 955);
    CheckPlayerDamage();
    // Freed at once, so that the overlap cannot cause a second hit during the frames that follow.
    EnemyTable[0].state = kEnemyFree;
  } else {
    // The push is judged from the boss's x, while the strike box that does the hitting lies on the
    // player.
    Boss.x = c.sourceX;
    BossStrike.active = 1;
    BossStrike.hurtKind = c.hurtKind;
    BossStrike.boxA = BoxAround(Player.x, Player.y, 10);
    CheckPlayerDamage();
    BossStrike.active = 0;
  }
  ASSERT_EQ(Player.hurtKind, c.hurtKind);
  Player.stateTimer += 1;  // the rest of the hit's frame
  // Here t equals the state timer each update sees. With stopFrom 5 and endAt 40, the push lasts
  // for frames 1 to 4, she stands still from 5 to 39, and the update after the loop changes the
  // state.
  for (int t = 1; t < c.endAt; ++t) {
    PlayerFrame({ButtonRight});  // the walking input does not run
    ASSERT_EQ(Player.state, kPlayerHurt) << "frame " << t;
    EXPECT_EQ(Player.vx, t < c.stopFrom ? c.push : 0) << "frame " << t;
  }
  PlayerFrame();
  EXPECT_EQ(Player.state, c.stateAfter);
  // The timer restarts with the new state and the same update already counts once.
  EXPECT_EQ(Player.stateTimer, 1);
}

// In BossRightAbove the boss shares the player's x of 500, and the tie pushes her left as if it
// stood on the right. The Flinch is the one kind that returns straight to normal, without the
// recovery.
INSTANTIATE_TEST_SUITE_P(
    Kinds, HurtHandler,
    ::testing::Values(
        // Away from the enemy that touched her, whichever side it came from.
        KnockCase{"EnemyOnTheRight", kHurtByEnemy, 530, -5, 5, 40, kPlayerRecovering},
        KnockCase{"EnemyOnTheLeft", kHurtByEnemy, 470, 5, 5, 40, kPlayerRecovering},
        KnockCase{"BossOnTheLeft", kHurtByBoss, 300, 5, 5, 40, kPlayerRecovering},
        KnockCase{"BossRightAbove", kHurtByBoss, 500, -5, 5, 40, kPlayerRecovering},
        KnockCase{"BlownAway", kHurtBlownAway, 700, -10, 120, 150, kPlayerRecovering},
        KnockCase{"Flinch", kHurtFlinch, 300, 1, 2, 4, kPlayerNormal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Damage, UnknownHurtKindKnocksBackLikeAnEnemy) {
  BossStrike.active = 1;
  BossStrike.hurtKind = 9;
  BossStrike.boxA = BoxAround(Player.x, Player.y, 10);
  CheckPlayerDamage();
  BossStrike.active = 0;
  // One frame more than the 40 of an enemy hit, because the timer was not advanced by hand after
  // the check and starts from 0.
  for (int t = 0; t < 41; ++t) PlayerFrame();
  EXPECT_EQ(Player.state, kPlayerRecovering);
}

TEST_F(Damage, RecoveringEndsAfter120FramesWithAStandAt30) {
  Player.state = kPlayerRecovering;
  Player.stateTimer = 0;
  Player.pose = kPoseHurt;
  // These updates see timer values 0 to 29; the next one sees 30 and changes the pose.
  for (int t = 0; t < 30; ++t) PlayerFrame();
  EXPECT_EQ(Player.pose, kPoseHurt);
  PlayerFrame();
  EXPECT_EQ(Player.pose, kPoseStand);
  // Another 89 updates make 120 in all, with the last one seeing 119. The update after them sees
  // 120 and ends the recovery.
  for (int t = 31; t < 120; ++t) PlayerFrame();
  EXPECT_EQ(Player.state, kPlayerRecovering);
  PlayerFrame();
  EXPECT_EQ(Player.state, kPlayerNormal);
}

// A section over a bottomless pit.
class FallOut : public stage_test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // No floor segment is added, so nothing stops the fall.
    SectionTable[1] = Section{1000, 0, 1280, 1440, 600};
    SectionIndex = 1;
    // One life allows exactly one restart: the first fall leaves 0, and the second leaves -1 and
    // ends the game.
    Player.lives = 1;
  }
  // Plays until the death sequence changes the scene.
  int FramesUntilTheSceneChanges() {
    // The limit keeps a death sequence that never ends from hanging the test; the -1 then fails
    // the caller's ASSERT_GT.
    for (int f = 0; f < 1000; ++f) {
      stage_test::StageFrame();
      if (SceneNumber != SceneStagePlay) return f;
    }
    return -1;
  }
};

TEST_F(FallOut, RestartsTheSameSectionUntilTheLivesRunOut) {
  ASSERT_GT(FramesUntilTheSceneChanges(), 241);
  EXPECT_EQ(SceneNumber, SceneStageRestart);
  EXPECT_EQ(BgmState, kBgmBetweenStages);
  EXPECT_EQ(Player.lives, 0);
  EXPECT_EQ(Player.state, kPlayerDead);
  EXPECT_LT(ScreenBrightness, 0);  // faded out

  // The restart and the return to the play scene are done by hand, since StageFrame is called
  // directly here. The frame that follows enters the section and puts the player at its start.
  RestartStage[0]();
  SceneNumber = SceneStagePlay;
  EXPECT_EQ(ScreenBrightness, 255);
  stage_test::StageFrame();
  EXPECT_EQ(SectionIndex, 1);
  EXPECT_EQ(Player.x, 1000 + 320);
  EXPECT_EQ(Player.y, 600);
  EXPECT_EQ(Player.state, kPlayerNormal);
  EXPECT_EQ(Player.life, 120);

  ASSERT_GT(FramesUntilTheSceneChanges(), 241);
  EXPECT_EQ(SceneNumber, SceneGameOver);
  EXPECT_EQ(BgmState, kBgmNone);
  EXPECT_EQ(Player.lives, -1);
}

TEST_F(FallOut, HurtPlayerOnlyDiesOnceNormalAgain) {
  stage_test::StageFrame();  // enter the section
  Player.state = kPlayerHurt;
  Player.hurtKind = kHurtFlinch;
  // A Flinch ends at timer 4, so this one has a few frames left to run.
  Player.stateTimer = 1;
  // Well below the section's height of 1440, where a player in the normal state would die.
  Player.y = 1440 + 300;
  stage_test::StageFrame();
  EXPECT_EQ(Player.state, kPlayerHurt);
  EXPECT_GT(Player.life, 0);
  // Four more frames are enough for the Flinch to run out and for the fall to be noticed in the
  // normal state.
  for (int f = 0; f < 4; ++f) stage_test::StageFrame();
  EXPECT_EQ(Player.state, kPlayerDead);
  EXPECT_EQ(Player.life, -10);
}

}  // namespace
