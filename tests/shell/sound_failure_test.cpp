// Sound that fails: no audio driver, a device that does not open, and sound
// files that do not decode. The game, in a real window under a virtual X
// server, plays the golden replay's first frames on in silence: the same
// frames as with working sound, and one log line for each failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kReplays = fs::path(PELUNE_TEST_FIXTURES).parent_path() / "replays";
const fs::path kContent = PELUNE_CONTENT_DIR;
// Past the title (its music and the effects of its cursor) into the opening.
constexpr int kFrames = 1200;

int CountLines(const std::string& text, const std::string& part) {
  int count = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (text.substr(start, end - start).find(part) != std::string::npos) ++count;
    start = end + 1;
  }
  return count;
}

struct SoundCase {
  const char* name;
  std::vector<std::string> env;     // for the program's run
  std::vector<std::string> broken;  // content files replaced by bytes that do not decode
  const char* logLine;              // what each failure logs
  int lines;                        // how many such lines
  int replaced;                     // lines of working sound they stand for
};

std::ostream& operator<<(std::ostream& out, const SoundCase& c) { return out << c.name; }

class SoundFailure : public testing::TestWithParam<SoundCase> {
 protected:
  // The run in a copy of the content; the trace and the log.
  static std::pair<std::vector<std::string>, std::string> Play(const ScratchDir& dir,
                                                               const SoundCase& c) {
    fs::copy(kContent, dir / "content", fs::copy_options::recursive);
    for (const std::string& file : c.broken) {
      // Each keeps the header that says what it is, so it is decoded and
      // fails there.
      const bool ogg = file.size() > 4 && file.substr(file.size() - 4) == ".ogg";
      const std::string line = c.logLine != nullptr ? c.logLine : "";
      const bool huge = line.find("larger") != std::string::npos;
      const bool slow = line.find("sample rate") != std::string::npos;
      std::string bytes;
      if (slow && ogg) {
        // A first page whose one packet is a Vorbis identification header
        // (version 0, two channels, 1 Hz).
        bytes = std::string("OggS\0\x02", 6) + std::string(20, '\0') + std::string("\x01\x1e", 2) +
                std::string("\x01vorbis\0\0\0\0\x02\x01\0\0\0", 16) + std::string(14, '\0');
      } else if (slow) {
        // A whole 16-bit mono WAV at 1 Hz.
        bytes = std::string("RIFF\xbc\x01\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x01\0\0\0", 28) +
                std::string("\x02\0\0\0\x02\0\x10\0data\x90\x01\0\0", 16);
      } else if (ogg) {
        bytes = "OggS";
      } else if (huge) {
        bytes = std::string("RIFF\x10\0\0\0WAVEdata\x00\xff\xff\xff", 16);
      } else {
        bytes = std::string("RIFF\x10\0\0\0WAVEfmt ", 16);
      }
      dir.Write("content/" + file, bytes + std::string(400, '\x5a'));
    }
    std::string env;
    for (const std::string& e : c.env) env += e + " ";
    const std::string command = "cd '" + dir.path().string() + "' && " + env + "xvfb-run -a '" +
                                PELUNE_BINARY + "' --windowed --unpaced --seed 1 --frames " +
                                std::to_string(kFrames) + " --data content --replay '" +
                                (kReplays / "whole_game.txt").string() +
                                "' --trace-state t.jsonl >run.log 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << dir.Read("run.log");
    return {ReadLines(dir / "t.jsonl"), dir.Read("content/Log.txt")};
  }
};

TEST_P(SoundFailure, PlaysOnSilentlyWithOneLogLine) {
#ifdef PELUNE_SANITIZED
  GTEST_SKIP() << "the window is left to the normal build";
#endif
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  const SoundCase& c = GetParam();
  ScratchDir working, failing;
  const auto [expected, workingLog] =
      Play(working, SoundCase{"working", {"SDL_AUDIODRIVER=dummy"}, {}, "", 0, 0});
  ASSERT_EQ(expected.size(), static_cast<size_t>(kFrames));
  ASSERT_EQ(CountLines(workingLog, "sound: dummy"), 1) << workingLog;

  const auto [trace, log] = Play(failing, c);
  EXPECT_EQ(trace, expected);
  EXPECT_EQ(CountLines(log, c.logLine), c.lines) << log;
  // Nothing else about sound is logged.
  EXPECT_EQ(CountLines(log, "sound"), CountLines(workingLog, "sound") - c.replaced + c.lines)
      << log;
}

const SoundCase kCases[] = {
    {"NoAudioDriver", {"SDL_AUDIODRIVER=no-such-driver"}, {}, "sound: off (no audio", 1, 1},
    // The disk driver writes into a file; one in a folder that does not
    // exist cannot be opened.
    {"DeviceThatCannotOpen",
     {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/nonexistent/folder/out.raw"},
     {},
     "sound: off (no audio device",
     1,
     1},
    {"EffectThatDoesNotDecode",
     {"SDL_AUDIODRIVER=dummy"},
     {"dat/se/button_sentaku.wav"},
     "cannot load sound dat/se/button_sentaku.wav",
     1,
     0},
    // A data chunk that claims 4 GB in a file of a few hundred bytes.
    {"EffectWithAChunkLargerThanTheFile",
     {"SDL_AUDIODRIVER=dummy"},
     {"dat/se/button_kettei.wav"},
     "cannot load sound dat/se/button_kettei.wav: a chunk is larger than the file",
     1,
     0},
    // Sample rates the mixer would blow up hundreds of times over (SDL's
    // size reckoning overflows at 1 Hz).
    {"EffectAtOneHertz",
     {"SDL_AUDIODRIVER=dummy"},
     {"dat/se/button_kettei.wav"},
     "cannot load sound dat/se/button_kettei.wav: a sample rate of 1 Hz",
     1,
     0},
    {"MusicAtOneHertz",
     {"SDL_AUDIODRIVER=dummy"},
     {"dat/bgm/ttl_0.ogg"},
     "cannot load sound dat/bgm/ttl_0.ogg: a sample rate of 1 Hz",
     1,
     0},
    {"MusicThatDoesNotDecode",
     {"SDL_AUDIODRIVER=dummy"},
     {"dat/bgm/ttl_0.ogg"},
     "cannot decode sound dat/bgm/ttl_0.ogg",
     1,
     0},
};

INSTANTIATE_TEST_SUITE_P(Drivers, SoundFailure, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SoundCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
