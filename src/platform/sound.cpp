// Sound effects and music over SDL_mixer.
//
// Every sound is decoded to the device's format when it loads; an Ogg track
// decodes on a worker thread, since a track of a few minutes takes most of a
// second and music is loaded in the middle of play (the boss music, as the
// camera moves to the boss). A sound played once goes to an SDL_mixer
// channel. A looping sound is mixed by our
// own hook instead, which walks the decoded samples and jumps from the last
// one straight to the loop point: SDL_mixer's own looping can only restart
// at the beginning, and seeking music lands wherever the decoder can.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/internal.h"
#include "platform/loop_span.h"
#include "platform/platform.h"
#include "platform/preferences.h"

namespace platform {

namespace loop {

int64_t LoopStartFrame(int ms, int sampleRate, int64_t length) {
  if (ms < 0 || sampleRate <= 0) return 0;
  int64_t frame = static_cast<int64_t>(ms) * sampleRate / 1000;
  return frame < length ? frame : 0;
}

int64_t TakeSpan(Cursor& cursor, int64_t wanted, int64_t* first) {
  if (cursor.length <= 0 || wanted <= 0) return 0;
  if (cursor.loopStart < 0 || cursor.loopStart >= cursor.length) cursor.loopStart = 0;
  if (cursor.position < 0 || cursor.position >= cursor.length) cursor.position = cursor.loopStart;
  *first = cursor.position;
  int64_t count = std::min(wanted, cursor.length - cursor.position);
  cursor.position += count;
  if (cursor.position >= cursor.length) cursor.position = cursor.loopStart;
  return count;
}

}  // namespace loop

namespace {

constexpr int kSampleRate = 44100;
constexpr int kMixChannels = 64;
constexpr int kMaxLoopVoices = 16;
#ifdef __EMSCRIPTEN__
constexpr bool kDecodeOnWorker = false;
#else
constexpr bool kDecodeOnWorker = true;
#endif

// A track being decoded on its worker.
struct Decoding {
  std::string path;
  std::thread worker;
  std::atomic<bool> done{false};
  Mix_Chunk* chunk = nullptr;  // written by the worker before `done`
  int requestedPlay = 0;       // a PlaySound that came before the samples
};

struct Sound {
  bool used = false;
  Mix_Chunk* chunk = nullptr;  // null when running silent
  std::unique_ptr<Decoding> decoding;
  int64_t frames = 0;
  int volume = 255;
  bool music = false;  // Ogg Vorbis: scaled by the music volume setting
  int loopMs = -1;
  int channel = -1;  // the channel of the last one-shot play
};

// A looping sound being played. Shared with the audio thread: touched only
// under g_voiceLock.
struct Voice {
  int sound = 0;  // handle; 0 = free
  const Uint8* pcm = nullptr;
  int volume = 0;  // 0..SDL_MIX_MAXVOLUME
  loop::Cursor cursor;
};

std::vector<Sound> g_sounds;
bool g_audioOpen = false;
int g_frequency = kSampleRate;
Uint16 g_format = AUDIO_S16SYS;
int g_frameBytes = 4;

std::mutex g_voiceLock;
Voice g_voices[kMaxLoopVoices];

// The volumes the game's tables use (2 for the dash, 8 for attacks) only
// make sense on a decibel scale: v/255 is 10*log10(v/255) dB, so the
// amplitude is sqrt(v/255).
int MixVolume(int volume) {
  if (volume <= 0) return 0;
  double gain = std::sqrt(std::min(volume, 255) / 255.0);
  return static_cast<int>(std::lround(gain * SDL_MIX_MAXVOLUME));
}

// The player's volume settings, in percent.
int g_soundPercent = 100;
int g_musicPercent = 100;

// 100 percent leaves the game's own volume exactly as it is.
int MixVolumeOf(const Sound& sound) {
  const int percent = sound.music ? g_musicPercent : g_soundPercent;
  return MixVolume(sound.volume) * percent / 100;
}

Sound* FindSound(int handle) {
  if (handle < 1 || handle > static_cast<int>(g_sounds.size())) return nullptr;
  Sound& sound = g_sounds[handle - 1];
  return sound.used ? &sound : nullptr;
}

void SDLCALL MixLoopingVoices(void* /*unused*/, Uint8* stream, int len) {
  std::lock_guard<std::mutex> lock(g_voiceLock);
  const int64_t frames = len / g_frameBytes;
  for (Voice& voice : g_voices) {
    if (voice.sound == 0) continue;
    int64_t done = 0;
    while (done < frames) {
      int64_t first = 0;
      int64_t count = loop::TakeSpan(voice.cursor, frames - done, &first);
      if (count <= 0) break;
      SDL_MixAudioFormat(stream + done * g_frameBytes, voice.pcm + first * g_frameBytes, g_format,
                         static_cast<Uint32>(count * g_frameBytes), voice.volume);
      done += count;
    }
  }
}

Voice* VoiceOf(int handle) {
  for (Voice& voice : g_voices) {
    if (voice.sound == handle) return &voice;
  }
  return nullptr;
}

bool PlayingOnChannel(const Sound& sound) {
  return sound.channel >= 0 && Mix_Playing(sound.channel) != 0 &&
         Mix_GetChunk(sound.channel) == sound.chunk;
}

void Silence(int handle, Sound& sound) {
  if (!g_audioOpen || sound.chunk == nullptr) return;
  if (PlayingOnChannel(sound)) Mix_HaltChannel(sound.channel);
  sound.channel = -1;
  std::lock_guard<std::mutex> lock(g_voiceLock);
  if (Voice* voice = VoiceOf(handle)) *voice = Voice{};
}

// A sound is one voice: playing it again starts it over.
int StartPlaying(int handle, Sound& sound, int playType) {
  Silence(handle, sound);
  if (playType != kPlayLoop) {
    sound.channel = Mix_PlayChannel(-1, sound.chunk, 0);
    return sound.channel >= 0 ? 0 : -1;
  }
  std::lock_guard<std::mutex> lock(g_voiceLock);
  Voice* voice = VoiceOf(0);
  if (voice == nullptr) return -1;
  voice->sound = handle;
  voice->pcm = sound.chunk->abuf;
  voice->volume = MixVolumeOf(sound);
  voice->cursor =
      loop::Cursor{sound.frames, loop::LoopStartFrame(sound.loopMs, g_frequency, sound.frames), 0};
  return 0;
}

void TakeChunk(Sound& sound, Mix_Chunk* chunk) {
  sound.chunk = chunk;
  sound.frames = chunk->alen / g_frameBytes;
  Mix_VolumeChunk(chunk, MixVolumeOf(sound));
}

// Takes over a decoded track once its worker is done (or, with `wait`,
// after waiting for it), and starts a play that was asked for meanwhile.
void FinishDecoding(int handle, Sound& sound, bool wait) {
  Decoding* d = sound.decoding.get();
  if (d == nullptr || (!wait && !d->done.load(std::memory_order_acquire))) return;
  d->worker.join();
  Mix_Chunk* chunk = d->chunk;
  int requested = d->requestedPlay;
  if (chunk == nullptr) WriteLog("cannot decode sound %s: %s\n", d->path.c_str(), Mix_GetError());
  sound.decoding.reset();
  if (chunk == nullptr) return;
  TakeChunk(sound, chunk);
  if (requested != 0) StartPlaying(handle, sound, requested);
}

enum class FileKind { kNone, kWave, kOgg };

// RIFF/WAVE or Ogg: enough to tell a sound file from anything else when
// there is no device to decode for.
FileKind SoundFileKind(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return FileKind::kNone;
  unsigned char head[12] = {};
  size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  if (got >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0) {
    return FileKind::kWave;
  }
  return got >= 4 && std::memcmp(head, "OggS", 4) == 0 ? FileKind::kOgg : FileKind::kNone;
}

// What a sound file's header says, looked at before SDL decodes it.
struct SoundHeader {
  // Every chunk of a WAV fits in the file (true for Ogg).
  bool chunksFit = true;
  // The sample rate, 0 when the header does not say it (left to the decoder).
  unsigned long rate = 0;
};

unsigned long LittleEndian32(const unsigned char* at) {
  return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<unsigned long>(at[3]) << 24);
}

// SDL's WAV reader allocates what a chunk's header says before it reads the
// chunk, so a broken header claiming gigabytes makes it try to allocate
// gigabytes. A WAV whose chunks claim more bytes than the whole file holds is
// broken anyway: it is refused before SDL sees it.
SoundHeader LookAtWave(const char* path) {
  SoundHeader header;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return SoundHeader{false, 0};
  std::fseek(file, 0, SEEK_END);
  const long fileSize = std::ftell(file);
  header.chunksFit = fileSize >= 12;
  long at = 12;
  while (header.chunksFit && at + 8 <= fileSize) {
    unsigned char chunk[16] = {};
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(chunk, 1, 8, file) != 8) break;
    const unsigned long size = LittleEndian32(chunk + 4);
    if (size > static_cast<unsigned long>(fileSize)) header.chunksFit = false;
    // The format chunk: format tag, channels, then the sample rate.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 8 && header.rate == 0 &&
        std::fread(chunk + 8, 1, 8, file) == 8) {
      header.rate = LittleEndian32(chunk + 12);
    }
    at += 8 + static_cast<long>(size) + static_cast<long>(size & 1);
  }
  std::fclose(file);
  return header;
}

