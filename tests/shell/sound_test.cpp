/*
 * Runs the game's music and effect code against a recording sound device, then compares the
 * device's log, a line of text such as "stop@7 del@7", with the one expected. The music test sets
 * the scene, stage and BgmState globals, calls UpdateBgm once per frame and checks the log after
 * the last frame. The effect tests fill SoundEffects with handles, by hand or through
 * LoadSoundEffects, and look for those handles after the @ in the log. As the code under test
 * works on globals, each test begins with the fixture's reset.
 */
#include "shell/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "shell/game_fixture.h"
#include "state/scene.h"

namespace {

using game_test::ResetGameGlobals;
using game_test::SoundRecorderScope;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    // Slots must start at zero: one test expects slot 31 to hold 0 after loading, while the
    // request tests leave 41 there.
    std::memset(SoundEffects, 0, sizeof SoundEffects);
  }
  // Built anew with the fixture before SetUp runs, so a test that never clears the log still
  // starts with an empty one.
  SoundRecorderScope sound;
};

// One frame as the music sees it: the scene after this frame's scene work,
// the stage, and a value the scene work wrote into BgmState (-1: none).
struct Frame {
  int scene;
  int stage = 0;
  // Any negative value leaves BgmState as the previous UpdateBgm left it, so a case can let the
  // state carry over from frame to frame.
  int setState = -1;
};

// One run of frames from startState. The calls field is the whole log, entries parted by single
// spaces, each with its handle after the @: 7 is the music held before the case, 100 the first
// file loaded and 101 the second. Because the log is read only after the last frame, a case fixes
// the order of the calls but not the frame each came in.
struct MusicCase {
  const char* name;
  int startState;
  std::vector<Frame> frames;
  int endState;
  const char* calls;
};

