// Sound effects by request flag, and the music's state machine.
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
// The handles of the loaded effects, by slot.
extern int SoundEffects[kSoundSlots];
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

void ClearSoundRequests();
// All 31 effects, once at start-up, then their volumes.
void LoadSoundEffects();
// The file of sound-effect slot 0..kSoundEffectCount-1 (null otherwise).
const char* SoundEffectPath(int slot);
// "dat/bgm/<name>_<n>.ogg" into BgmHandle at volume 127.
void LoadBgm(const char* name, int n);
void StopBgm();
// The music's state machine, once per frame after the scene work.
void UpdateBgm();
// Plays every slot whose request is exactly 1. A requested slot that is
// still playing restarts, except SeEnemyDeath, which is left to finish.
void PlayRequestedSounds();

// What the sound steps ask of the machine. The platform answers normally;
// tests put a recorder in its place.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual int Load(const char* path) = 0;
  virtual void SetVolume(int volume, int sound) = 0;
  virtual void Play(int sound, int playType) = 0;
  virtual void Stop(int sound) = 0;
  virtual bool IsPlaying(int sound) = 0;
  virtual void Delete(int sound) = 0;
  virtual void SetLoopPoint(int ms, int sound) = 0;
};

SoundDevice& CurrentSoundDevice();
// nullptr goes back to the platform.
void UseSoundDevice(SoundDevice* device);
