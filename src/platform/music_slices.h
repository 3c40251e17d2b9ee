// Music decoded a slice per frame on the game's own thread, and the switches
// that choose it. A browser page without threads cannot decode a track on a
// worker, and decoding a whole track at once there costs several frames, so
// the track is decoded a little each frame until it is whole. Natively the
// same decoder runs whole on a worker. Kept free of SDL and Vorbis so the
// platform's tests can drive it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::music {

// How a music track loaded from now on is decoded.
enum class Decoder {
  kWorker,  // whole, on a thread of its own (not in the browser)
  kSlices,  // a slice each frame, when the frame is presented
};

// The browser always decodes in slices; natively the worker is the default.
void SelectDecoder(Decoder decoder);
Decoder SelectedDecoder();

// A slice reads the file this many frames at a time at most.
constexpr int64_t kReadFrames = 1024;

// What one frame may spend on decoding, over every track being decoded.
struct SliceBudget {
  // Frames of the files (before conversion to the device's rate): a slice
  // ends once it has read this many, so it reads at most kReadFrames more;
  // 0: no limit.
  int64_t frames = 0;
  // Microseconds at most, checked after each Vorbis packet; 0: no limit.
  int micros = 0;
};

SliceBudget DefaultSliceBudget();
void SetSliceBudget(const SliceBudget& budget);
SliceBudget CurrentSliceBudget();

// The audio device opens with the headless back end too (which otherwise
// runs silent), so that tests can play sounds without a display. Read at
// InitPlatform.
void OpenAudioWhenHeadless(bool open);

// The samples of a loaded sound in the device's format: empty while it is
// still decoding, when it failed or when there is no device.
std::string SoundSamples(int sound);
// True while a sound's track is still being decoded.
bool SoundDecoding(int sound);

// The device's sample format (SDL's audio format values).
struct Format {
  int frequency = 44100;
  uint16_t format = 0;
  int channels = 2;
};

// One Ogg Vorbis file decoded into a device's format a slice at a time.
// The file is opened by the first slice.
class SlicedOgg {
 public:
  enum class Progress { kMore, kDone, kFailed };

  SlicedOgg(std::string path, const Format& device);
  ~SlicedOgg();
  SlicedOgg(const SlicedOgg&) = delete;
  SlicedOgg& operator=(const SlicedOgg&) = delete;

  // Decodes until the file ends or the budget is spent; `used` is what this
  // slice took.
  Progress Decode(const SliceBudget& budget, SliceBudget* used);
  // Why the decoding failed.
  const std::string& Error() const;
  // After kDone: the whole track, in a block from SDL_malloc that the caller
  // frees with SDL_free (or hands to a Mix_Chunk that owns it).
  uint8_t* TakeSamples(uint32_t* bytes);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform::music
