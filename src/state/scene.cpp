/*
 * Starts the game at SceneBoot, at full brightness and with direct start off.
 */
#include "state/scene.h"

int SceneNumber = SceneBoot;
int StageIndex = 0;
int SceneFrame = 0;
int ScreenBrightness = 255;
int DirectStartStage = -1;

int FadeTimer = 0;
int TitleCursor = 0;
int PauseTalkCursor = 0;
int PausePlayCursor = 0;
