// The sound requests of a frame and the music's state.
#pragma once

#include <string>

constexpr int kSoundSlots = 32;

// The effect slots; other parts of the game name the slot they request.
enum SoundSlot : int {
  SePlayerAttack = 0,
  SePlayerHiken = 1,
  SePlayerGeyser = 2,
  SePlayerJump = 3,
  SePlayerDash = 4,
  SePlayerDamage = 5,
  SePlayerDeath = 6,
  SeEnemyDamage = 7,
  SeEnemyDeath = 8,
  SeVantreShot = 9,
  SeBossDeath = 10,
  SeButtonConfirm = 11,
  SeButtonSelect = 12,
  SeHit1 = 13,
  SeHit2 = 14,
  SeFireDamage = 15,
  SeEnemyShot = 16,
  SeShipShot = 17,
  SeShipChargeShot = 18,
  SeShipCharge = 19,
  SePomiJump = 20,
  SePomiNinjin = 21,
  SePomiKiduti = 22,
  SeOlvadeKusuri = 23,
  SeOlvadeTyuushaHi = 24,
  SeOlvadeTyuushaLo = 25,
  SeSaruneFly = 26,
  SeSaruneNinjin2 = 27,
  SeSaruneOptic3 = 28,
  SeYumeliTamaSho = 29,
  SeYumeliTamaDai = 30,
  kSoundEffectCount = 31,  // slot 31 is never loaded
};

// The file each effect slot loads and the volume it plays at: the sound
// steps load them, the content checker checks the same list.
struct SoundEffectFile {
  const char* path;
  int volume;
};
// Slot 6's path has always had its double slash; the file is found with it.
inline constexpr SoundEffectFile kSoundEffectFiles[kSoundEffectCount] = {
    {"dat/se/pelune/attack.wav", 8},
    {"dat/se/pelune/hiken.wav", 16},
    {"dat/se/pelune/geyser.wav", 128},
    {"dat/se/pelune/jump.wav", 16},
    {"dat/se/pelune/dash.wav", 2},
    {"dat/se/pelune/damage.wav", 32},
    {"dat/se//pelune/death.wav", 128},
    {"dat/se/e_damage.wav", 32},
    {"dat/se/enemy/death.wav", 32},
    {"dat/se/vantre_shot.wav", 2},
    {"dat/se/boss/death.wav", 48},
    {"dat/se/button_kettei.wav", 32},
    {"dat/se/button_sentaku.wav", 32},
    {"dat/se/kyotu/dageki1.wav", 32},
    {"dat/se/kyotu/dageki2.wav", 32},
    {"dat/se/kyotu/fire_dam.wav", 32},
    {"dat/se/enemy/shot.wav", 16},
    {"dat/se/stg_pelune/shot.wav", 8},
    {"dat/se/stg_pelune/tame_shot.wav", 16},
    {"dat/se/stg_pelune/tame.wav", 8},
    {"dat/se/pomi/jump.wav", 16},
    {"dat/se/pomi/ninjin.wav", 16},
    {"dat/se/pomi/kiduti.wav", 16},
    {"dat/se/olvade/kusuri.wav", 32},
    {"dat/se/olvade/tyuusha_hi.wav", 32},
    {"dat/se/olvade/tyuusha_lo.wav", 32},
    {"dat/se/sarune/fly.wav", 32},
    {"dat/se/sarune/ninjin2.wav", 32},
    {"dat/se/sarune/optic3.wav", 64},
    {"dat/se/yumeli/tama_sho.wav", 32},
    {"dat/se/yumeli/tama_dai.wav", 32},
};

// Set entry n to 1 to play effect slot n once after this frame's scene work.
extern int SoundRequest[kSoundSlots];
// The music's state machine (shell/sound.cpp): each state waits for the
// scene that moves it on. The numbers are those of the state trace.
enum MusicState : int {
  kBgmNone = 0,           // the splash loads the title's music
  kBgmTitleLoaded = 1,    // the title plays it
  kBgmBetweenStages = 2,  // a stage's start loads the stage's music
  kBgmStageLoaded = 3,    // the stage's talk or play plays it
  kBgmStagePlaying = 4,   // the boss's approach loads the boss's music
  kBgmBossLoaded = 5,     // the fight plays it
  kBgmBossPlaying = 8,    // the next stage's scene stops it
};
extern int BgmState;  // a MusicState
extern int BgmHandle;
// The path last passed to the music loader, empty before the first load.
extern std::string LastMusicPath;

// Where each music loops back to, in ms. The stage and boss points are set
// by each stage's map reader; nothing sets the title's, so it stays 0. The
// shooting stage sets none and plays on with the fourth stage's.
extern int TitleLoopPoint;
extern int StageLoopPoint;
extern int BossLoopPoint;
