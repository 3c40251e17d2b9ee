// Paces the frame loop to 60 frames a second in cycles of 60 frames, each
// cycle anchored at its first frame so that the truncation of the 16.67 ms
// slots never builds up beyond one cycle.
#pragma once

#include <cstdio>
#include <functional>

struct PacerState {
  int PaceIndex = 0;
  int PaceBaseTime = 0;
  int PaceLastTime = 0;
  int FrameDurations[60] = {};
  double AverageFrameTime = 0;
};

extern PacerState Pacer;

// The clock and the sleep the pacer uses; tests inject their own.
struct PacerHooks {
  std::function<int()> now;
  std::function<void(int)> sleep;
  bool sleepEnabled = true;  // off when the run is unpaced
};

// The wait of frame n of a cycle in ms (negative when the frame is late).
int PaceWait(const PacerState& state, int now);

// The frame-timing trace "txt.txt": opened (truncated) on the first frame and
// kept open; when it cannot be made, pacing goes on without it.
struct PaceTrace {
  const char* path = "txt.txt";
  std::FILE* file = nullptr;
  bool opened = false;
  ~PaceTrace();
};

// One call per frame, after all drawing and before presentation.
void PaceFrame(PacerState& state, const PacerHooks& hooks, PaceTrace& trace);
