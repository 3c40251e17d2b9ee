// pelune_autoplay CONTENT_DIR STAGE REPLAY [SEED] [--from-stage] [--log]
//
// Plays the game with the scripted player (autoplayer.h) until the boss
// approach of side stage STAGE (1..4) begins and writes the keys it pressed
// to REPLAY, a replay script for `pelune --headless --seed SEED --replay
// REPLAY` over the same content. With --from-stage it starts in STAGE
// straight from the title and writes no replay: it only shows the stage can
// be played through. Exit status 0 when the approach was reached.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "autoplay/autoplayer.h"

int main(int argc, char** argv) {
  autoplay::Options options;
  std::string replayPath;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--from-stage") {
      options.startAtStage = true;
    } else if (arg == "--log") {
      options.log = true;
    } else if (positional == 0) {
      options.contentDir = arg;
      ++positional;
    } else if (positional == 1) {
      options.stage = std::atoi(arg.c_str());
      ++positional;
    } else if (positional == 2) {
      replayPath = std::filesystem::absolute(arg).string();
      ++positional;
    } else if (positional == 3) {
      options.seed = static_cast<uint32_t>(std::strtoul(arg.c_str(), nullptr, 10));
      ++positional;
    } else {
      positional = -1;
      break;
    }
  }
  if (positional < 3 || options.stage < 1 || options.stage > 4) {
    std::fprintf(stderr, "usage: %s CONTENT_DIR STAGE(1..4) REPLAY [SEED] [--from-stage] [--log]\n",
                 argv[0]);
    return 2;
  }
  const autoplay::Result result = autoplay::Play(options);
  if (!result.reached) {
    std::fprintf(stderr, "stage %d: %s\n", options.stage, result.failure.c_str());
    return 1;
  }
  std::printf("stage %d: boss approach at frame %lld, %d lives lost\n", options.stage, result.frame,
              result.livesLost);
  if (options.startAtStage) return 0;
  std::ofstream out(replayPath);
  out << "# Side stage " << options.stage
      << " from a new game to its boss approach, played by pelune_autoplay over\n"
      << "# the default content with seed " << options.seed << ": the approach begins at frame "
      << result.frame << "\n# (lives lost on the way: " << result.livesLost << ").\n"
      << result.replay;
  return out ? 0 : 1;
}
