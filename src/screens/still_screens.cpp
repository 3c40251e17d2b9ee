#include "platform/platform.h"
#include "screens/screens.h"
#include "state/buttons.h"
#include "state/scene.h"

int SplashImage = 0;
int GameOverImage = 0;
int EndingImage = 0;

namespace {

constexpr int kFadeInEnd = 128;
constexpr int kHoldEnd = 278;
constexpr int kFadeOutEnd = 406;
constexpr int kScreenLength = 500;

}  // namespace

void LoadScreenImages() {
  SplashImage = platform::LoadImage("dat/img/title/quenta.png");
  GameOverImage = platform::LoadImage("dat/img/title/gameover.png");
  EndingImage = platform::LoadImage("dat/img/title/fin.png");
}

// The first frame only zeroes the brightness, so the picture of that frame
// still shows with whatever draw brightness the previous scene left.
void RunFadeScreen(int next) {
  const int t = FadeTimer;
  const int b = ScreenBrightness;
  if (t == 0) {
    ScreenBrightness = 0;
  } else if (t < kFadeInEnd) {
    platform::SetDrawBrightness(b, b, b);
    ScreenBrightness = b + 2;
  } else if (t < kHoldEnd) {
    platform::SetDrawBrightness(255, 255, 255);
  } else if (t < kFadeOutEnd) {
    platform::SetDrawBrightness(b, b, b);
    ScreenBrightness = b - 2;
  }
  FadeTimer = t + 1;
  if (ButtonPressed(ButtonAttack) || FadeTimer == kScreenLength) {
    SceneNumber = next;
    ScreenBrightness = 255;
    FadeTimer = 0;
  }
}