// The sample rate in a Vorbis stream's identification header, at the start
// of the first Ogg page's first packet.
SoundHeader LookAtOgg(const char* path) {
  SoundHeader header;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return header;
  unsigned char page[27 + 255 + 16] = {};
  const size_t got = std::fread(page, 1, sizeof page, file);
  std::fclose(file);
  if (got < 27) return header;
  const size_t packet = 27 + page[26];
  if (got >= packet + 16 && std::memcmp(page + packet, "\x01vorbis", 7) == 0) {
    header.rate = LittleEndian32(page + packet + 12);
  }
  return header;
}

// Sample rates the mixer converts from: SDL computes the converted size in
// an int, so a file at a few hertz asks for hundreds of megabytes or for a
// negative size (a fuzzer's WAV at 1 Hz).
constexpr unsigned long kLowestRate = 1000;
constexpr unsigned long kHighestRate = 384000;

}  // namespace

namespace internal {

void StartAudio() {
  g_sounds.clear();
  g_audioOpen = false;
  if (core().backend == Backend::Headless) {
    LogText("sound: off (headless)\n");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    WriteLog("sound: off (no audio: %s)\n", SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    WriteLog("sound: off (no audio device: %s)\n", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  int channels = 2;
  Mix_QuerySpec(&g_frequency, &g_format, &channels);
  g_frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(g_format) / 8) * channels;
  Mix_AllocateChannels(kMixChannels);
  {
    std::lock_guard<std::mutex> lock(g_voiceLock);
    for (Voice& voice : g_voices) voice = Voice{};
  }
  Mix_HookMusic(MixLoopingVoices, nullptr);
  g_audioOpen = true;
  WriteLog("sound: %s, %d Hz, %d channels\n", SDL_GetCurrentAudioDriver(), g_frequency, channels);
}

void StopAudio() {
  if (g_audioOpen) {
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    for (size_t i = 0; i < g_sounds.size(); ++i) {
      Sound& sound = g_sounds[i];
      if (sound.decoding != nullptr) {
        sound.decoding->requestedPlay = 0;
        FinishDecoding(static_cast<int>(i) + 1, sound, true);
      }
      if (sound.chunk != nullptr) Mix_FreeChunk(sound.chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  g_sounds.clear();
  g_audioOpen = false;
}

void PollSound() {
  for (size_t i = 0; i < g_sounds.size(); ++i) {
    if (g_sounds[i].decoding != nullptr) {
      FinishDecoding(static_cast<int>(i) + 1, g_sounds[i], false);
    }
  }
}

}  // namespace internal

bool AudioAvailable() { return g_audioOpen; }

void SetVolumeScale(int soundPercent, int musicPercent) {
  g_soundPercent = std::clamp(soundPercent, 0, 100);
  g_musicPercent = std::clamp(musicPercent, 0, 100);
}

int LoadSound(const char* path) {
  if (!internal::core().running || path == nullptr) return -1;
  FileKind kind = SoundFileKind(path);
  if (kind == FileKind::kNone) {
    WriteLog("cannot load sound %s\n", path);
    return -1;
  }
  Sound sound;
  sound.used = true;
  sound.music = kind != FileKind::kWave;
  if (g_audioOpen) {
    const SoundHeader header = kind == FileKind::kWave ? LookAtWave(path) : LookAtOgg(path);
    if (!header.chunksFit) {
      WriteLog("cannot load sound %s: a chunk is larger than the file\n", path);
      return -1;
    }
    if (header.rate != 0 && (header.rate < kLowestRate || header.rate > kHighestRate)) {
      WriteLog("cannot load sound %s: a sample rate of %lu Hz\n", path, header.rate);
      return -1;
    }
  }
  if (g_audioOpen && kind == FileKind::kWave) {
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
      WriteLog("cannot load sound %s: %s\n", path, Mix_GetError());
      return -1;
    }
    TakeChunk(sound, chunk);
  } else if (g_audioOpen && !kDecodeOnWorker) {
    // No threads in the browser build: the track is decoded here, whole.
    Mix_Chunk* chunk = Mix_LoadWAV(path);
    if (chunk == nullptr) {
      WriteLog("cannot load sound %s: %s\n", path, Mix_GetError());
      return -1;
    }
    TakeChunk(sound, chunk);
  } else if (g_audioOpen) {
    sound.decoding = std::make_unique<Decoding>();
    Decoding* d = sound.decoding.get();
    d->path = path;
    d->worker = std::thread([d] {
      d->chunk = Mix_LoadWAV(d->path.c_str());
      d->done.store(true, std::memory_order_release);
    });
  }
  size_t slot = 0;
  while (slot < g_sounds.size() && g_sounds[slot].used) ++slot;
  if (slot == g_sounds.size()) g_sounds.emplace_back();
  g_sounds[slot] = std::move(sound);
  return static_cast<int>(slot) + 1;
}

int SetSoundVolume(int volume, int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return -1;
  s->volume = std::clamp(volume, 0, 255);
  if (s->chunk == nullptr) return 0;
  int mixVolume = MixVolumeOf(*s);
  Mix_VolumeChunk(s->chunk, mixVolume);
  std::lock_guard<std::mutex> lock(g_voiceLock);
  if (Voice* voice = VoiceOf(sound)) voice->volume = mixVolume;
  return 0;
}

int PlaySound(int sound, int playType) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return -1;
  FinishDecoding(sound, *s, false);
  if (s->decoding != nullptr) {
    s->decoding->requestedPlay = playType;
    return 0;
  }
  if (!g_audioOpen || s->chunk == nullptr) return 0;
  return StartPlaying(sound, *s, playType);
}

int StopSound(int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return -1;
  if (s->decoding != nullptr) s->decoding->requestedPlay = 0;
  Silence(sound, *s);
  return 0;
}

int IsSoundPlaying(int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return 0;
  FinishDecoding(sound, *s, false);
  // Asked to play while still decoding: as far as the game can tell, it is.
  if (s->decoding != nullptr) return s->decoding->requestedPlay != 0 ? 1 : 0;
  if (!g_audioOpen || s->chunk == nullptr) return 0;
  if (PlayingOnChannel(*s)) return 1;
  std::lock_guard<std::mutex> lock(g_voiceLock);
  return VoiceOf(sound) != nullptr ? 1 : 0;
}

int DeleteSound(int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return -1;
  if (s->decoding != nullptr) {
    s->decoding->requestedPlay = 0;
    FinishDecoding(sound, *s, true);
  }
  Silence(sound, *s);
  if (s->chunk != nullptr) Mix_FreeChunk(s->chunk);
  *s = Sound{};
  return 0;
}

int SetSoundLoopPoint(int ms, int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr) return -1;
  s->loopMs = ms;
  if (s->chunk == nullptr) return 0;
  std::lock_guard<std::mutex> lock(g_voiceLock);
  if (Voice* voice = VoiceOf(sound)) {
    voice->cursor.loopStart = loop::LoopStartFrame(ms, g_frequency, s->frames);
  }
  return 0;
}

}  // namespace platform
