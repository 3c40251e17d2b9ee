// Music decoded a slice per frame: the samples equal SDL_mixer's whole
// decode, each slice keeps to its budget, and a track loaded, freed or
// broken mid-way behaves as one decoded whole on the worker does. Runs on
// SDL's dummy audio driver (set by CTest) with the headless back end.
#include "platform/music_slices.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform_fixture.h"

namespace {

using platform::music::Decoder;
using platform::music::SliceBudget;
using platform::music::SlicedOgg;

// A test tone as Ogg Vorbis: a sweep with a beat, so that every part of the
// track differs from every other.
std::string EncodeTone(int rate, int channels, int frames) {
  vorbis_info info;
  vorbis_info_init(&info);
  EXPECT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.3f), 0);
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1234);
  std::string out;
  ogg_page page;
  const auto takePages = [&](bool flush) {
    while ((flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) != 0) {
      out.append(reinterpret_cast<const char*>(page.header), page.header_len);
      out.append(reinterpret_cast<const char*>(page.body), page.body_len);
    }
  };
  ogg_packet id, comments, books;
  vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &books);
  ogg_stream_packetin(&stream, &id);
  ogg_stream_packetin(&stream, &comments);
  ogg_stream_packetin(&stream, &books);
  takePages(true);
  int written = 0;
  double phase = 0;
  while (written <= frames) {
    const int count = std::min(2048, frames - written);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, count);
      for (int i = 0; i < count; ++i) {
        const int at = written + i;
        phase += (200.0 + 600.0 * at / frames) / rate;
        const double beat = (at / 4410) % 2 == 0 ? 0.5 : 0.3;
        for (int c = 0; c < channels; ++c) {
          buffer[c][i] = static_cast<float>(beat * std::sin(6.283185307179586 * phase * (c + 1)));
        }
      }
    }
    vorbis_analysis_wrote(&dsp, count);
    written += count > 0 ? count : 1;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        takePages(false);
      }
    }
  }
  takePages(true);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

// The device the platform opens: 44.1 kHz, 16 bits, stereo.
platform::music::Format DeviceFormat() { return {44100, AUDIO_S16SYS, 2}; }

// The whole file through SDL_mixer, as the worker decodes it.
std::string MixerDecode(const char* path) {
  Mix_Chunk* chunk = Mix_LoadWAV(path);
  if (chunk == nullptr) return std::string();
  std::string pcm(reinterpret_cast<const char*>(chunk->abuf), chunk->alen);
  Mix_FreeChunk(chunk);
  return pcm;
}

// Slices with `budget` until the track is done; the frames of each slice.
struct Sliced {
  SlicedOgg::Progress end = SlicedOgg::Progress::kMore;
  std::string pcm;
  std::vector<int64_t> frames;
};

Sliced DecodeInSlices(const char* path, const SliceBudget& budget) {
  SlicedOgg decoder(path, DeviceFormat());
  Sliced out;
  for (int guard = 0; guard < 100000 && out.end == SlicedOgg::Progress::kMore; ++guard) {
    SliceBudget used;
    out.end = decoder.Decode(budget, &used);
    out.frames.push_back(used.frames);
  }
  if (out.end == SlicedOgg::Progress::kDone) {
    uint32_t bytes = 0;
    uint8_t* pcm = decoder.TakeSamples(&bytes);
    out.pcm.assign(reinterpret_cast<const char*>(pcm), bytes);
    SDL_free(pcm);
  }
  return out;
}

// Where two runs of samples first differ (their size when they are equal).
size_t FirstDifference(const std::string& a, const std::string& b) {
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<size_t>(at.first - a.begin());
}

// SDL_mixer opened directly on the dummy driver, for its whole decode.
class SlicedOggTest : public platform_test::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    ASSERT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), 0) << Mix_GetError();
  }
  void TearDown() override {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ScratchDirTest::TearDown();
  }
};

