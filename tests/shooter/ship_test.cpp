// The ship's flight, the hazards that hurt it, and its death with the
// restart at a checkpoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shooter/shooter_world.h"

namespace {

using shooter_test::CountEffects;
using shooter_test::Hold;

// Checks the ship by writing the global records (Player, enemies, bullet groups, boss, strike),
// running steps of UpdateShip and reading the records back. Fly sets the buttons and empties the
// sound requests before its step, so a sound check sees that step alone. Damage leads from normal
// to recovering and back, while a life below 0 leads to death, whose progress the tests follow
// through Player.stateTimer up to the change of scene. ResetShip keeps the lives, so tests that
// need a certain number set it themselves.
class Ship : public shooter_test::ShooterTest {
 protected:
  // One ship step with these buttons down.
  static void Fly(std::initializer_list<Button> buttons = {}) {
    Hold(buttons);
    ClearSoundRequests();
    UpdateShip();
  }
};

TEST_F(Ship, StartsTheStageKeepingOnlyTheLives) {
  Player.lives = 2;
  Player.score = 5000;
  Player.charge = 40;
  Player.combo = 7;
  Player.vx = 4;
  CameraX = CameraY = 900;
  ResetShip();
  const PlayerRecord& p = Player;
  EXPECT_EQ(p.lives, 2);
  EXPECT_EQ(p.score, 0);
  EXPECT_EQ(p.charge, 0);
  EXPECT_EQ(p.combo, 0);
  EXPECT_EQ(p.vx, 0);
  EXPECT_EQ(p.state, kPlayerNormal);
  EXPECT_EQ(p.pose, kShipFlyLevel);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 240);
  EXPECT_EQ(p.life, 10);
  EXPECT_EQ(p.maxLife, 10);
  // The box reaches 35 pixels to either side of the centre and 20 above and below: 100 - 35 = 65,
  // 240 - 20 = 220.
  EXPECT_EQ(p.left, 65);
  EXPECT_EQ(p.top, 220);
  EXPECT_EQ(p.right, 135);
  EXPECT_EQ(p.bottom, 260);
  EXPECT_EQ(CameraX, 0);
  EXPECT_EQ(CameraY, 0);

  // The restart is the same for the ship.
  Player.score = 300;
  Player.lives = 1;
  Player.x = 400;
  RestartShip();
  EXPECT_EQ(Player.score, 0);
  EXPECT_EQ(Player.lives, 1);
  EXPECT_EQ(Player.x, 100);
}

