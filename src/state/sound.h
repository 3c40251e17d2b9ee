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

// Set entry n to 1 to play effect slot n once after this frame's scene work.
extern int SoundRequest[kSoundSlots];
extern int BgmState;
extern int BgmHandle;
// The path last passed to the music loader, empty before the first load.
extern std::string LastMusicPath;

// Where each music loops back to, in ms. The stage and boss points are set
// by each stage's map reader; nothing sets the title's, so it stays 0. The
// shooting stage sets none and plays on with the fourth stage's.
extern int TitleLoopPoint;
extern int StageLoopPoint;
extern int BossLoopPoint;
