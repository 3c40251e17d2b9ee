// Start-up, the paced frame loop and shutdown.
#pragma once

#include <functional>

#include "shell/command_line.h"

// Runs the game as the options say; returns the program's exit status.
int RunGame(const RunOptions& options);

// One frame's fixed sequence after input: the sound requests are cleared,
// the scene works, the frame-rate figure is drawn, then music, sound effects
// and the pause check. Returns false when the scene shut the game down.
bool RunFrameWork();

// One frame without pacing or presentation, after the frame's input was
// injected: the messages, the cleared back buffer, the button counters and
// the frame's work. The frame loop runs it, and so do tools and tests that
// drive the game in their own process. afterMessages, when given, sees the
// messages' outcome (true: a close request) before anything reads them.
// Returns false when the frame ended the run (a close request or the quit
// scene).
bool AdvanceFrame(const std::function<void(bool closing)>& afterMessages = {});
