// Stepping through a looping sound's samples. Kept free of SDL so the
// wrap-around can be checked sample by sample.
#pragma once

#include <cstdint>

namespace platform::loop {

struct Cursor {
  int64_t length = 0;     // frames in the sound
  int64_t loopStart = 0;  // frame the sound restarts at after its last one
  int64_t position = 0;   // next frame to play
};

// The frame a loop point in milliseconds falls on; -1 (or anything outside
// the sound) means the start.
int64_t LoopStartFrame(int ms, int sampleRate, int64_t length);

// Takes the next run of up to `wanted` frames that lie one after another in
// memory: returns how many and writes the first one's index to *first. After
// the last frame the cursor continues at loopStart, with nothing in between.
int64_t TakeSpan(Cursor& cursor, int64_t wanted, int64_t* first);

}  // namespace platform::loop
