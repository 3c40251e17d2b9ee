// Sound effects by request flag, and the music's state machine.
#pragma once

#include "state/sound.h"

// The handles of the loaded effects, by slot.
extern int SoundEffects[kSoundSlots];

void ClearSoundRequests();
// All 31 effects, once at start-up, then their volumes.
void LoadSoundEffects();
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