TEST_F(SoundTest, MusicFollowsTheScenes) {
  const MusicCase cases[] = {
      {"new game: title music from the splash, stopped by the opening talk",
       kBgmNone,
       {{SceneSplash},
        {SceneSplash},
        {SceneTitle},
        {SceneTitle},
        {SceneOpeningLoad},
        {SceneOpeningTalk}},
       kBgmBetweenStages,
       "stop@7 del@7 load:dat/bgm/ttl_0.ogg vol127@100 looppoint0@100 loop@100 stop@100"},
      {"stage start: silent talk, music loaded at the start, played a frame later",
       kBgmBetweenStages,
       {{SceneStageLoad},
        {SceneStageTalkLoad},
        {SceneStageTalk, 0, kBgmBetweenStages},
        {SceneStageStart, 0, kBgmBetweenStages},
        {SceneStagePlay},
        {SceneStagePlay}},
       kBgmStagePlaying,
       "stop@7 del@7 load:dat/bgm/stg_0.ogg vol127@100 looppoint1280@100 loop@100"},
      {"death restart reloads the stage music and plays it from its start",
       kBgmStagePlaying,
       {{SceneStagePlay, 1}, {SceneStageRestart, 1, kBgmBetweenStages}, {SceneStagePlay, 1}},
       kBgmStagePlaying,
       "stop@7 del@7 load:dat/bgm/stg_1.ogg vol127@100 looppoint1280@100 loop@100"},
      {"boss music loaded on the approach and started with the fight",
       kBgmStagePlaying,
       {{SceneBossApproach},
        {SceneBossApproach},
        {SceneBossTalk},
        {SceneBossFight},
        {SceneBossFight}},
       kBgmBossPlaying,
       "stop@7 del@7 load:dat/bgm/boss_0.ogg vol127@100 looppoint14250@100 loop@100"},
      {"next stage: silence from the next-stage step, new music at the start",
       kBgmBossPlaying,
       {{SceneBossDefeatLoad},
        {SceneFadeOut},
        {SceneNextStage},
        {SceneStageLoad, 1},
        {SceneStageTalk, 1, kBgmBetweenStages},
        {SceneStageStart, 1, kBgmBetweenStages}},
       kBgmStageLoaded,
       "stop@7 stop@7 del@7 load:dat/bgm/stg_1.ogg vol127@100 looppoint1280@100"},
      {"game over: the title music comes back at the splash",
       kBgmStagePlaying,
       {{SceneGameOver, 0, kBgmNone}, {SceneGameOver}, {SceneReset}, {SceneSplash}, {SceneTitle}},
       kBgmBetweenStages,
       "stop@7 del@7 load:dat/bgm/ttl_0.ogg vol127@100 looppoint0@100 loop@100"},
      {"title from a stage's pause menu",
       kBgmBossPlaying,
       {{ScenePauseBoss}, {SceneReset, 0, kBgmNone}, {SceneSplash}},
       kBgmTitleLoaded,
       "stop@7 del@7 load:dat/bgm/ttl_0.ogg vol127@100 looppoint0@100"},
      {"title from the talk's pause menu: the title stays silent",
       kBgmBetweenStages,
       {{ScenePauseTalk}, {SceneReset}, {SceneSplash}, {SceneTitle}, {SceneOpeningLoad}},
       kBgmBetweenStages,
       ""},
      {"shooting stage: music from the set-up, boss music at the boss",
       kBgmBetweenStages,
       {{SceneShooterLoad, 4},
        {SceneShooterInit, 4},
        {SceneShooterTalk, 4},
        {SceneShooterPlay, 4},
        {SceneShooterBossSetup, 4},
        {SceneShooterBossFight, 4}},
       kBgmBossPlaying,
       "stop@7 del@7 load:dat/bgm/stg_4.ogg vol127@100 looppoint1280@100 loop@100 "
       "stop@100 del@100 load:dat/bgm/boss_4.ogg vol127@101 looppoint14250@101 loop@101"},
      {"a death in the shooting stage restarts its music, and the boss music still comes",
       kBgmStagePlaying,
       {{SceneShooterRestart, 4, kBgmBetweenStages},
        {SceneShooterPlay, 4},
        {SceneShooterBossSetup, 4},
        {SceneShooterBossFight, 4},
        {SceneShooterFadeOut, 4},
        {SceneNextStage, 5}},
       kBgmBetweenStages,
       "stop@7 del@7 load:dat/bgm/stg_4.ogg vol127@100 looppoint1280@100 loop@100 "
       "stop@100 del@100 load:dat/bgm/boss_4.ogg vol127@101 looppoint14250@101 loop@101 "
       "stop@101"},
      {"a death in the shooting boss fight starts the stage music, then the boss music again",
       kBgmBossPlaying,
       {{SceneShooterRestart, 4, kBgmBetweenStages},
        {SceneShooterPlay, 4},
        {SceneShooterBossSetup, 4},
        {SceneShooterBossFight, 4}},
       kBgmBossPlaying,
       "stop@7 del@7 load:dat/bgm/stg_4.ogg vol127@100 looppoint1280@100 loop@100 "
       "stop@100 del@100 load:dat/bgm/boss_4.ogg vol127@101 looppoint14250@101 loop@101"},
      {"after the ending the title stays silent (the music is still between stages since the last "
       "one)",
       kBgmBetweenStages,
       {{SceneEnding, 7}, {SceneReset}, {SceneSplash}, {SceneTitle}},
       kBgmBetweenStages,
       ""},
      {"a stage reached between stages loads and plays in the same frame",
       kBgmBetweenStages,
       {{SceneStagePlay}},
       kBgmStagePlaying,
       "stop@7 del@7 load:dat/bgm/stg_0.ogg vol127@100 looppoint1280@100 loop@100"},
  };
  for (const MusicCase& c : cases) {
    SCOPED_TRACE(c.name);
    sound.device.log.clear();
    // Restarted for each case so that its first load gets handle 100 again, whatever the earlier
    // cases loaded.
    sound.device.nextHandle = 100;
    BgmState = c.startState;
    BgmHandle = 7;
    // The two loop points differ from each other and from the title's 0, so the looppoint entry
    // shows which one was used: 1280 with a stg file, 14250 with a boss file.
    StageLoopPoint = 1280;
    BossLoopPoint = 14250;
    for (const Frame& f : c.frames) {
      SceneNumber = f.scene;
      StageIndex = f.stage;
      // Must come before UpdateBgm, which then sees the state the scene work wrote in the same
      // frame. In the death restart case this is what turns kBgmStagePlaying into a reload of
      // stg_1.
      if (f.setState >= 0) BgmState = f.setState;
      UpdateBgm();
    }
    EXPECT_EQ(BgmState, c.endState);
    EXPECT_EQ(sound.device.log, c.calls);
  }
}

TEST_F(SoundTest, MusicPathIsRecordedEvenWhenTheFileIsMissing) {
  sound.device.loadsFail = true;
  LoadBgm("boss", 3);
  EXPECT_EQ(LastMusicPath, "dat/bgm/boss_3.ogg");
  // Zero and negative handles both count as a failed load here.
  EXPECT_LE(BgmHandle, 0);
}

// One request to one slot. The playing flag says whether the slot's handle is already sounding
// when the request is handled; a request value of 2 is expected to make no call.
struct RequestCase {
  int slot;
  int request;
  bool playing;
  const char* calls;
};