TEST_F(Ship, FliesEightWaysWithTheGameKeyOrder) {
  struct Case {
    const char* name;
    std::vector<std::vector<Button>> frames;
    double vx, vy;
    int pose;
  };
  // A direction gives 3 pixels a frame at once and loses half a pixel in each frame after its
  // release: 3, 2.5, 2. In "up then left too" the second frame begins with vx 0, which the held up
  // button restores over the -3 of left.
  const Case cases[] = {
      {"right", {{ButtonRight}}, 3, 0, kShipFlyLevel},
      {"left", {{ButtonLeft}}, -3, 0, kShipFlyLevel},
      {"down", {{ButtonDown}}, 0, 3, kShipFlyDown},
      {"up", {{ButtonUp}}, 0, -3, kShipFlyUp},
      // Left is read after right.
      {"right and left", {{ButtonRight, ButtonLeft}}, -3, 0, kShipFlyLevel},
      // The vertical buttons bring back the horizontal speed the frame began
      // with, so from rest only the vertical one counts...
      {"right and down from rest", {{ButtonRight, ButtonDown}}, 0, 3, kShipFlyDown},
      {"right and down held",
       {{ButtonRight, ButtonDown}, {ButtonRight, ButtonDown}},
       0,
       3,
       kShipFlyDown},
      // ...while one added to a running horizontal flight makes a diagonal.
      {"right then down too", {{ButtonRight}, {ButtonRight, ButtonDown}}, 3, 3, kShipFlyDown},
      {"up then left too", {{ButtonUp}, {ButtonUp, ButtonLeft}}, 0, -3, kShipFlyUp},
      {"down and up", {{ButtonDown, ButtonUp}}, 0, -3, kShipFlyUp},
      // A released direction glides on.
      {"right released", {{ButtonRight}, {}}, 2.5, 0, kShipFlyLevel},
      {"up released twice", {{ButtonUp}, {}, {}}, 0, -2, kShipFlyLevel},
      {"right reversed", {{ButtonRight}, {ButtonLeft}}, -3, 0, kShipFlyLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetShip();
    // Clears the held counts, so that the buttons of the last case do not run into this one.
    std::memset(PadCount, 0, sizeof PadCount);
    for (const std::vector<Button>& frame : c.frames) {
      int bits = 0;
      // Fly takes an initializer list, which a vector cannot become, so the buttons are turned
      // into pad bits here through the key assignment.
      for (Button b : frame) bits |= 1 << KeyConfig[b];
      StepPadCounts(bits);
      UpdateShip();
    }
    EXPECT_EQ(Player.vx, c.vx);
    EXPECT_EQ(Player.vy, c.vy);
    EXPECT_EQ(Player.pose, c.pose);
  }
}

TEST_F(Ship, AReleasedDirectionGlidesFiveFramesAndTheBoxFollows) {
  Fly({ButtonRight});
  EXPECT_EQ(Player.x, 103);
  std::vector<double> steps;
  for (int i = 0; i < 7; ++i) {
    const double before = Player.x;
    Fly();
    steps.push_back(Player.x - before);
  }
  // Exact equality works because halves have exact binary values. The steps add up to 7.5, from
  // 103 to 110.5.
  EXPECT_EQ(steps, (std::vector<double>{2.5, 2, 1.5, 1, 0.5, 0, 0}));
  EXPECT_EQ(Player.x, 110.5);
  EXPECT_EQ(Player.left, Player.x - 35);
  EXPECT_EQ(Player.right, Player.x + 35);
  EXPECT_EQ(Player.top, 220);
}

// The centre is held to x 35..605 and y 20..460, overshooting by up to one
// step of 3 pixels.
TEST_F(Ship, StaysOnScreen) {
  struct Case {
    Button button;
    double x, y;
  };
  // With steps of 3 from x 100 the ship reaches 604, still within 605, and one more step takes it
  // to 607. Downwards from 240 it goes to 459, then 462.
  const Case cases[] = {
      {ButtonRight, 607, 240},
      {ButtonLeft, 34, 240},
      {ButtonDown, 100, 462},
      {ButtonUp, 100, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    ResetShip();
    std::memset(PadCount, 0, sizeof PadCount);
    for (int i = 0; i < 300; ++i) Fly({c.button});
    EXPECT_EQ(Player.x, c.x);
    EXPECT_EQ(Player.y, c.y);
  }
}

// Each hazard over the ship's box, and what it does.
TEST_F(Ship, HazardsHurtAsTheyShould) {
  struct Case {
    const char* name;
    void (*place)();
    int damage;
    bool bulletRemoved;
  };
  // Static, so that lambdas without captures can use it; only such lambdas convert to the plain
  // function pointer in Case. It lies inside the ship's box of 65..135 by 220..260.
  static const Box kOnShip{90, 230, 110, 250};
  const Case cases[] = {
      {"active enemy",
       [] {
         EnemyTable[5].state = kEnemyActive;
         EnemyTable[5].box = kOnShip;
       },
       1, false},
      {"enemy once hit",
       [] {
         EnemyTable[5].state = kEnemyRecovering;
         EnemyTable[5].box = kOnShip;
       },
       0, false},
      {"bullet of a firing group",
       [] {
         BulletGroupPool[3].state = kGroupFiring;
         Bullet& b = FireBullet(BulletGroupPool[3], 7);
         b.box = kOnShip;
         b.damage = 3;
       },
       3, true},
      // Unlike in the side stages, a group whose owner is gone still hurts.
      {"bullet of an orphaned group",
       [] {
         BulletGroupPool[3].state = kGroupOrphaned;
         Bullet& b = FireBullet(BulletGroupPool[3], 0);
         b.box = kOnShip;
         b.damage = 5;
       },
       5, true},
      {"fighting boss",
       [] {
         Boss.state = kBossFighting;
         Boss.left = 120;
         Boss.top = 200;
         Boss.right = 218;
         Boss.bottom = 298;
       },
       1, false},
      {"stunned boss",
       [] {
         // Placed exactly as the fighting boss above, so the state alone makes the difference.
         Boss.state = kBossStunned;
         Boss.left = 120;
         Boss.top = 200;
         Boss.right = 218;
         Boss.bottom = 298;
       },
       0, false},
      {"boss bullet",
       [] {
         BossBulletGroup.state = kBossGroupRunning;
         BossBulletGroup.bullets[200].alive = 1;
         BossBulletGroup.bullets[200].box = kOnShip;
         BossBulletGroup.bullets[200].damage = 1;
       },
       1, true},
      {"boss strike",
       [] {
         BossStrike.active = 1;
         // One of the strike's two boxes is enough to hurt; the next test uses boxA.
         BossStrike.boxB = kOnShip;
         BossStrike.damage = 4;
       },
       4, false},
      // Edges that only meet do not overlap.
      {"enemy edge to edge",
       [] {
         EnemyTable[5].state = kEnemyActive;
         EnemyTable[5].box = Box{135, 230, 160, 250};
       },
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset comes before place, or it would wipe the new hazard; it also removes what the last
    // case placed.
    shooter_test::ResetShooterWorld();
    Player.lives = 3;
    ResetShip();
    c.place();
    Fly();
    EXPECT_EQ(Player.life, 10 - c.damage);
    if (c.damage > 0) {
      EXPECT_EQ(Player.state, kPlayerRecovering);
      EXPECT_EQ(Player.pose, kPoseHurt);
      EXPECT_EQ(Player.stateTimer, 1);
      EXPECT_EQ(SoundRequest[SePlayerDamage], 1);
      EXPECT_EQ(CountEffects(kEffectHitSpark), 1);
    } else {
      EXPECT_EQ(Player.state, kPlayerNormal);
      EXPECT_EQ(SoundRequest[SePlayerDamage], 0);
    }
    // Looks at the three slots the cases fire into; those a case does not use stay empty after the
    // reset.
    const bool bulletLeft = BulletGroupPool[3].bullets[7].alive == 1 ||
                            BulletGroupPool[3].bullets[0].alive == 1 ||
                            BossBulletGroup.bullets[200].alive == 1;
    if (c.bulletRemoved) {
      EXPECT_FALSE(bulletLeft);
    }
  }
}

TEST_F(Ship, HitsOfOneFrameAddUpThenTwoSecondsOfSafety) {
  for (int slot : {1, 2, 3}) {
    EnemyTable[slot].state = kEnemyActive;
    EnemyTable[slot].box = Box{90, 230, 110, 250};
  }
  BossStrike.active = 1;
  BossStrike.boxA = Box{0, 0, 640, 480};
  BossStrike.damage = 2;
  Fly();
  // 10 less 1 for each of the three enemies and 2 for the strike.
  EXPECT_EQ(Player.life, 5);

  // Nothing hurts while it recovers; it can be hurt again 120 frames after
  // the hit.
  for (int i = 0; i < 119; ++i) Fly();
  EXPECT_EQ(Player.life, 5);
  EXPECT_EQ(Player.state, kPlayerRecovering);
  // This step ends the recovery without a hit, though the hazards still overlap; the one after it
  // takes another 5.
  Fly();
  EXPECT_EQ(Player.state, kPlayerNormal);
  EXPECT_EQ(Player.life, 5);
  Fly();
  EXPECT_EQ(Player.life, 0);
}

TEST_F(Ship, TenLifePointsSurviveTenHitsAndTheEleventhKills) {
  EnemyTable[0].state = kEnemyActive;
  EnemyTable[0].box = Box{0, 0, 640, 480};
  int hits = 0;
  // Hits come 121 steps apart, so the eleventh falls on step 1 + 10 * 121 = 1211. The cap of 2000
  // keeps the loop finite if death never comes.
  for (int frame = 0; frame < 2000 && Player.state != kPlayerDead; ++frame) {
    const int before = Player.life;
    Fly();
    hits += Player.life < before;
  }
  EXPECT_EQ(hits, 11);
  // Death needs a life below 0: the tenth hit leaves 0 and the ship still flies.
  EXPECT_EQ(Player.life, -1);
}

TEST_F(Ship, DeathBurstsFadesAndCostsALife) {
  Player.life = -1;
  Fly();
  EXPECT_EQ(Player.state, kPlayerDead);
  EXPECT_EQ(Player.stateTimer, 1);
  EXPECT_EQ(SoundRequest[SePlayerDeath], 1);
  EXPECT_EQ(CountEffects(kEffectRingOrb), 12);

  // A dead ship takes no input.
  while (Player.stateTimer < 119) Fly({ButtonUp});
  EXPECT_EQ(Player.y, 240);
  // The fade starts with the step that brings the timer to 120.
  EXPECT_EQ(ScreenBrightness, 255);
  Fly();
  EXPECT_EQ(ScreenBrightness, 252);
  Fly();
  EXPECT_EQ(ScreenBrightness, 249);
  // Three a frame down to 0 (black after 85 frames), then two, as the
  // truncation goes towards zero.
  while (Player.stateTimer < 239) Fly();
  // From 255 at timer 119, 85 steps of three reach 0 at 204, and 35 steps of two up to 239 give
  // -70.
  EXPECT_EQ(ScreenBrightness, -70);
  EXPECT_EQ(Player.lives, 3);
  // Timer 240 takes the life; the scene changes one step later.
  Fly();
  EXPECT_EQ(Player.lives, 2);
  EXPECT_EQ(SceneNumber, SceneShooterPlay);
  Fly();
  EXPECT_EQ(SceneNumber, SceneShooterRestart);
}

TEST_F(Ship, DeathRestartsAtItsCheckpointOrEndsTheGame) {
  struct Case {
    int scene, sceneFrame, lives;
    int nextScene, nextFrame, bgm;
  };
  // The clock goes back to the latest of 0, 6000 and 12000 that it had reached. The lives are
  // those before the death: with 1 the ship restarts on its last, with 0 the game ends.
  const Case cases[] = {
      {SceneShooterPlay, 0, 1, SceneShooterRestart, 0, kBgmBetweenStages},
      {SceneShooterPlay, 5999, 1, SceneShooterRestart, 0, kBgmBetweenStages},
      {SceneShooterPlay, 6000, 1, SceneShooterRestart, 6000, kBgmBetweenStages},
      {SceneShooterPlay, 11999, 1, SceneShooterRestart, 6000, kBgmBetweenStages},
      {SceneShooterBossFight, 12000, 1, SceneShooterRestart, 12000, kBgmBetweenStages},
      {SceneShooterBossFight, 13500, 1, SceneShooterRestart, 12000, kBgmBetweenStages},
      // The last life lost: the clock is left alone.
      {SceneShooterPlay, 7000, 0, SceneGameOver, 7000, kBgmNone},
      {SceneShooterBossFight, 12500, 0, SceneGameOver, 12500, kBgmNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene " << c.scene << " at " << c.sceneFrame);
    ResetShip();
    Player.lives = c.lives;
    SceneNumber = c.scene;
    // A value that no case expects afterwards, so a missing change of music shows.
    BgmState = kBgmBossLoaded;
    Player.life = -1;
    while (Player.stateTimer < 240) {
      // Set again before each step, so the clock stands at the case's frame however long the death
      // takes.
      SceneFrame = c.sceneFrame;
      Fly();
    }
    EXPECT_EQ(SceneNumber, c.scene);
    Fly();
    EXPECT_EQ(SceneNumber, c.nextScene);
    EXPECT_EQ(SceneFrame, c.nextFrame);
    EXPECT_EQ(BgmState, c.bgm);
  }
}

}  // namespace
