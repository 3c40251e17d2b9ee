// Dialogue scripts and their playback: portraits, the text box, the
// two-byte reveal, page advance and fast-forward.
#pragma once

#include "state/dialogue.h"

constexpr int kPortraitImages = 60;
// "HGPｺﾞｼｯｸE" in code page 932: the face of the dialogue, in half-width katakana.
constexpr char kDialogueFace[] =
    "HGP\xBA\xDE\xBC\xAF\xB8"
    "E";

// The text box's picture and the alpha it is drawn with (the game's own
// message boxes are framed with it too).
constexpr char kTextBoxPicture[] = "dat/img/adv/adv_textbox.png";
constexpr int kTextBoxAlpha = 150;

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
