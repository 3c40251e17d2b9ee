// Where the side stage stands: the section being played and the camera.
#pragma once

extern int StageState;  // 0 enter forwards, 1 enter backwards, 2 play, 3/4 leave, 5 last section
extern int SectionIndex;
extern int LastSection;
extern double SectionX, SectionY;
extern int SectionWidth, SectionHeight;
extern int SectionCleared;
extern int SectionChangeFrame;
extern double CameraX, CameraY;
extern int CameraOffsetX, CameraOffsetY;
extern int MapWidth, MapHeight;
