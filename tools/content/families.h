// One writer per family of content. main.cpp runs them all; each writes its
// files through the Output and nothing else.
#pragma once

#include "content/output.h"

namespace content {

void WritePlayerArt(Output& out);    // player sprites and the status display
void WriteEnemyArt(Output& out);     // enemies and their bullet
void WriteEffectArt(Output& out);    // additive effect images, GO sign, sparkle
void WriteStageArt(Output& out);     // side-stage background and tiles
void WriteBossArt(Output& out);      // the four bosses, their bullets, the boss bar
void WriteShooterArt(Output& out);   // shooting-stage layers, ship, shots, boss
void WriteScreenArt(Output& out);    // splash, title, buttons, still screens, text box
void WritePortraitArt(Output& out);  // dialogue portraits
void WriteSounds(Output& out);       // sound effects
void WriteMusic(Output& out);        // music tracks
void WriteStages(Output& out);       // side stages: lines, tiles, sections, placements
void WriteSchedule(Output& out);     // the shooting stage's schedule
void WriteScripts(Output& out);      // the dialogue scripts
void WriteIcons(Output& out);        // the desktop icons (outside dat/)
// The music one track at a time, so the tracks can be shared among threads.
int MusicTrackCount();
void WriteMusicTrack(Output& out, int index);

}  // namespace content
