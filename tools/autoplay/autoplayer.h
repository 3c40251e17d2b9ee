// A scripted player: runs the game headless in this process, decides every
// frame's keys from the game's own state the way a careful person would play
// (skip the talks, walk to the nearest enemy and punch it, jump pits and
// walls, walk out of cleared sections, beat the bosses on the way; in the
// shooting stage, fly clear of what comes and shoot), and keeps
// the keys as a replay script. `pelune --headless --seed SEED --replay` with
// that script over the same content plays the same game.
#pragma once

#include <cstdint>
#include <string>

namespace autoplay {

struct Options {
  std::string contentDir;  // holds dat/
  // 1..4: the side stage whose boss approach ends the run; 5: the shooting
  // stage, played through its boss and the epilogues to the ending; 0: the
  // whole game, from the boot to the end item of the title menu after the
  // ending.
  int stage = 1;
  // Look ahead with the game itself before each move in a fight (see
  // lookahead.h); off, the player goes by its own judgement alone.
  bool lookahead = true;
  // Go on past the approach until the stage's boss is beaten.
  bool throughBoss = false;
  uint32_t seed = 1;
  // Skip the title and the stages before, as `pelune --stage <stage - 1>`
  // does: the replay then plays back with that option.
  bool startAtStage = false;
  long long frameLimit = 200000;
  bool log = false;  // the state every second on standard error
};

struct Result {
  bool reached = false;  // the boss approach of the stage began
  long long frame = -1;  // the frame in which it began
  int livesLost = 0;
  std::string failure;  // what went wrong when not reached
  std::string replay;   // the keys pressed, as a replay script
  // Where the frames went, by StageIndex (0..3 the side stages, 4 the
  // shooting stage, 5 and 6 the epilogues, 7 the ending).
  struct Place {
    long long firstFrame = -1, lastFrame = -1;
    int livesLost = 0;
  };
  Place places[8];
  long long framesLookedAt = 0;  // frames the lookahead played and took back
  long long decisions = 0;
  double seconds = 0;  // the whole run's wall time
};

// Runs the game from its first frame. Changes the working directory to the
// content folder and leaves it there.
Result Play(const Options& options);

}  // namespace autoplay
