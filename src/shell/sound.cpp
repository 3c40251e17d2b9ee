#include "shell/sound.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/platform.h"
#include "state/scene.h"

int SoundEffects[kSoundSlots] = {};

void ClearSoundRequests() { std::memset(SoundRequest, 0, sizeof(SoundRequest)); }

namespace {

class PlatformSound final : public SoundDevice {
 public:
  int Load(const char* path) override { return platform::LoadSound(path); }
  void SetVolume(int volume, int sound) override { platform::SetSoundVolume(volume, sound); }
  void Play(int sound, int playType) override { platform::PlaySound(sound, playType); }
  void Stop(int sound) override { platform::StopSound(sound); }
  bool IsPlaying(int sound) override { return platform::IsSoundPlaying(sound) == 1; }
  void Delete(int sound) override { platform::DeleteSound(sound); }
  void SetLoopPoint(int ms, int sound) override { platform::SetSoundLoopPoint(ms, sound); }
};

PlatformSound platformSound;
SoundDevice* device = &platformSound;

constexpr int kMusicVolume = 127;

void ReplaceMusic(const char* name, int n, int loopPoint) {
  device->Stop(BgmHandle);
  device->Delete(BgmHandle);
  LoadBgm(name, n);
  device->SetLoopPoint(loopPoint, BgmHandle);
}

void PlayMusic() { device->Play(BgmHandle, platform::kPlayLoop); }

bool SceneIsOneOf(std::initializer_list<int> scenes) {
  for (int s : scenes)
    if (SceneNumber == s) return true;
  return false;
}

}  // namespace

SoundDevice& CurrentSoundDevice() { return *device; }

void UseSoundDevice(SoundDevice* replacement) {
  device = replacement ? replacement : &platformSound;
}

void LoadSoundEffects() {
  for (int slot = 0; slot < kSoundEffectCount; ++slot)
    SoundEffects[slot] = device->Load(kSoundEffectFiles[slot].path);
  for (int slot = 0; slot < kSoundEffectCount; ++slot)
    device->SetVolume(kSoundEffectFiles[slot].volume, SoundEffects[slot]);
}

void LoadBgm(const char* name, int n) {
  char path[64];
  std::snprintf(path, sizeof path, "dat/bgm/%s_%d.ogg", name, n);
  // The trace shows what was asked for, whether or not the file opened.
  LastMusicPath = path;
  BgmHandle = device->Load(path);
  device->SetVolume(kMusicVolume, BgmHandle);
}

void StopBgm() { device->Stop(BgmHandle); }

// Each state's check runs straight after the state it follows, so one call
// can pass through several states (a stage reached with the music still at
// kBgmBetweenStages loads and starts its music in the same frame).
void UpdateBgm() {
  if (BgmState == kBgmNone && SceneNumber == SceneSplash) {
    ReplaceMusic("ttl", 0, TitleLoopPoint);
    BgmState = kBgmTitleLoaded;
  }
  if (BgmState == kBgmTitleLoaded && SceneNumber == SceneTitle) {
    PlayMusic();
    BgmState = kBgmBetweenStages;
  }
  if (BgmState == kBgmBetweenStages) {
    if (SceneNumber == SceneOpeningTalk) device->Stop(BgmHandle);
    // The shooting stage's restart is listed like the side stages' one:
    // without it a ship death left the stage music playing past the boss,
    // through the epilogues and the ending.
    if (SceneIsOneOf({SceneStageStart, SceneStageRestart, SceneStagePlay, SceneShooterInit,
                      SceneShooterRestart})) {
      ReplaceMusic("stg", StageIndex, StageLoopPoint);
      BgmState = kBgmStageLoaded;
    }
  }
  if (BgmState == kBgmStageLoaded &&
      SceneIsOneOf({SceneStageTalk, SceneStagePlay, SceneShooterPlay})) {
    PlayMusic();
    BgmState = kBgmStagePlaying;
  }
  if (BgmState == kBgmStagePlaying && SceneIsOneOf({SceneBossApproach, SceneShooterBossSetup})) {
    ReplaceMusic("boss", StageIndex, BossLoopPoint);
    BgmState = kBgmBossLoaded;
  }
  if (BgmState == kBgmBossLoaded && SceneIsOneOf({SceneBossFight, SceneShooterBossFight})) {
    PlayMusic();
    BgmState = kBgmBossPlaying;
  }
  if (BgmState == kBgmBossPlaying && SceneNumber == SceneNextStage) {
    device->Stop(BgmHandle);
    BgmState = kBgmBetweenStages;
  }
}

void PlayRequestedSounds() {
  for (int slot = 0; slot < kSoundSlots; ++slot) {
    if (SoundRequest[slot] != 1) continue;
    const int sound = SoundEffects[slot];
    if (device->IsPlaying(sound)) {
      // Enemy deaths come in bursts; restarting the sound for each would
      // cut it to a click.
      if (slot == SeEnemyDeath) continue;
      device->Stop(sound);
    }
    device->Play(sound, platform::kPlayOnce);
  }
}
