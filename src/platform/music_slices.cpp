#include "platform/music_slices.h"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::music {

namespace {

#ifdef __EMSCRIPTEN__
Decoder g_decoder = Decoder::kSlices;
#else
Decoder g_decoder = Decoder::kWorker;
#endif

// A few milliseconds a frame: in the browser the game's own work leaves
// about half of a 16.7 ms frame free, and a track of a few minutes then
// takes under a second to be whole.
constexpr SliceBudget kDefaultBudget{0, 4000};
SliceBudget g_budget = kDefaultBudget;

// Each read asks Vorbis for kReadFrames, as SDL_mixer reads a track (the
// device's buffer of 1024 frames): a track converted to another rate comes
// out the same only when cut into the same pieces.

// No more than this is set aside before the first samples: a broken
// header may claim a length of days.
constexpr uint64_t kLargestReserve = 64u << 20;

const char* VorbisError(int code) {
  switch (code) {
    case OV_HOLE:
      return "a gap in the data";
    case OV_EREAD:
      return "a read error";
    case OV_EFAULT:
      return "an internal fault in the decoder";
    case OV_ENOTVORBIS:
      return "not Ogg Vorbis";
    case OV_EBADHEADER:
      return "a broken Vorbis header";
    case OV_EVERSION:
      return "an unknown Vorbis version";
    case OV_EBADLINK:
      return "a broken link in the stream";
    default:
      return "a broken stream";
  }
}

}  // namespace

void SelectDecoder(Decoder decoder) {
#ifdef __EMSCRIPTEN__
  (void)decoder;  // no threads to decode on
#else
  g_decoder = decoder;
#endif
}

Decoder SelectedDecoder() { return g_decoder; }

SliceBudget DefaultSliceBudget() { return kDefaultBudget; }
void SetSliceBudget(const SliceBudget& budget) { g_budget = budget; }
SliceBudget CurrentSliceBudget() { return g_budget; }

struct SlicedOgg::State {
  std::string path;
  Format device;
  std::string error;
  // The file's bytes, read whole by the first slice.
  std::vector<char> file;
  size_t readAt = 0;
  bool opened = false;
  OggVorbis_File vorbis{};
  int section = -1;
  int channels = 0;
  long rate = 0;
  SDL_AudioStream* stream = nullptr;
  std::vector<char> packet;
  // The converted samples so far.
  uint8_t* pcm = nullptr;
  size_t bytes = 0;
  size_t capacity = 0;

  ~State() {
    if (opened) ov_clear(&vorbis);
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    SDL_free(pcm);
  }

  // Vorbis reads the file through these, from memory.
  static size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<State*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (s->file.size() - s->readAt) / size);
    std::memcpy(out, s->file.data() + s->readAt, items * size);
    s->readAt += items * size;
    return items;
  }

  static int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<State*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(s->readAt);
    if (whence == SEEK_END) base = static_cast<ogg_int64_t>(s->file.size());
    const ogg_int64_t at = base + offset;
    if (at < 0 || at > static_cast<ogg_int64_t>(s->file.size())) return -1;
    s->readAt = static_cast<size_t>(at);
    return 0;
  }

  static long Tell(void* source) { return static_cast<long>(static_cast<State*>(source)->readAt); }

  bool Fail(const std::string& why) {
    error = why;
    return false;
  }

  bool Reserve(size_t wanted) {
    if (wanted <= capacity) return true;
    size_t grown = std::max(wanted, capacity + capacity / 2);
    auto* bigger = static_cast<uint8_t*>(SDL_realloc(pcm, grown));
    if (bigger == nullptr) return Fail("out of memory");
    pcm = bigger;
    capacity = grown;
    return true;
  }

  bool Open() {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) return Fail("cannot open the file");
    // Sized once: growing the buffer block by block costs copies that the
    // browser feels.
    if (std::fseek(in, 0, SEEK_END) == 0) {
      const long size = std::ftell(in);
      if (size > 0) file.reserve(static_cast<size_t>(size));
      std::rewind(in);
    }
    char block[1 << 16];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in)) > 0)
      file.insert(file.end(), block, block + got);
    std::fclose(in);
    const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    const int result = ov_open_callbacks(this, &vorbis, nullptr, 0, callbacks);
    if (result < 0) return Fail(VorbisError(result));
    opened = true;
    if (!NewSection()) return false;
    // The whole track's size, as far as the file says.
    const ogg_int64_t total = ov_pcm_total(&vorbis, -1);
    if (total > 0 && rate > 0) {
      const uint64_t frames =
          static_cast<uint64_t>(total) * static_cast<uint64_t>(device.frequency) / rate + 64;
      const uint64_t reserve = std::min(frames * FrameBytes(), kLargestReserve);
      if (!Reserve(static_cast<size_t>(reserve))) return false;
    }
    return true;
  }

  size_t FrameBytes() const {
    return static_cast<size_t>(SDL_AUDIO_BITSIZE(device.format) / 8) * device.channels;
  }

  // The stream's channels or rate changed (a chained file): what the old
  // converter holds is kept, and a new one takes the new format.
  bool NewSection() {
    const vorbis_info* info = ov_info(&vorbis, -1);
    if (info == nullptr) return Fail("no stream information");
    if (info->channels == channels && info->rate == rate) return true;
    if (stream != nullptr && !Drain(true)) return false;
    if (stream != nullptr) SDL_FreeAudioStream(stream);
    stream = nullptr;
    if (info->channels < 1 || info->channels > 8 || info->rate < 1 || info->rate > 0x7fffffff) {
      return Fail("an unplayable channel count or rate");
    }
    channels = info->channels;
    rate = info->rate;
    stream =
        SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), static_cast<int>(rate),
                           device.format, static_cast<Uint8>(device.channels), device.frequency);
    if (stream == nullptr) return Fail(SDL_GetError());
    packet.resize(static_cast<size_t>(kReadFrames) * 2 * channels);
    return true;
  }

  // Moves what the converter has ready to the end of the samples.
  bool Drain(bool flush) {
    if (flush && SDL_AudioStreamFlush(stream) != 0) return Fail(SDL_GetError());
    for (;;) {
      const int ready = SDL_AudioStreamAvailable(stream);
      if (ready <= 0) return true;
      if (!Reserve(bytes + static_cast<size_t>(ready))) return false;
      const int got = SDL_AudioStreamGet(stream, pcm + bytes, ready);
      if (got < 0) return Fail(SDL_GetError());
      if (got == 0) return true;
      bytes += static_cast<size_t>(got);
    }
  }
};