TEST_F(SoundTest, RequestsRestartTheirSlotButEnemyDeathFinishesFirst) {
  const RequestCase cases[] = {
      {SePlayerAttack, 1, false, "play@10"},
      {SePlayerAttack, 1, true, "stop@10 play@10"},
      {SeEnemyDeath, 1, true, ""},
      {SeEnemyDeath, 1, false, "play@18"},
      {SeHit1, 2, false, ""},
      {31, 1, false, "play@41"},
  };
  // Handle 10 + slot lets the log be read back to the slot: play@18 is slot 8 and play@41 is slot
  // 31.
  for (int i = 0; i < kSoundSlots; ++i) SoundEffects[i] = 10 + i;
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.slot);
    sound.device.log.clear();
    // The expected log covers all slots, so a request left from the case before, such as the enemy
    // death that was not played, must not remain.
    ClearSoundRequests();
    SoundRequest[c.slot] = c.request;
    // The device keeps its playing flags by handle, not by slot, hence the 10 +.
    sound.device.playing[10 + c.slot] = c.playing;
    PlayRequestedSounds();
    sound.device.playing[10 + c.slot] = false;
    EXPECT_EQ(sound.device.log, c.calls);
  }
}

TEST_F(SoundTest, RequestsPlayInSlotOrderOncePerFrame) {
  for (int i = 0; i < kSoundSlots; ++i) SoundEffects[i] = 10 + i;
  SoundRequest[SeButtonSelect] = 1;
  SoundRequest[SePlayerJump] = 1;
  PlayRequestedSounds();
  // Handles 13 and 22 are slots 3 and 12, so the lower slot sounds first.
  EXPECT_EQ(sound.device.log, "play@13 play@22");
}

TEST_F(SoundTest, EffectsLoadInSlotOrderThenTakeTheirVolumes) {
  LoadSoundEffects();
  const std::string& log = sound.device.log;
  // 31 loads, then 31 volumes; nothing is loaded into slot 31.
  const auto firstVolume = log.find("vol");
  ASSERT_NE(firstVolume, std::string::npos);
  const std::string loads = log.substr(0, firstVolume);
  // The cut falls just before the first "vol", so every load entry keeps the space after it and 31
  // spaces mean 31 loads. This holds only while no path contains a space or "vol".
  EXPECT_EQ(std::count(loads.begin(), loads.end(), ' '), 31);
  EXPECT_EQ(log.find("load:", firstVolume), std::string::npos);
  EXPECT_NE(loads.find("load:dat/se/pelune/damage.wav load:dat/se//pelune/death.wav "),
            std::string::npos);
  // Handles count up from 100 in load order, so slot 6 gets 106 and slot 30, the last one loaded,
  // gets 130.
  EXPECT_EQ(SoundEffects[SePlayerDeath], 106);
  EXPECT_EQ(SoundEffects[SeYumeliTamaDai], 130);
  EXPECT_EQ(SoundEffects[31], 0);
  EXPECT_NE(log.find("vol2@104 vol32@105 vol128@106 "), std::string::npos);
  EXPECT_TRUE(log.ends_with("vol32@130"));
}

// Every slot's volume goes to that slot's own handle, slot by slot: the
// volumes of the game's sound table, 0..255.
TEST_F(SoundTest, EverySlotTakesItsOwnVolume) {
  // Indexed by slot: entry 4 is 2, so with handle 104 the log must have "vol2@104".
  constexpr int kVolumes[31] = {8,  16, 128, 16, 2,  32, 128, 32, 32, 2,  48, 32, 32, 32, 32, 32,
                                16, 8,  16,  8,  16, 16, 16,  32, 32, 32, 32, 32, 64, 32, 32};
  LoadSoundEffects();
  const std::string& log = sound.device.log;
  std::vector<std::string> volumes;
  // For the last entry find gives npos, and substr then simply takes the rest of the log.
  for (size_t at = log.find("vol"); at != std::string::npos; at = log.find("vol", at + 1))
    volumes.push_back(log.substr(at, log.find(' ', at) - at));
  // Has to stop the test on failure, since the loop below indexes 31 entries.
  ASSERT_EQ(volumes.size(), 31u) << log;
  for (int slot = 0; slot < 31; ++slot) {
    EXPECT_EQ(volumes[static_cast<size_t>(slot)],
              "vol" + std::to_string(kVolumes[slot]) + "@" + std::to_string(SoundEffects[slot]))
        << "slot " << slot;
  }
  // Each slot has a handle of its own.
  std::vector<int> handles(SoundEffects, SoundEffects + 31);
  // Sorting brings equal handles side by side, which adjacent_find needs, and puts the smallest in
  // front, so one check shows that all are above zero.
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
  EXPECT_GT(handles.front(), 0);
}

}  // namespace
