// Start-up, the paced frame loop and shutdown.
#pragma once

#include "shell/command_line.h"

// Runs the game as the options say; returns the program's exit status.
int RunGame(const RunOptions& options);

// One frame's fixed sequence after input: the sound requests are cleared,
// the scene works, the frame-rate figure is drawn, then music, sound effects
// and the pause check. Returns false when the scene shut the game down.
bool RunFrameWork();
