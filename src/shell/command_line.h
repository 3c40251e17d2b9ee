// The program's options: how tests, tools and people drive the game without
// a person at the keyboard.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RunOptions {
  enum class Screen { Ask, Windowed, Fullscreen };
  Screen screen = Screen::Ask;
  bool headless = false;
  bool unpaced = false;
  bool logicOnly = false;  // every drawing call does nothing
  std::string dataDir;
  long long frames = -1;  // -1: until the game ends
  std::string replayPath;
  std::string recordPath;
  std::optional<uint32_t> seed;
  std::string tracePath;
  std::string frameTimesPath;  // the frame-time profile
  std::vector<std::pair<long long, std::string>> screenshots;
  int stage = -1;  // -1: a new game starts as usual; 0..4: straight into that stage
  bool checkContent = false;
  bool help = false;
  bool trigDigest = false;  // print the trig functions' fingerprint and end
};

struct ParseResult {
  bool ok = true;
  std::string error;  // what was wrong, when !ok
  RunOptions options;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
const char* UsageText();
