// The dialogue table: the lines of the loaded script, the portraits and
// the revealed page, and the playback position.
#pragma once

constexpr int kDialogueLines = 99;  // 98 lines and the end marker
constexpr int kNameBytes = 50;
constexpr int kTextBytes = 256;
// The longest text kept. Keeping it even means the reveal, two bytes at a
// time, always meets the terminating NUL inside the field.
constexpr int kTextKept = kTextBytes - 2;
constexpr int kPageLines = 5;

struct DialogueLine {
  // A name of 50 bytes with no comma is kept whole; the spare byte holds
  // its terminator.
  char name[kNameBytes + 1];
  int character1, shown1, speaking1, expression1;
  int x1, y1;
  int character2, shown2, speaking2, expression2;
  int x2, y2;
  char text[kTextBytes];
};

// Not cleared between scripts: a load overwrites records from 0 on and
// marks the record after its last line with "X". Before the first load
// record 0 is already such a marker.
extern DialogueLine DialogueLines[kDialogueLines];

struct PortraitState {
  int shown, speaking, mirrored, character, expression;
  int x, y;  // centre on screen
};
extern PortraitState Portraits[2];

// The revealed part of each line of the page, at the records' byte offsets.
extern char PageText[kPageLines][kTextBytes];

// Playback position of the running dialogue script.
extern int LineIndex;  // record being shown
extern int CharPos;    // byte offset of the reveal, always even
extern int ShownLine;  // page line being revealed, 0..4
