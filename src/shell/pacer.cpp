/*
 * Sleeps until each frame's slot in a 60-frame cycle, then records how long the frame took and
 * averages the durations when the cycle ends.
 */
#include "shell/pacer.h"

PacerState Pacer;

int PaceWait(const PacerState& state, int now) {
  const int n = state.PaceIndex;
  if (n == 0) {
    if (state.PaceLastTime == 0) return 0;  // the very first frame
    return state.PaceBaseTime + 1000 - now;
  }
  // With a base time of 5000, frame 1 is due at 5016 and frame 59 at 5983, so at 5010 frame 1
  // waits 6 ms.
  return static_cast<int>(n * 16.666666666666668 + state.PaceBaseTime) - now;
}

PaceTrace::~PaceTrace() {
  if (file) std::fclose(file);
}

void PaceFrame(PacerState& state, const PacerHooks& hooks, PaceTrace& trace) {
  if (!trace.opened) {
    trace.opened = true;
    trace.file = std::fopen(trace.path, "wb");
  }
  const int n = state.PaceIndex;
  const int wait = PaceWait(state, hooks.now());
  if (trace.file) std::fprintf(trace.file, "%d:%d\n", n, wait);
  if (wait > 0 && hooks.sleepEnabled) hooks.sleep(wait);
  const int t = hooks.now();
  if (n == 0) state.PaceBaseTime = t;
  state.FrameDurations[n] = t - state.PaceLastTime;
  state.PaceLastTime = t;
  if (n == 59) {
    int sum = 0;
    for (int d : state.FrameDurations) sum += d;
    state.AverageFrameTime = sum / 60.0;
  }
  state.PaceIndex = (n + 1) % 60;
}
