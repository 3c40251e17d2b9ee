// Playback position of the running dialogue script.
#pragma once

extern int LineIndex;  // record being shown
extern int CharPos;    // byte offset of the reveal, always even
extern int ShownLine;  // page line being revealed, 0..4
