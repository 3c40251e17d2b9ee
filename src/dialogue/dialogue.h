// Dialogue scripts and their playback: portraits, the text box, the
// two-byte reveal, page advance and fast-forward.
#pragma once

#include "dialogue/dialogue_state.h"

constexpr int kDialogueLines = 99;  // 98 lines and the end marker
constexpr int kNameBytes = 50;
constexpr int kTextBytes = 256;
// The longest text kept. Keeping it even means the reveal, two bytes at a
// time, always meets the terminating NUL inside the field.
constexpr int kTextKept = kTextBytes - 2;
constexpr int kPageLines = 5;
constexpr int kPortraitImages = 60;
// "HGPｺﾞｼｯｸE" in code page 932: the face of the dialogue, in half-width katakana.
constexpr char kDialogueFace[] =
    "HGP\xBA\xDE\xBC\xAF\xB8"
    "E";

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

// Index character x 10 + expression; 0 draws nothing.
extern int PortraitImages[kPortraitImages];
extern int TextBoxImage;
// Serves the dialogue and the pause menus' items.
extern int DialogueFont;

// Reads "dat/csv/<a>_<b>.csv" into DialogueLines.
void LoadDialogue(int a, int b);
// The portrait fields of record LineIndex into the two Portraits slots.
void ApplyDialogueLine();
// One frame of the running script over whatever the scene drew; sets
// SceneNumber to next when the script ends.
void RunDialogue(int next);
void DrawPortraits();
void LoadPortraitImages();
// The portrait files LoadPortraitImages reads, for the content check:
// index 0..PortraitFileCount()-1 gives a path, anything else null.
int PortraitFileCount();
const char* PortraitFilePath(int index);
void CreateDialogueFont();