SlicedOgg::SlicedOgg(std::string path, const Format& device) : state_(std::make_unique<State>()) {
  state_->path = std::move(path);
  state_->device = device;
}

SlicedOgg::~SlicedOgg() = default;

const std::string& SlicedOgg::Error() const { return state_->error; }

SlicedOgg::Progress SlicedOgg::Decode(const SliceBudget& budget, SliceBudget* used) {
  State& s = *state_;
  const Uint64 start = SDL_GetPerformanceCounter();
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const auto elapsedMicros = [&] {
    return static_cast<int>((SDL_GetPerformanceCounter() - start) * 1000000 / frequency);
  };
  int64_t frames = 0;
  const auto finish = [&](Progress progress) {
    if (used != nullptr) *used = SliceBudget{frames, elapsedMicros()};
    return progress;
  };
  if (!s.error.empty()) return finish(Progress::kFailed);
  if (!s.opened) {
    // Reading the file and Vorbis's set-up take a slice of their own (some
    // 5 ms in a page); the samples start with the next one.
    if (!s.Open()) return finish(Progress::kFailed);
    if (budget.micros > 0 || budget.frames > 0) return finish(Progress::kMore);
  }
  for (;;) {
    if (budget.frames > 0 && frames >= budget.frames) return finish(Progress::kMore);
    if (budget.micros > 0 && elapsedMicros() >= budget.micros) return finish(Progress::kMore);
    // Each read is what SDL_mixer reads, wherever the slice ends: the
    // converter then gets the same pieces and gives the same samples.
    int section = s.section;
    const long got =
        ov_read(&s.vorbis, s.packet.data(), static_cast<int>(s.packet.size()), 0, 2, 1, &section);
    if (got < 0) {
      s.error = VorbisError(static_cast<int>(got));
      return finish(Progress::kFailed);
    }
    if (got == 0) {
      if (!s.Drain(true)) return finish(Progress::kFailed);
      if (s.bytes == 0) {
        s.error = "no samples";
        return finish(Progress::kFailed);
      }
      return finish(Progress::kDone);
    }
    if (section != s.section) {
      s.section = section;
      if (!s.NewSection()) return finish(Progress::kFailed);
    }
    frames += got / (2 * s.channels);
    if (SDL_AudioStreamPut(s.stream, s.packet.data(), static_cast<int>(got)) != 0) {
      s.error = SDL_GetError();
      return finish(Progress::kFailed);
    }
    if (!s.Drain(false)) return finish(Progress::kFailed);
  }
}

uint8_t* SlicedOgg::TakeSamples(uint32_t* bytes) {
  State& s = *state_;
  *bytes = static_cast<uint32_t>(s.bytes);
  uint8_t* pcm = s.pcm;
  s.pcm = nullptr;
  s.bytes = 0;
  s.capacity = 0;
  return pcm;
}

}  // namespace platform::music