TEST_F(SlicedOggTest, EqualsTheWholeDecodeInEveryFormat) {
  struct Case {
    const char* name;
    int rate;
    int channels;
    int frames;
  };
  const Case cases[] = {
      {"the device's own format", 44100, 2, 60000}, {"mono at half the rate", 22050, 1, 30000},
      {"stereo at 48 kHz", 48000, 2, 50000},        {"mono at 32 kHz", 32000, 1, 40000},
      {"shorter than one packet", 44100, 2, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("tone.ogg", EncodeTone(c.rate, c.channels, c.frames));
    const std::string whole = MixerDecode("tone.ogg");
    ASSERT_FALSE(whole.empty()) << Mix_GetError();
    // Slices that end anywhere in a packet, and one slice for everything:
    // sample for sample what SDL_mixer gives, resampled or not.
    for (const SliceBudget budget : {SliceBudget{1, 0}, SliceBudget{777, 0}, SliceBudget{0, 0}}) {
      SCOPED_TRACE(budget.frames);
      const Sliced sliced = DecodeInSlices("tone.ogg", budget);
      ASSERT_EQ(sliced.end, SlicedOgg::Progress::kDone);
      EXPECT_EQ(sliced.pcm.size(), whole.size());
      EXPECT_EQ(FirstDifference(sliced.pcm, whole), whole.size());
    }
  }
}

TEST_F(SlicedOggTest, EverySliceKeepsToItsBudget) {
  constexpr int kFrames = 44100;
  WriteFile("tone.ogg", EncodeTone(44100, 2, kFrames));
  for (const int64_t budget : {1, 500, 1024, 4096, 30000}) {
    SCOPED_TRACE(budget);
    const Sliced sliced = DecodeInSlices("tone.ogg", SliceBudget{budget, 0});
    ASSERT_EQ(sliced.end, SlicedOgg::Progress::kDone);
    // The first slice opens the file and decodes nothing; every other stops
    // at its budget, having read at most one read more; the last takes what
    // is left.
    ASSERT_FALSE(sliced.frames.empty());
    EXPECT_EQ(sliced.frames[0], 0);
    int64_t total = 0;
    for (size_t i = 1; i < sliced.frames.size(); ++i) {
      SCOPED_TRACE(i);
      if (i + 1 < sliced.frames.size()) {
        EXPECT_GE(sliced.frames[i], budget);
      }
      EXPECT_LT(sliced.frames[i], budget + platform::music::kReadFrames);
      total += sliced.frames[i];
    }
    EXPECT_EQ(total, kFrames);
    EXPECT_LE(static_cast<int64_t>(sliced.frames.size()), kFrames / budget + 2);
    EXPECT_EQ(sliced.pcm.size(), static_cast<size_t>(kFrames) * 4);
  }
}

// The platform with its device open on the headless back end, decoding
// music in slices of at most kBudget frames a frame.
class SlicedMusicTest : public platform_test::HeadlessTest {
 protected:
  static constexpr int64_t kBudget = 3000;

  void SetUp() override {
    platform::music::OpenAudioWhenHeadless(true);
    platform::music::SelectDecoder(Decoder::kSlices);
    platform::music::SetSliceBudget(SliceBudget{kBudget, 0});
    HeadlessTest::SetUp();
    ASSERT_TRUE(platform::AudioAvailable());
  }
  void TearDown() override {
    HeadlessTest::TearDown();
    platform::music::OpenAudioWhenHeadless(false);
    platform::music::SelectDecoder(platform::music::Decoder::kWorker);
    platform::music::SetSliceBudget(platform::music::DefaultSliceBudget());
  }

  // Presents frames until no track is decoding; how many it took.
  static int FramesUntilDecoded(std::initializer_list<int> sounds) {
    int frames = 0;
    const auto decoding = [&] {
      return std::any_of(sounds.begin(), sounds.end(),
                         [](int s) { return platform::music::SoundDecoding(s); });
    };
    while (decoding() && frames < 10000) {
      EXPECT_EQ(platform::PresentFrame(), 0);
      ++frames;
    }
    return frames;
  }

  // The same file decoded whole on the worker.
  static std::string WorkerDecode(const char* path) {
    platform::music::SelectDecoder(Decoder::kWorker);
    const int sound = platform::LoadSound(path);
    platform::music::SelectDecoder(Decoder::kSlices);
    while (platform::music::SoundDecoding(sound)) {
      platform::ProcessMessages();
      SDL_Delay(1);
    }
    std::string pcm = platform::music::SoundSamples(sound);
    platform::DeleteSound(sound);
    return pcm;
  }

  static bool LogHas(const std::string& text) {
    platform::CloseLog();
    return ReadFile("Log.txt").find(text) != std::string::npos;
  }
};

TEST_F(SlicedMusicTest, ATrackDecodesOverFramesThenPlaysAndLoops) {
  constexpr int kFrames = 40000;
  WriteFile("track.ogg", EncodeTone(44100, 2, kFrames));
  const int sound = platform::LoadSound("track.ogg");
  ASSERT_GT(sound, 0);
  EXPECT_TRUE(platform::music::SoundDecoding(sound));
  EXPECT_EQ(platform::SetSoundLoopPoint(200, sound), 0);
  EXPECT_EQ(platform::PlaySound(sound, platform::kPlayLoop), 0);
  // Asked to play: as far as the game can tell, it plays.
  EXPECT_EQ(platform::IsSoundPlaying(sound), 1);
  const int frames = FramesUntilDecoded({sound});
  EXPECT_LE(frames, kFrames / kBudget + 1);
  EXPECT_GE(frames, kFrames / (kBudget + platform::music::kReadFrames));
  EXPECT_EQ(platform::IsSoundPlaying(sound), 1);
  const std::string pcm = platform::music::SoundSamples(sound);
  EXPECT_EQ(pcm.size(), static_cast<size_t>(kFrames) * 4);
  EXPECT_TRUE(pcm == MixerDecode("track.ogg"));
  // Far past the track's end it still plays: the loop keeps it going.
  SDL_Delay(2 * kFrames * 1000 / 44100);
  EXPECT_EQ(platform::IsSoundPlaying(sound), 1);
  EXPECT_EQ(platform::StopSound(sound), 0);
  EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
  EXPECT_EQ(platform::DeleteSound(sound), 0);
}

TEST_F(SlicedMusicTest, TracksLoadedTogetherShareTheFramesBudget) {
  constexpr int kFirst = 30000;
  constexpr int kSecond = 30000;
  WriteFile("first.ogg", EncodeTone(44100, 2, kFirst));
  WriteFile("second.ogg", EncodeTone(22050, 1, kSecond));
  const int first = platform::LoadSound("first.ogg");
  platform::PlaySound(first, platform::kPlayLoop);
  EXPECT_EQ(platform::PresentFrame(), 0);
  // The second comes while the first is being decoded.
  const int second = platform::LoadSound("second.ogg");
  ASSERT_GT(second, first);
  EXPECT_TRUE(platform::music::SoundDecoding(first));
  const int frames = FramesUntilDecoded({first, second});
  // The frame's budget is for both tracks together: as many frames as the
  // two take one after the other.
  const int64_t most = kBudget + platform::music::kReadFrames;
  EXPECT_GE(1 + frames, (kFirst + kSecond) / most);
  EXPECT_LE(1 + frames, (kFirst + kSecond) / kBudget + 2);
  EXPECT_TRUE(platform::music::SoundSamples(first) == MixerDecode("first.ogg"));
  EXPECT_TRUE(platform::music::SoundSamples(second) == MixerDecode("second.ogg"));
  EXPECT_EQ(platform::IsSoundPlaying(first), 1);
  EXPECT_EQ(platform::IsSoundPlaying(second), 0);
}

TEST_F(SlicedMusicTest, ATrackFreedOrStoppedMidwayLeavesNothingBehind) {
  WriteFile("track.ogg", EncodeTone(44100, 2, 30000));
  const int sound = platform::LoadSound("track.ogg");
  platform::PlaySound(sound, platform::kPlayLoop);
  EXPECT_EQ(platform::PresentFrame(), 0);
  ASSERT_TRUE(platform::music::SoundDecoding(sound));
  EXPECT_EQ(platform::DeleteSound(sound), 0);
  EXPECT_FALSE(platform::music::SoundDecoding(sound));
  EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
  EXPECT_NE(platform::PlaySound(sound, platform::kPlayOnce), 0);
  EXPECT_EQ(platform::PresentFrame(), 0);

  // The slot is taken again by a track that decodes as any other; stopped
  // before it is whole, it stays silent once it is.
  const int again = platform::LoadSound("track.ogg");
  EXPECT_EQ(again, sound);
  platform::PlaySound(again, platform::kPlayLoop);
  EXPECT_EQ(platform::PresentFrame(), 0);
  EXPECT_EQ(platform::StopSound(again), 0);
  EXPECT_EQ(platform::IsSoundPlaying(again), 0);
  FramesUntilDecoded({again});
  EXPECT_EQ(platform::IsSoundPlaying(again), 0);
  EXPECT_TRUE(platform::music::SoundSamples(again) == MixerDecode("track.ogg"));
  EXPECT_FALSE(LogHas("cannot decode"));
}

TEST_F(SlicedMusicTest, TheWorkerDecodesTheSameTrackAndStopsWhenItIsFreed) {
  WriteFile("track.ogg", EncodeTone(48000, 2, 60000));
  EXPECT_TRUE(WorkerDecode("track.ogg") == MixerDecode("track.ogg"));
  platform::music::SelectDecoder(Decoder::kWorker);
  const int sound = platform::LoadSound("track.ogg");
  platform::PlaySound(sound, platform::kPlayLoop);
  EXPECT_EQ(platform::DeleteSound(sound), 0);
  EXPECT_FALSE(platform::music::SoundDecoding(sound));
  EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
  EXPECT_FALSE(LogHas("cannot decode"));
}

TEST_F(SlicedMusicTest, ACutTrackPlaysWhatItHasAsSdlMixerDoes) {
  constexpr int kFrames = 100000;
  const std::string whole = EncodeTone(44100, 2, kFrames);
  WriteFile("cut.ogg", whole.substr(0, whole.size() / 2));
  const int sound = platform::LoadSound("cut.ogg");
  FramesUntilDecoded({sound});
  const std::string pcm = platform::music::SoundSamples(sound);
  EXPECT_GT(pcm.size(), static_cast<size_t>(kFrames) * 4 / 4);
  EXPECT_LT(pcm.size(), static_cast<size_t>(kFrames) * 4 * 3 / 4);
  EXPECT_TRUE(pcm == MixerDecode("cut.ogg"));
  EXPECT_FALSE(LogHas("cannot decode"));
}

// Unlike SDL_mixer's whole decode, which keeps what came before a gap.
TEST_F(SlicedMusicTest, ABrokenTrackIsLoggedAndSilent) {
  const std::string good = EncodeTone(44100, 2, 40000);
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string garbled = good;
  // Past the headers, into the audio pages.
  for (size_t i = good.size() / 2; i < good.size() / 2 + 64; ++i) garbled[i] = '\x5a';
  const Case cases[] = {
      {"a stream header and then junk", std::string("OggS") + std::string(400, '\x5a')},
      {"the first header page only", good.substr(0, good.find("OggS", 4))},
      {"audio pages garbled in the middle", garbled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("broken.ogg", c.bytes);
    const int sound = platform::LoadSound("broken.ogg");
    ASSERT_GT(sound, 0);
    platform::PlaySound(sound, platform::kPlayLoop);
    FramesUntilDecoded({sound});
    EXPECT_TRUE(LogHas("cannot decode sound broken.ogg"));
    EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
    EXPECT_TRUE(platform::music::SoundSamples(sound).empty());
    EXPECT_EQ(platform::PlaySound(sound, platform::kPlayLoop), 0);
    EXPECT_EQ(platform::IsSoundPlaying(sound), 0);
    EXPECT_EQ(platform::DeleteSound(sound), 0);
    std::remove("Log.txt");
  }
}

// The same, with SDL's disk driver writing what the device plays to a file,
// a buffer every millisecond (some twenty times faster than real time).
class SlicedMusicOnDiskTest : public SlicedMusicTest {
 protected:
  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    driver_ = driver != nullptr ? driver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    // The scratch folder is made by the fixture's SetUp, so the file is
    // named from the start.
    output_ = std::filesystem::temp_directory_path() /
              ("pelune-disk-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    SlicedMusicTest::SetUp();
  }
  void TearDown() override {
    SlicedMusicTest::TearDown();
    setenv("SDL_AUDIODRIVER", driver_.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    std::filesystem::remove(output_);
  }
  std::string driver_;
  std::filesystem::path output_;
};

TEST_F(SlicedMusicOnDiskTest, TheDecodedTrackPlaysThroughAndLoopsAtItsLoopPoint) {
  constexpr int kFrames = 11025;  // a quarter of a second
  constexpr int kLoopMs = 100;
  constexpr int kLoopFrame = 4410;
  WriteFile("track.ogg", EncodeTone(44100, 2, kFrames));
  const int sound = platform::LoadSound("track.ogg");
  platform::SetSoundLoopPoint(kLoopMs, sound);
  platform::PlaySound(sound, platform::kPlayLoop);
  FramesUntilDecoded({sound});
  const std::string track = platform::music::SoundSamples(sound);
  ASSERT_EQ(track.size(), static_cast<size_t>(kFrames) * 4);
  // What the device should play: the track, then from its loop point on.
  std::string expected = track;
  for (int pass = 0; pass < 3; ++pass) expected += track.substr(kLoopFrame * 4);
  // The voice starts with the next buffer; what was written by then is
  // only silence. Everything the test compares is in the file well before
  // the device closes (and writes silence for its last buffers).
  std::error_code ignored;
  const uintmax_t before = std::filesystem::file_size(output_, ignored);
  for (int wait = 0; wait < 1000; ++wait) {
    if (std::filesystem::file_size(output_, ignored) > before + expected.size() + 65536) break;
    SDL_Delay(10);
  }
  platform::EndPlatform();
  const std::string played = ReadFile(output_.string());
  // Silence until the voice starts, at a buffer's start; the track itself
  // opens with a few silent samples too.
  const size_t playedStart = played.find_first_not_of('\0');
  const size_t trackStart = track.find_first_not_of('\0');
  ASSERT_NE(playedStart, std::string::npos);
  ASSERT_GE(playedStart, trackStart);
  const size_t start = playedStart - trackStart;
  ASSERT_GE(played.size(), start + expected.size());
  EXPECT_EQ(FirstDifference(played.substr(start, expected.size()), expected), expected.size());
}

}  // namespace
