// Replay scripts: plain text, one rule a line, "FIRST[-LAST] INPUT[+INPUT...]".
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "platform/platform.h"

// The inputs a script can hold: nine keys, the sixteen pad bits and a
// window-close request.
struct ReplayInput {
  enum Kind { Key, PadBit, Close } kind;
  int code;  // DirectInput key code or pad bit
  const char* name;
};

const std::vector<ReplayInput>& ReplayInputs();

struct ReplayRule {
  long long first = 0, last = 0;
  std::vector<int> inputs;  // indexes into ReplayInputs()
};

struct ReplayScript {
  std::vector<ReplayRule> rules;
  // The input of one frame: every rule that covers it.
  platform::InjectedInput FrameInput(long long frame) const;
};

struct ReplayParse {
  bool ok = true;
  std::string error;  // "FILE:LINE: what is wrong"
  ReplayScript script;
};

ReplayParse ParseReplay(const std::string& text, const std::string& name);
ReplayParse LoadReplay(const std::string& path);

// Writes what a run's devices gave, one line per unbroken run of one input.
class ReplayRecorder {
 public:
  // Called once per frame with that frame's device state.
  void Record(long long frame, const char keys[256], int pad, bool closeRequest);
  // The script so far, runs still open cut at the last recorded frame.
  std::string Text() const;
  bool Save(const std::string& path) const;

 private:
  struct Run {
    long long first, last;
    int input;
  };
  std::vector<long long> openSince_;  // per input, -1 when up
  std::vector<Run> runs_;
  long long lastFrame_ = -1;
};
