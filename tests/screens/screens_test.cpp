/*
 * Drives the fade screen, the title menu and the pause menus one call at a time and checks what
 * each call leaves in the shared globals and on the screen. Buttons sets the input that the next
 * calls read, and it stays in force until it is set again. SceneNumber carries the main result,
 * since a screen ends or a choice takes effect by changing it. Tests that loop over cases
 * therefore put the globals back to known values before each case.
 */
#include "screens/screens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemy/bullet.h"
#include "platform/platform.h"
#include "shell/game_fixture.h"

namespace {

using platform_test::Argb;
using platform_test::NearColor;
using platform_test::Red;

class ScreensTest : public game_test::GameTest {};

// ------------------------------------------------------------ fade screen

// The draw brightness the fade leaves for frame t's picture, and the
// ScreenBrightness it leaves behind; frame 0 keeps the previous brightness.
int ExpectedDrawBrightness(int t, int previous) {
  // The fade has not applied a brightness of its own yet in this frame.
  if (t == 0) return previous;
  // Frame 1 is black and frame 127 reaches 252. The value drawn trails ScreenBrightness by one
  // step, as that is already 254 after frame 127.
  if (t < 128) return 2 * (t - 1);
  if (t < 278) return 255;
  // Frame 278 gives 254 and frame 405 gives 254 - 2 * 127 = 0; from 406 on the picture stays
  // black.
  if (t < 406) return 254 - 2 * (t - 278);
  return 0;
}

TEST_F(ScreensTest, FadeScreenFollowsItsScheduleAndEndsAfter500Frames) {
  SceneNumber = SceneSplash;
  // 77 is a value the schedule does not produce, so frame 0 shows whether the old brightness was
  // left alone.
  platform::SetDrawBrightness(77, 77, 77);
  std::vector<int> wrong;
  for (int t = 0; t < 500; ++t) {
    // Checked before the call, so the scene may change in the 500th call at the earliest.
    ASSERT_EQ(SceneNumber, SceneSplash) << t;
    platform::ClearScreen();
    RunFadeScreen(SceneTitle);
    // The picture drawn after the fade step shows its brightness.
    platform::DrawBox(0, 0, 4, 4, platform::PackColor(255, 255, 255), 1);
    // One level of difference is allowed for rounding when the brightness scales the white box.
    // Wrong frames are collected so that a shifted schedule gives one failure instead of hundreds.
    if (std::abs(Red(Pixel(1, 1)) - ExpectedDrawBrightness(t, 77)) > 1) wrong.push_back(t);
    if (t == 0) {
      EXPECT_EQ(ScreenBrightness, 0);
    }
    if (t == 127) {
      EXPECT_EQ(ScreenBrightness, 254);
    }
    // The 128 downward steps take 254 to 254 - 2 * 128 = -2, so ScreenBrightness ends below zero
    // without being clamped.
    if (t == 405) {
      EXPECT_EQ(ScreenBrightness, -2);
    }
  }
  // The message is built only when the check fails, so front() is not called on an empty vector.
  EXPECT_TRUE(wrong.empty()) << "first wrong frame " << wrong.front();
  EXPECT_EQ(SceneNumber, SceneTitle);
  // Full brightness and a zero timer are what the next scene and the next fade start from.
  EXPECT_EQ(ScreenBrightness, 255);
  EXPECT_EQ(FadeTimer, 0);
}

TEST_F(ScreensTest, FadeScreenEndsAtAPress) {
  // Frame 0 is a press before the fade has started, frame 200 one while the picture is held at
  // full brightness.
  for (int pressAt : {0, 200}) {
    SCOPED_TRACE(pressAt);
    // The first case has changed the scene and the buttons, so the second needs a fresh start.
    game_test::ResetGameGlobals();
    SceneNumber = SceneGameOver;
    for (int t = 0; t < pressAt; ++t) RunFadeScreen(SceneReset);
    ASSERT_EQ(SceneNumber, SceneGameOver);
    Buttons({ButtonAttack});
    RunFadeScreen(SceneReset);
    EXPECT_EQ(SceneNumber, SceneReset);
    EXPECT_EQ(ScreenBrightness, 255);
    EXPECT_EQ(FadeTimer, 0);
  }
}

// ------------------------------------------------------------ title menu

TEST_F(ScreensTest, TitleCursorTogglesAndConfirms) {
  struct Case {
    int cursor;
    std::initializer_list<Button> buttons;
    int endCursor;
    bool selectSound;
    int scene;
  };
  // With two items, up and down both move to the other one, whichever end the cursor is at.
  const Case cases[] = {
      {0, {ButtonUp}, 1, true, SceneTitle},
      {1, {ButtonUp}, 0, true, SceneTitle},
      {0, {ButtonDown}, 1, true, SceneTitle},
      {1, {ButtonDown}, 0, true, SceneTitle},
      // Up to "end", then down wraps back to "start".
      {0, {ButtonUp, ButtonDown}, 0, true, SceneTitle},
      {1, {}, 1, false, SceneTitle},
      {0, {ButtonAttack}, 0, false, SceneOpeningLoad},
      {1, {ButtonAttack}, 1, false, SceneQuit},
      // The move comes first, then the confirm reads the new cursor.
      {0, {ButtonDown, ButtonAttack}, 1, true, SceneQuit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << ", " << c.buttons.size()
                                    << " buttons, to " << c.scene);
    SceneNumber = SceneTitle;
    TitleCursor = c.cursor;
    // Requests stay set until cleared, so a sound from the case before would be counted in this
    // one.
    ClearSoundRequests();
    Buttons(c.buttons);
    TitleMenu();
    EXPECT_EQ(TitleCursor, c.endCursor);
    EXPECT_EQ(SoundRequest[SeButtonSelect], c.selectSound ? 1 : 0);
    // In this table the confirm sound goes with a change of scene, so one expected value covers
    // both.
    EXPECT_EQ(SoundRequest[SeButtonConfirm], c.scene != SceneTitle ? 1 : 0);
    EXPECT_EQ(SceneNumber, c.scene);
  }
}

TEST_F(ScreensTest, TitleLogsAChoiceOutsideTheMenu) {
  SceneNumber = SceneTitle;
  // The items are 0 and 1. A confirm on 2 must leave the scene as it is and write a log line.
  TitleCursor = 2;
  Buttons({ButtonAttack});
  TitleMenu();
  EXPECT_EQ(SceneNumber, SceneTitle);
  EXPECT_NE(LogText().find("不明なメニューが選択されました\n"), std::string::npos);
}

TEST_F(ScreensTest, TitleButtonsCentreOn150AndTheSelectedOneIsLifted) {
  const uint32_t red = Argb(255, 255, 0, 0), green = Argb(255, 0, 255, 0),
                 blue = Argb(255, 0, 0, 255), yellow = Argb(255, 255, 255, 0);
  std::filesystem::create_directories("dat/img/title");
  // Odd widths: the halving rounds toward zero.
  SolidImage("dat/img/title/start_bottan.png", 101, 20, red);
  SolidImage("dat/img/title/start_bottan_on.png", 101, 20, green);
  SolidImage("dat/img/title/end_bottan.png", 61, 10, blue);
  SolidImage("dat/img/title/end_bottan_on.png", 61, 10, yellow);
  LoadTitleImages();

  // The 101-pixel button starts at 150 - 101 / 2 = 100 and ends at 200; the 61-pixel one runs from
  // 120 to 180. When selected, the start button rises 4 pixels and the end button 2.
  struct Case {
    int cursor;
    int startY, endY;
    uint32_t startColour, endColour;
  };
  for (const Case& c : {Case{0, 296, 400, green, blue}, Case{1, 300, 398, red, yellow}}) {
    SCOPED_TRACE(c.cursor);
    TitleCursor = c.cursor;
    platform::ClearScreen();
    TitleMenu();
    const auto& s = Screen();
    auto at = [&](int x, int y) { return s[y * platform::kScreenWidth + x]; };
    // Setting the alpha bits on the pixel leaves just the colour to compare.
    EXPECT_EQ(at(100, c.startY) | 0xFF000000u, c.startColour);
    EXPECT_EQ(at(200, c.startY + 19) | 0xFF000000u, c.startColour);
    // A tolerance of 0 demands exact black beside and below the button, which pins its left and
    // bottom edges.
    EXPECT_TRUE(NearColor(at(99, c.startY), 0, 0, 0, 0));
    EXPECT_TRUE(NearColor(at(100, c.startY + 20), 0, 0, 0, 0));
    EXPECT_EQ(at(120, c.endY) | 0xFF000000u, c.endColour);
    EXPECT_EQ(at(180, c.endY + 9) | 0xFF000000u, c.endColour);
    EXPECT_TRUE(NearColor(at(181, c.endY), 0, 0, 0, 0));
  }
}

// ------------------------------------------------------------ pause

struct Pausable {
  int scene, pauseScene;
};
// Each playable scene has a pause scene of its own, so the scene number alone tells where resuming
// leads.
constexpr Pausable kPausable[] = {{SceneStagePlay, ScenePauseStage},
                                  {SceneStageTalk, ScenePauseTalk},
                                  {SceneBossFight, ScenePauseBoss},
                                  {SceneShooterPlay, ScenePauseShooter}};

TEST_F(ScreensTest, PauseKeyEntersAndLeavesEachPausableScene) {
  for (const Pausable& p : kPausable) {
    SCOPED_TRACE(p.scene);
    SceneNumber = p.scene;
    // Without a press, CheckPause must leave a running scene alone.
    Buttons({});
    CheckPause();
    EXPECT_EQ(SceneNumber, p.scene);
    Buttons({ButtonPause});
    CheckPause();
    EXPECT_EQ(SceneNumber, p.pauseScene);
    // Held, the key does not count again; the menu alone runs.
    Buttons({ButtonPause}, 2);
    CheckPause();
    EXPECT_EQ(SceneNumber, p.pauseScene);
    // Given without a frame count, the key counts as newly pressed, which is what closes the menu.
    Buttons({ButtonPause});
    CheckPause();
    EXPECT_EQ(SceneNumber, p.scene);
  }
}

TEST_F(ScreensTest, OtherScenesCannotBePaused) {
  // SceneShooterBossFight belongs here although SceneBossFight can be paused.
  for (int scene :
       {SceneSplash, SceneTitle, SceneOpeningTalk, SceneBossTalk, SceneBossDefeatTalk,
        SceneBossApproach, SceneShooterTalk, SceneShooterBossFight, SceneGameOver, SceneFadeOut}) {
    SceneNumber = scene;
    Buttons({ButtonPause});
    CheckPause();
    EXPECT_EQ(SceneNumber, scene);
  }
  // No screen was captured either, so a refused pause leaves no trace.
  EXPECT_EQ(PauseCapture, 0);
}

TEST_F(ScreensTest, PauseShowsTheCapturedFrameAndReusesItsImage) {
  SceneNumber = SceneStagePlay;
  FillScreen(0, 200, 0);
  Buttons({ButtonPause});
  CheckPause();
  const int capture = PauseCapture;
  ASSERT_GT(capture, 0);
  // After the clear, the green can come only from the captured image that the pause scene draws.
  platform::ClearScreen();
  RunSceneWork();
  EXPECT_TRUE(NearColor(Pixel(5, 5), 0, 200, 0));

  // Resume, then pause over a different frame.
  CheckPause();
  // The press set earlier is still in force, so this call resumed the game and the next one pauses
  // again.
  ASSERT_EQ(SceneNumber, SceneStagePlay);
  FillScreen(0, 0, 200);
  CheckPause();
  ASSERT_EQ(SceneNumber, ScenePauseStage);
  // The handle stays the same while the picture changes: a pause overwrites the image instead of
  // making another one.
  EXPECT_EQ(PauseCapture, capture);
  platform::ClearScreen();
  RunSceneWork();
  EXPECT_TRUE(NearColor(Pixel(5, 5), 0, 0, 200));
}

TEST_F(ScreensTest, PauseMenuDrawsARedVeilAndHighlightsTheCursor) {
  // The font must exist before the menu draws its text and before the widths are measured below.
  CreateDialogueFont();
  SceneNumber = ScenePauseStage;
  PausePlayCursor = 1;
  Buttons({});
  CheckPause();
  EXPECT_TRUE(NearColor(Pixel(5, 5), 80, 0, 0));
  // The widest item sets the width of the highlight. The names must match the menu's own and are
  // converted to CP932 before they are measured.
  int maxWidth = 0;
  for (const char* item : {"ゲームに戻る", "タイトルへ戻る", "終了する"})
    maxWidth = std::max(maxWidth,
                        platform::MeasureText(platform::Utf8ToCp932(item).c_str(), DialogueFont));
  ASSERT_GT(maxWidth, 0);
  // Just inside the highlight's left end, beside the text.
  const int x = 320 - maxWidth / 2 - 5;
  // Rows are 20 pixels apart from y = 190, so cursor 1 is probed at 219. The highlight darkens the
  // veil's red from 80 to 80 * 155 / 255 = 48; the rows above and below keep 80.
  EXPECT_TRUE(NearColor(Pixel(x, 190 + 20 * 1 + 9), 80 * 155 / 255, 0, 0, 3));
  EXPECT_TRUE(NearColor(Pixel(x, 190 + 20 * 0 + 9), 80, 0, 0));
  EXPECT_TRUE(NearColor(Pixel(x, 190 + 20 * 2 + 9), 80, 0, 0));
}

// `moves` are single presses made before the confirm; the numbers after them are the state
// expected once the choice is applied.
struct MenuCase {
  const char* name;
  int pauseScene;
  std::vector<Button> moves;
  int scene, stage, bgmState, sceneFrame;
  bool clearsBossBullets = false;
};

TEST_F(ScreensTest, PauseMenuChoices) {
  // Going to the title sets the stage to 0, and quitting sets the frame counter to 0. The talk
  // menu has two items and no resume, so its first item is the title and two presses of up come
  // back to it.
  const MenuCase cases[] = {
      {"resume", ScenePauseStage, {}, SceneStagePlay, 2, kBgmStagePlaying, 500},
      {"resume a boss fight", ScenePauseBoss, {}, SceneBossFight, 2, kBgmStagePlaying, 500},
      {"title from play", ScenePauseShooter, {ButtonDown}, SceneReset, 0, kBgmNone, 500, true},
      {"quit from play",
       ScenePauseStage,
       {ButtonDown, ButtonDown},
       SceneQuit,
       2,
       kBgmStagePlaying,
       0},
      {"down wraps to the first item",
       ScenePauseStage,
       {ButtonDown, ButtonDown, ButtonDown},
       SceneStagePlay,
       2,
       kBgmStagePlaying,
       500},
      {"up wraps to the last item", ScenePauseBoss, {ButtonUp}, SceneQuit, 2, kBgmStagePlaying, 0},
      // The talk's menu leaves the music state alone.
      {"title from a talk", ScenePauseTalk, {}, SceneReset, 0, kBgmStagePlaying, 500},
      {"quit from a talk", ScenePauseTalk, {ButtonDown}, SceneQuit, 2, kBgmStagePlaying, 0},
      {"talk menu wraps",
       ScenePauseTalk,
       {ButtonUp, ButtonUp},
       SceneReset,
       0,
       kBgmStagePlaying,
       500},
  };
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneNumber = c.pauseScene;
    // These starting values differ from what the choices write, so both a missing reset and an
    // unwanted one show up.
    StageIndex = 2;
    BgmState = kBgmStagePlaying;
    SceneFrame = 500;
    BossBulletGroup.state = kBossGroupRunning;
    // An empty frame follows each move, as a release would.
    for (Button move : c.moves) {
      Buttons({move});
      CheckPause();
      Buttons({});
      CheckPause();
    }
    // Moving the cursor alone must not leave the menu.
    ASSERT_EQ(SceneNumber, c.pauseScene);
    Buttons({ButtonAttack});
    CheckPause();
    EXPECT_EQ(SceneNumber, c.scene);
    EXPECT_EQ(StageIndex, c.stage);
    EXPECT_EQ(BgmState, c.bgmState);
    EXPECT_EQ(SceneFrame, c.sceneFrame);
    EXPECT_EQ(BossBulletGroup.state, c.clearsBossBullets ? kBossGroupIdle : kBossGroupRunning);
    // Both cursors return to the first item, whichever menu was used, so the next pause starts at
    // the top.
    EXPECT_EQ(PausePlayCursor, 0);
    EXPECT_EQ(PauseTalkCursor, 0);
  }
}

