// One JSON line of game state per frame, for tests and tools.
#pragma once

#include <cstdio>
#include <string>

class StateTrace {
 public:
  ~StateTrace();
  bool Open(const std::string& path);
  bool IsOpen() const { return file_ != nullptr; }
  // Writes the state the frame left.
  void WriteFrame(long long frame);

 private:
  std::FILE* file_ = nullptr;
  std::string line_;
};

// The line itself, without the newline.
void FormatStateLine(long long frame, std::string& out);
