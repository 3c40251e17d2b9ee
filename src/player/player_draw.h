// The heroine's sprite and the status display.
#pragma once

void LoadPlayerImages();
void DrawPlayer();
void DrawStatus();
void DrawCombo();
