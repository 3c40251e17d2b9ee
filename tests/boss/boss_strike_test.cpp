// The boss's close strikes: their boxes by facing, their damage and hurt
// kind, their count-down, and what they do to the player.
#include <gtest/gtest.h>

#include <string>

#include "boss/boss_world.h"
#include "shell/sound.h"

namespace {

// The boss stands here in each test, so the boxes in the case table are world positions worked out
// from it: MalletRight's box A, 970 to 1050, is kBx - 30 to kBx + 50.
constexpr double kBx = 1000, kBy = 500;

struct StrikeCase {
  const char* name;
  void (*set)();
  int facingRight;
  int damage, hurtKind, duration, pose, sound;  // sound -1: none
  Box boxA, boxB;
};

std::ostream& operator<<(std::ostream& os, const StrikeCase& c) { return os << c.name; }

class Strikes : public ::testing::Test {
 protected:
  void SetUp() override {
    stage_test::ResetWorld();
    Boss.state = kBossFighting;
    Boss.x = kBx;
    Boss.y = kBy;
  }
};

class StrikeSetUp : public Strikes, public ::testing::WithParamInterface<StrikeCase> {};

void ExpectBox(const Box& got, const Box& want, const char* which) {
  EXPECT_EQ(got.x1, want.x1) << which;
  EXPECT_EQ(got.y1, want.y1) << which;
  EXPECT_EQ(got.x2, want.x2) << which;
  EXPECT_EQ(got.y2, want.y2) << which;
}

TEST_P(StrikeSetUp, PlacesBothBoxesInFrontOfTheBoss) {
  const StrikeCase& c = GetParam();
  Boss.facingRight = static_cast<uint8_t>(c.facingRight);
  // A count left over from an earlier strike; the timer check below passes only if the set-up
  // function puts it back to 0.
  BossStrike.timer = 12;
  ClearSoundRequests();
  c.set();
  const BossStrikeRecord& s = BossStrike;
  EXPECT_EQ(s.active, 1);
  EXPECT_EQ(s.timer, 0);
  EXPECT_EQ(s.damage, c.damage);
  EXPECT_EQ(s.hurtKind, c.hurtKind);
  EXPECT_EQ(s.duration, c.duration);
  EXPECT_EQ(Boss.pose, c.pose);
  // Goes through every slot, so a second, unwanted request fails too. With sound -1 no slot
  // matches, and all of them must be 0.
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    EXPECT_EQ(SoundRequest[slot], slot == c.sound ? 1 : 0) << slot;
  }
  ExpectBox(s.boxA, c.boxA, "A");
  ExpectBox(s.boxB, c.boxB, "B");
}

// Each left-hand box is the right-hand one mirrored about x = 1000, with its edges swapped so that
// x1 stays the smaller: 1050..1120 becomes 880..950. The potion's box A, 850..1150, is centred on
// the boss and so is the same both ways.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StrikeSetUp,
    ::testing::Values(
        StrikeCase{"MalletRight", SetStrikeA, 1, 30, kHurtBlownAway, 30, kBossSwing, SeOlvadeKusuri,
                   Box{970, 430, 1050, 450}, Box{1050, 450, 1120, 540}},
        StrikeCase{"MalletLeft", SetStrikeA, 0, 30, kHurtBlownAway, 30, kBossSwing, SeOlvadeKusuri,
                   Box{950, 430, 1030, 450}, Box{880, 450, 950, 540}},
        StrikeCase{"BeamRight", SetStrikeB, 1, 1, kHurtFlinch, 100, kBossBeam, SeSaruneOptic3,
                   Box{970, 430, 1050, 450}, Box{1000, 450, 1600, 540}},
        StrikeCase{"BeamLeft", SetStrikeB, 0, 1, kHurtFlinch, 100, kBossBeam, SeSaruneOptic3,
                   Box{950, 430, 1030, 450}, Box{400, 450, 1000, 540}},
        StrikeCase{"PotionRight", SetStrikeC, 1, 1, kHurtFlinch, 100, kBossSwing, -1,
                   Box{850, 300, 1150, 550}, Box{1000, 450, 1300, 540}},
        StrikeCase{"PotionLeft", SetStrikeC, 0, 1, kHurtFlinch, 100, kBossSwing, -1,
                   Box{850, 300, 1150, 550}, Box{700, 450, 1000, 540}}),
    [](const ::testing::TestParamInfo<StrikeCase>& info) { return std::string(info.param.name); });

