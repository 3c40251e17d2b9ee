#include "platform/platform.h"
#include "shell/input.h"
#include "shell/scene.h"

int SceneNumber = SceneBoot;
int StageIndex = 0;
int SceneFrame = 0;
int ScreenBrightness = 255;

namespace {

using SceneWork = void (*)();

void Boot() {
  StageIndex = 0;
  SceneNumber = SceneReset;
}

void Reset() {
  SetDefaultKeyConfig();
  ScreenBrightness = 255;
  SceneNumber = SceneSplash;
}

void Nothing() {}

void Quit() { platform::EndPlatform(); }

SceneWork SceneTable[kSceneCount] = {};

struct SceneTableInit {
  SceneTableInit() {
    for (auto& w : SceneTable) w = Nothing;
    SceneTable[SceneBoot] = Boot;
    SceneTable[SceneReset] = Reset;
    SceneTable[SceneQuit] = Quit;
  }
} sceneTableInit;

}  // namespace

void RunSceneWork() {
  // Scenes outside the table (12, 20, 21, or anything a bad write left) do
  // no work, as the unused numbers always did.
  if (SceneNumber < 0 || SceneNumber >= kSceneCount) return;
  SceneTable[SceneNumber]();
}
