// Sound effects and music over SDL_mixer.
//
// Every sound is decoded to the device's format when it loads. An Ogg track
// of a few minutes takes most of a second to decode and music is loaded in
// the middle of play (the boss music, as the camera moves to the boss), so a
// track is decoded while the game goes on, by our own decoder
// (platform/music_slices.h): natively whole on a worker thread; in the
// browser, which has no threads, a slice each frame when the frame is
// presented. A sound played once goes to an SDL_mixer channel. A looping
// sound is mixed by our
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
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "platform/internal.h"
#include "platform/loop_span.h"
#include "platform/music_slices.h"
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

// A track being decoded, on its worker or in slices.
struct Decoding {
  std::string path;
  int requestedPlay = 0;  // a PlaySound that came before the samples
  std::unique_ptr<music::SlicedOgg> decoder;
#ifndef __EMSCRIPTEN__
  // On a worker, the decoder is the worker's until `done`; `cancel` stops
  // it between two slices.
  std::thread worker;
  std::atomic<bool> done{false};
  std::atomic<bool> cancel{false};
  music::SlicedOgg::Progress result = music::SlicedOgg::Progress::kMore;
#endif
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
bool g_audioWhenHeadless = false;
int g_frequency = kSampleRate;
Uint16 g_format = AUDIO_S16SYS;
int g_channels = 2;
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

// Takes over a decoded track (null: it failed, `why`) and starts a play that
// was asked for meanwhile.
void TakeDecodedTrack(int handle, Sound& sound, Mix_Chunk* chunk, const char* why) {
  const int requested = sound.decoding->requestedPlay;
  if (chunk == nullptr) WriteLog("cannot decode sound %s: %s\n", sound.decoding->path.c_str(), why);
  sound.decoding.reset();
  if (chunk == nullptr) return;
  TakeChunk(sound, chunk);
  if (requested != 0) StartPlaying(handle, sound, requested);
}

// A decoder's end: its samples become the track's chunk, or it failed.
void FinishTrack(int handle, Sound& sound, music::SlicedOgg::Progress progress) {
  music::SlicedOgg& decoder = *sound.decoding->decoder;
  if (progress == music::SlicedOgg::Progress::kFailed) {
    TakeDecodedTrack(handle, sound, nullptr, decoder.Error().c_str());
    return;
  }
  uint32_t bytes = 0;
  uint8_t* pcm = decoder.TakeSamples(&bytes);
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm, bytes);
  if (chunk == nullptr) {
    SDL_free(pcm);
    TakeDecodedTrack(handle, sound, nullptr, Mix_GetError());
    return;
  }
  // The chunk owns the samples: Mix_FreeChunk frees them as it frees those
  // of a chunk Mix_LoadWAV made.
  chunk->allocated = 1;
  TakeDecodedTrack(handle, sound, chunk, "");
}

#ifndef __EMSCRIPTEN__
// The whole track on a worker. Not Mix_LoadWAV: it holds the mixer's lock
// while it decodes, and every sound playing stops for as long.
void DecodeOnWorker(Decoding* d) {
  // Slices only so that a cancel is seen; the samples are the same.
  constexpr music::SliceBudget kPiece{1 << 16, 0};
  music::SlicedOgg::Progress progress = music::SlicedOgg::Progress::kMore;
  while (progress == music::SlicedOgg::Progress::kMore &&
         !d->cancel.load(std::memory_order_relaxed)) {
    progress = d->decoder->Decode(kPiece, nullptr);
  }
  d->result = progress;
  d->done.store(true, std::memory_order_release);
}
#endif

// Takes over a track once its worker is done. With `drop` (the sound goes
// away) the decoding is given up, its worker stopped.
void FinishDecoding(int handle, Sound& sound, bool drop) {
  Decoding* d = sound.decoding.get();
  if (d == nullptr) return;
#ifndef __EMSCRIPTEN__
  if (d->worker.joinable()) {
    if (drop) d->cancel.store(true, std::memory_order_relaxed);
    if (!drop && !d->done.load(std::memory_order_acquire)) return;
    d->worker.join();
    if (!drop && d->result != music::SlicedOgg::Progress::kMore) {
      FinishTrack(handle, sound, d->result);
      return;
    }
  }
#else
  (void)handle;
#endif
  if (drop) sound.decoding.reset();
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
  if (core().backend == Backend::Headless && !g_audioWhenHeadless) {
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
  Mix_QuerySpec(&g_frequency, &g_format, &g_channels);
  g_frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(g_format) / 8) * g_channels;
  Mix_AllocateChannels(kMixChannels);
  {
    std::lock_guard<std::mutex> lock(g_voiceLock);
    for (Voice& voice : g_voices) voice = Voice{};
  }
  Mix_HookMusic(MixLoopingVoices, nullptr);
  g_audioOpen = true;
  WriteLog("sound: %s, %d Hz, %d channels\n", SDL_GetCurrentAudioDriver(), g_frequency, g_channels);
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

void DecodeSoundSlices() {
  if (!g_audioOpen) return;
  music::SliceBudget left = music::CurrentSliceBudget();
  for (size_t i = 0; i < g_sounds.size(); ++i) {
    Sound& sound = g_sounds[i];
    Decoding* d = sound.decoding.get();
    if (d == nullptr) continue;
#ifndef __EMSCRIPTEN__
    if (d->worker.joinable()) continue;
#endif
    music::SliceBudget used;
    const music::SlicedOgg::Progress progress = d->decoder->Decode(left, &used);
    if (progress != music::SlicedOgg::Progress::kMore) {
      FinishTrack(static_cast<int>(i) + 1, sound, progress);
    }
    // What is left for the next track; a limit reached ends the frame's
    // decoding (0 would mean no limit).
    if (left.frames > 0 && (left.frames -= used.frames) <= 0) return;
    if (left.micros > 0 && (left.micros -= used.micros) <= 0) return;
  }
}

}  // namespace internal

namespace music {

void OpenAudioWhenHeadless(bool open) { g_audioWhenHeadless = open; }

std::string SoundSamples(int sound) {
  Sound* s = FindSound(sound);
  if (s == nullptr || s->chunk == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(s->chunk->abuf), s->chunk->alen);
}

bool SoundDecoding(int sound) {
  Sound* s = FindSound(sound);
  return s != nullptr && s->decoding != nullptr;
}

}  // namespace music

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
  } else if (g_audioOpen) {
    sound.decoding = std::make_unique<Decoding>();
    Decoding* d = sound.decoding.get();
    d->path = path;
    d->decoder =
        std::make_unique<music::SlicedOgg>(path, music::Format{g_frequency, g_format, g_channels});
#ifndef __EMSCRIPTEN__
    if (music::SelectedDecoder() == music::Decoder::kWorker)
      d->worker = std::thread(DecodeOnWorker, d);
#endif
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
