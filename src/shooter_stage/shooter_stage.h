// The shooting stage's scrolling backdrop.
#pragma once

extern int ShooterBackImage;
extern int CloudImage;
extern int MoonImage;

// The back layer, the moon and the clouds, placed by the stage clock.
void DrawShooterBackground();
