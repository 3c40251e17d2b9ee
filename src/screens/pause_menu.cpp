#include <algorithm>
#include <string>

#include "boss/boss_attacks.h"
#include "dialogue/dialogue.h"
#include "platform/platform.h"
#include "platform/preferences.h"
#include "screens/screens.h"
#include "state/buttons.h"
#include "state/scene.h"
#include "state/sound.h"

int PauseCapture = 0;
int PauseTitleFont = 0;
bool PauseOnFocusLoss = false;

namespace {

constexpr int kMenuTop = 190;
constexpr int kItemStep = 20;

// The menu texts in code page 932, converted once.
struct PauseTexts {
  std::string title = platform::Utf8ToCp932("一時停止");
  std::string toTitle = platform::Utf8ToCp932("タイトルへ戻る");
  std::string quit = platform::Utf8ToCp932("終了する");
  std::string resume = platform::Utf8ToCp932("ゲームに戻る");
  const char* talkItems[2] = {toTitle.c_str(), quit.c_str()};
  const char* playItems[3] = {resume.c_str(), toTitle.c_str(), quit.c_str()};
};

const PauseTexts& Texts() {
  static const PauseTexts texts;
  return texts;
}

void LogUnknownChoice() { platform::WriteLog("不明なメニューが選択されました\n"); }

// One off-screen image serves every pause: each pause copies the screen
// into it again instead of making a new one.
void CaptureScreenForPause() {
  if (PauseCapture <= 0)
    PauseCapture =
        platform::MakeDrawableImage(platform::kScreenWidth, platform::kScreenHeight, false);
  platform::CaptureScreen(0, 0, platform::kScreenWidth, platform::kScreenHeight, PauseCapture);
}

void PauseFrom(int pauseScene) {
  CaptureScreenForPause();
  SceneNumber = pauseScene;
}

}  // namespace

void CreatePauseTitleFont() {
  // The dialogue's face, larger and heavier.
  PauseTitleFont =
      platform::CreateFontToHandle(kDialogueFace, 28, 6, platform::kFontAntialiasedEdge);
}

void DrawPauseMenu(const char* const* items, int count, int& cursor) {
  const unsigned white = platform::PackColor(255, 255, 255);
  platform::SetBlendMode(platform::kBlendAlpha, 80);
  platform::DrawBox(0, 0, platform::kScreenWidth, platform::kScreenHeight,
                    platform::PackColor(255, 0, 0), 1);
  platform::SetBlendMode(platform::kBlendNone, 255);

  const char* title = Texts().title.c_str();
  platform::DrawTextWithFont(320 - platform::MeasureText(title, PauseTitleFont) / 2, 160, white,
                             PauseTitleFont, "%s", title);

  int maxWidth = 0;
  for (int i = 0; i < count; ++i)
    maxWidth = std::max(maxWidth, platform::MeasureText(items[i], DialogueFont));
  const int left = 320 - maxWidth / 2;

  if (ButtonPressed(ButtonUp)) cursor = cursor == 0 ? count - 1 : cursor - 1;
  if (ButtonPressed(ButtonDown)) cursor = cursor == count - 1 ? 0 : cursor + 1;

  const int top = kMenuTop + kItemStep * cursor;
  platform::SetBlendMode(platform::kBlendAlpha, 100);
  platform::DrawBox(left - 10, top, left + maxWidth + 10, top + 18, platform::PackColor(0, 0, 0),
                    1);
  platform::SetBlendMode(platform::kBlendNone, 255);

  for (int i = 0; i < count; ++i)
    platform::DrawTextWithFont(320 - platform::MeasureText(items[i], DialogueFont) / 2,
                               kMenuTop + kItemStep * i, white, DialogueFont, "%s", items[i]);
}

void PauseMenuTalk() {
  DrawPauseMenu(Texts().talkItems, 2, PauseTalkCursor);
  if (!ButtonPressed(ButtonAttack)) return;
  switch (PauseTalkCursor) {
    case 0:
      StageIndex = 0;
      SceneNumber = SceneReset;
      break;
    case 1:
      SceneFrame = 0;
      SceneNumber = SceneQuit;
      break;
    default:
      LogUnknownChoice();
      break;
  }
  PauseTalkCursor = 0;
}

void PauseMenuPlay(int resumeScene) {
  DrawPauseMenu(Texts().playItems, 3, PausePlayCursor);
  if (!ButtonPressed(ButtonAttack)) return;
  switch (PausePlayCursor) {
    case 0:
      SceneNumber = resumeScene;
      break;
    case 1:
      ClearBossBulletGroup();
      BgmState = kBgmNone;
      StageIndex = 0;
      SceneNumber = SceneReset;
      break;
    case 2:
      SceneFrame = 0;
      SceneNumber = SceneQuit;
      break;
    default:
      LogUnknownChoice();
      break;
  }
  PausePlayCursor = 0;
}

void CheckPause() {
  // Taken every frame, so that a focus lost while pausing was off or in
  // another scene does not pause later.
  const bool focusLost = platform::TakeFocusLoss();
  CheckPauseWithFocus(focusLost && PauseOnFocusLoss);
}

// In the pause scenes the menu runs first, so a choice and the pause key in
// one frame apply the choice and then still go back to the paused scene. A
// lost focus pauses the four scenes the pause key pauses, as the key would;
// it never leaves a pause.
void CheckPauseWithFocus(bool focusLost) {
  const bool pausePressed = ButtonPressed(ButtonPause);
  const bool pause = pausePressed || focusLost;
  switch (SceneNumber) {
    case SceneStagePlay:
      if (pause) PauseFrom(ScenePauseStage);
      break;
    case SceneStageTalk:
      if (pause) PauseFrom(ScenePauseTalk);
      break;
    case SceneBossFight:
      if (pause) PauseFrom(ScenePauseBoss);
      break;
    case SceneShooterPlay:
      if (pause) PauseFrom(ScenePauseShooter);
      break;
    case ScenePauseTalk:
      PauseMenuTalk();
      if (pausePressed) SceneNumber = SceneStageTalk;
      break;
    case ScenePauseStage:
      PauseMenuPlay(SceneStagePlay);
      if (pausePressed) SceneNumber = SceneStagePlay;
      break;
    case ScenePauseBoss:
      PauseMenuPlay(SceneBossFight);
      if (pausePressed) SceneNumber = SceneBossFight;
      break;
    case ScenePauseShooter:
      PauseMenuPlay(SceneShooterPlay);
      if (pausePressed) SceneNumber = SceneShooterPlay;
      break;
    default:
      break;
  }
}
