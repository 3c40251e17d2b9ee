// libFuzzer target: sound files (WAV, Ogg Vorbis or anything else) loaded
// through the platform layer with an audio device open (SDL's dummy
// driver), played once and looping, and deleted. Needs a display for the
// window backend: `make fuzz` runs it under xvfb-run. Whatever the bytes, a
// load either gives a handle that plays or fails with a log line.
#include <cstdlib>

#include "fuzz/fuzz_folder.h"
#include "platform/platform.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::EnterScratchFolder({"dat/se"});
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  platform::SelectBackend(platform::Backend::Window);
  platform::ChangeWindowMode(1);
  if (platform::InitPlatform() != 0 || !platform::AudioAvailable()) std::abort();
  std::atexit([] { platform::EndPlatform(); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteBytes("dat/se/in.wav", data, size);
  const int sound = platform::LoadSound("dat/se/in.wav");
  if (sound > 0) {
    platform::SetSoundVolume(200, sound);
    platform::SetSoundLoopPoint(5, sound);
    platform::PlaySound(sound, platform::kPlayLoop);
    (void)platform::IsSoundPlaying(sound);
    platform::PlaySound(sound, platform::kPlayOnce);
    platform::StopSound(sound);
    if (platform::DeleteSound(sound) != 0) std::abort();
  }
  platform::CloseLog();
  return 0;
}
