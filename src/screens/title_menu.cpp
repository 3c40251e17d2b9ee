/*
 * Loads the title pictures and runs the title menu a frame at a time. TitleMenu draws with the
 * handles LoadTitleImages fills, so the loading has to come first. It draws from TitleCursor
 * before it reads the buttons, so a cursor move shows on the next frame. A confirmed choice takes
 * effect through SceneNumber.
 */
#include "platform/platform.h"
#include "screens/screens.h"
#include "state/buttons.h"
#include "state/scene.h"
#include "state/sound.h"

int TitleBackImage = 0;
int StartButtonImage = 0, StartButtonOnImage = 0;
int EndButtonImage = 0, EndButtonOnImage = 0;

void LoadTitleImages() {
  TitleBackImage = platform::LoadImage("dat/img/title/start_back.png");
  StartButtonImage = platform::LoadImage("dat/img/title/start_bottan.png");
  StartButtonOnImage = platform::LoadImage("dat/img/title/start_bottan_on.png");
  EndButtonImage = platform::LoadImage("dat/img/title/end_bottan.png");
  EndButtonOnImage = platform::LoadImage("dat/img/title/end_bottan_on.png");
}

void TitleMenu() {
  int w0 = 0, w1 = 0, h = 0;
  platform::GetImageSize(StartButtonImage, &w0, &h);
  platform::GetImageSize(EndButtonImage, &w1, &h);
  // Both buttons centre on x = 150; the selected one is lifted a little.
  const int startX = 150 - w0 / 2, startY = TitleCursor == 0 ? 296 : 300;
  const int endX = 150 - w1 / 2, endY = TitleCursor == 1 ? 398 : 400;
  platform::DrawImage(startX, startY, StartButtonImage, 1);
  platform::DrawImage(endX, endY, EndButtonImage, 1);
  // Goes over the plain picture at the same place, so it has to be drawn second.
  if (TitleCursor == 0) platform::DrawImage(startX, startY, StartButtonOnImage, 1);
  if (TitleCursor == 1) platform::DrawImage(endX, endY, EndButtonOnImage, 1);
  // The draws above use whatever brightness was set before the call; later ones start from full.
  platform::SetDrawBrightness(255, 255, 255);

  // Up and down both toggle between the two buttons; both in one frame
  // toggle twice.
  if (ButtonPressed(ButtonUp)) {
    TitleCursor = TitleCursor == 1 ? 0 : 1;
    SoundRequest[SeButtonSelect] = 1;
  }
  if (ButtonPressed(ButtonDown)) {
    TitleCursor = TitleCursor == 0 ? 1 : 0;
    SoundRequest[SeButtonSelect] = 1;
  }
  // The cursor is read after the moves above, so Down and Attack in one frame confirm the newly
  // selected button.
  if (ButtonPressed(ButtonAttack)) {
    SoundRequest[SeButtonConfirm] = 1;
    switch (TitleCursor) {
      case 0:
        SceneNumber = SceneOpeningLoad;
        break;
      case 1:
        SceneNumber = SceneQuit;
        break;
      default:
        platform::WriteLog("不明なメニューが選択されました\n");
        break;
    }
  }
}
