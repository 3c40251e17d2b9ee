// The screens around the play: the still pictures with their fade, the
// title menu and the pause menus.
#pragma once

extern int SplashImage;
extern int GameOverImage;
extern int EndingImage;
extern int TitleBackImage;
extern int StartButtonImage, StartButtonOnImage;
extern int EndButtonImage, EndButtonOnImage;

// Frame counter of the still screens' fade.
extern int FadeTimer;
// 0 = start, 1 = end; kept between visits of the title.
extern int TitleCursor;
extern int PauseTalkCursor;
extern int PausePlayCursor;
// The screen as it was when the pause began; one image, reused by every pause.
extern int PauseCapture;
extern int PauseTitleFont;

void LoadScreenImages();
void LoadTitleImages();
void CreatePauseTitleFont();

// Fades the still picture in, holds it, fades it out; after 500 frames, or
// at a press of ButtonAttack, SceneNumber becomes next.
void RunFadeScreen(int next);
void TitleMenu();

// Draws a pause menu and moves its cursor. items are code page 932 text.
void DrawPauseMenu(const char* const* items, int count, int& cursor);
void PauseMenuTalk();
void PauseMenuPlay(int resumeScene);
// CheckPause is declared with the other frame steps in shell/frame_hooks.h.
