// The screens around the play: the still pictures with their fade, the
// title menu and the pause menus.
#pragma once

extern int SplashImage;
extern int GameOverImage;
extern int EndingImage;
extern int TitleBackImage;
extern int StartButtonImage, StartButtonOnImage;
extern int EndButtonImage, EndButtonOnImage;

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
// Enters or leaves the pause scenes; a step of each frame after the scene
// work.
void CheckPause();
// The same with the window's focus lost in this frame given (CheckPause
// takes it from the platform when PauseOnFocusLoss is on).
void CheckPauseWithFocus(bool focusLost);
// Off unless the run has a window, no replay and the setting on.
extern bool PauseOnFocusLoss;