// The menu's choice is applied first; the pause key then still sends the
// game back to the paused scene.
TEST_F(ScreensTest, PauseAndConfirmInOneFrame) {
  // One step down selects the title. Stage 0 and no music show that the choice was applied,
  // although the pause key then replaces SceneReset with the stage.
  SceneNumber = ScenePauseStage;
  StageIndex = 2;
  BgmState = kBgmStagePlaying;
  Buttons({ButtonDown});
  CheckPause();
  Buttons({ButtonAttack, ButtonPause});
  CheckPause();
  EXPECT_EQ(SceneNumber, SceneStagePlay);
  EXPECT_EQ(StageIndex, 0);
  EXPECT_EQ(BgmState, kBgmNone);

  // In the talk menu one step down is quit; the frame counter at 0 is the part of it that remains
  // after the pause key.
  SceneNumber = ScenePauseTalk;
  SceneFrame = 40;
  Buttons({ButtonDown});
  CheckPause();
  Buttons({ButtonAttack, ButtonPause});
  CheckPause();
  EXPECT_EQ(SceneNumber, SceneStageTalk);
  EXPECT_EQ(SceneFrame, 0);
}

TEST_F(ScreensTest, PauseMenuLogsAChoiceOutsideTheMenu) {
  SceneNumber = ScenePauseBoss;
  // 7 matches no item. The scene stays, but the cursor still goes back to 0, so the next confirm
  // finds a valid item.
  PausePlayCursor = 7;
  Buttons({ButtonAttack});
  CheckPause();
  EXPECT_EQ(SceneNumber, ScenePauseBoss);
  EXPECT_EQ(PausePlayCursor, 0);
  EXPECT_NE(LogText().find("不明なメニューが選択されました\n"), std::string::npos);
}

}  // namespace
