// pelune_autoplay CONTENT_DIR STAGE REPLAY [SEED] [--from-stage] [--log]
//
// Plays the game with the scripted player (autoplayer.h) until the boss
// approach of side stage STAGE (1..4) begins (its boss's defeat with
// --through-boss), or until the shooting stage (STAGE 5) has been won and the
// ending picture comes, and writes the keys it pressed
// to REPLAY, a replay script for `pelune --headless --seed SEED --replay
// REPLAY` over the same content. With --from-stage the game starts straight
// in STAGE, and the replay is for `pelune ... --stage STAGE-1`. Exit status 0
// when the run got there; otherwise 1, and REPLAY holds the failed play.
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
    } else if (arg == "--through-boss") {
      options.throughBoss = true;
    } else if (arg == "--no-lookahead") {
      options.lookahead = false;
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
  if (positional < 3 || options.stage < 0 || options.stage > 5) {
    std::fprintf(stderr,
                 "usage: %s CONTENT_DIR STAGE(0..5) REPLAY [SEED] [--from-stage] [--through-boss] "
                 "[--no-lookahead] [--log]\n",
                 argv[0]);
    return 2;
  }
  const autoplay::Result result = autoplay::Play(options);
  static const char* const kPlaces[] = {"stage 1",  "stage 2",    "stage 3",    "stage 4",
                                        "shooting", "epilogue 1", "epilogue 2", "ending"};
  for (int i = 0; i < 8; ++i) {
    const auto& p = result.places[i];
    if (p.firstFrame < 0) continue;
    std::printf("  %-10s frames %6lld..%6lld (%6lld), lives lost %d\n", kPlaces[i], p.firstFrame,
                p.lastFrame, p.lastFrame - p.firstFrame + 1, p.livesLost);
  }
  std::printf("  lookahead: %lld decisions, %lld frames played and taken back; %.1f s in all\n",
              result.decisions, result.framesLookedAt, result.seconds);
  if (!result.reached) {
    std::fprintf(stderr, "stage %d: %s\n", options.stage, result.failure.c_str());
    // The failed play is kept too: a run that dies is a test case of its own.
    std::ofstream out(replayPath);
    out << "# Stage " << options.stage << (options.startAtStage ? " from its start" : "")
        << ", played by pelune_autoplay over the default content with seed " << options.seed
        << ",\n# failed: " << result.failure << "\n"
        << result.replay;
    return 1;
  }
  const bool shooting = options.stage == 5;
  const bool whole = options.stage == 0;
  const char* goal = whole                 ? "the game quit from the title after the ending"
                     : shooting            ? "the ending"
                     : options.throughBoss ? "boss beaten"
                                           : "boss approach";
  std::printf("stage %d: %s at frame %lld, %d lives lost\n", options.stage, goal, result.frame,
              result.livesLost);
  std::ofstream out(replayPath);
  if (whole) {
    out << "# The whole game, played by pelune_autoplay over the default content with seed "
        << options.seed << ":\n# boot, title, the four side stages and their bosses, the shooting "
        << "stage and its boss,\n# the epilogues, the ending, and the end item of the title menu "
        << "(the run ends at frame " << result.frame
        << ";\n# lives lost on the way: " << result.livesLost << ").\n"
        << result.replay;
    return out ? 0 : 1;
  }
  if (shooting) {
    out << "# The shooting stage";
  } else {
    out << "# Side stage " << options.stage;
  }
  if (options.startAtStage) {
    out << " from its start (pelune --stage " << options.stage - 1 << ")";
  } else {
    out << " from a new game";
  }
  out << (shooting              ? " through its boss and the epilogues to the ending"
          : options.throughBoss ? " through its boss"
                                : " to its boss approach")
      << ", played by\n# pelune_autoplay over the default content with seed " << options.seed
      << (shooting              ? ": the ending begins at frame "
          : options.throughBoss ? ": the boss is beaten at frame "
                                : ": the approach begins at frame ")
      << result.frame << "\n# (lives lost on the way: " << result.livesLost << ").\n"
      << result.replay;
  return out ? 0 : 1;
}