TEST_F(Strikes, LastsDurationPlusOneFramesThenShowsTheBossIdle) {
  struct Case {
    void (*set)();
    int duration;
  };
  for (const Case& c : {Case{SetStrikeA, 30}, Case{SetStrikeB, 100}}) {
    const int duration = c.duration;
    c.set();
    // The strike is still active when its timer equals the duration. For the mallet, updates 1 to
    // 30 leave the timer at 1 to 30, and the 31st ends it and clears the timer.
    for (int i = 1; i <= duration; ++i) {
      UpdateBossAttacks();
      ASSERT_EQ(BossStrike.active, 1) << i;
      ASSERT_EQ(BossStrike.timer, i);
    }
    UpdateBossAttacks();
    EXPECT_EQ(BossStrike.active, 0);
    EXPECT_EQ(BossStrike.timer, 0);
    EXPECT_EQ(Boss.pose, kBossIdle);
    // An ended strike counts no further and leaves the pose alone.
    Boss.pose = kBossRun;
    UpdateBossAttacks();
    EXPECT_EQ(BossStrike.timer, 0);
    EXPECT_EQ(Boss.pose, kBossRun);
  }
}

TEST_F(Strikes, BoxesStayWhereTheyWereSetAndANewStrikeStartsAfresh) {
  Boss.facingRight = 1;
  SetStrikeA();
  // A copy, since the record itself is what the later check compares with it.
  const Box placed = BossStrike.boxB;
  Boss.x += 300;
  for (int i = 0; i < 20; ++i) UpdateBossAttacks();
  ExpectBox(BossStrike.boxB, placed, "after moving");
  // The mallet is only 20 frames into its 30, so this replaces a running strike. The beam's box B
  // starts at the boss's own x when facing right, which is now 1300 instead of 1000.
  SetStrikeB();
  EXPECT_EQ(BossStrike.timer, 0);
  EXPECT_EQ(BossStrike.duration, 100);
  EXPECT_EQ(BossStrike.boxB.x1, Boss.x);
}

TEST_F(Strikes, TheMalletBlowsThePlayerAwayAndTheBeamOnlyMakesHerFlinch) {
  struct Case {
    void (*set)();
    int life, hurtKind;
  };
  for (const Case& c : {Case{SetStrikeA, 90, kHurtBlownAway}, Case{SetStrikeB, 119, kHurtFlinch}}) {
    // A fresh player for each strike, so the first hit's hurt state and lost life do not carry
    // over into the second.
    ResetPlayer();
    // The point 1080, 500 lies in box B of both strikes: 1050..1120 and 1000..1600 across,
    // 450..540 down.
    Player.x = kBx + 80;  // in front of a boss facing right
    Player.y = kBy;
    RefreshPlayerShape();
    Boss.facingRight = 1;
    c.set();
    CheckPlayerDamage();
    EXPECT_EQ(Player.state, kPlayerHurt);
    EXPECT_EQ(Player.life, c.life);
    EXPECT_EQ(Player.hurtKind, c.hurtKind);
  }
  // Behind the boss nothing reaches her.
  ResetPlayer();
  Player.x = kBx - 200;
  Player.y = kBy;
  RefreshPlayerShape();
  // The boss still faces right from the loop, so the mallet's boxes begin at x = 970, well clear
  // of the player at 800.
  SetStrikeA();
  CheckPlayerDamage();
  EXPECT_EQ(Player.state, kPlayerNormal);
}

}  // namespace
