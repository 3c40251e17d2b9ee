/*
 * Turns the argument list into a RunOptions record and holds the usage text. ParseCommandLine
 * walks the arguments once, left to right, and stops at the first bad one with ok false and a
 * reason in error. It only records what was asked: even help and the content check are just flags
 * for the caller to act on. A repeated option overwrites its earlier value, except screenshots,
 * which add up.
 */
#include "shell/command_line.h"

#include <charconv>
#include <cstring>

namespace {

// The whole text has to be the number: "12x" leaves ptr short of end and fails, and so does a
// leading space or plus sign. A number too large for T fails through ec.
template <typename T>
bool ParseNumber(const std::string& text, T& value) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// Nothing ties this text to the parser, so a new option has to be added in both places.
const char* UsageText() {
  return "usage: pelune [options]\n"
         "  --windowed, --fullscreen  answer the start-up question without asking\n"
         "  --headless                no window and no sound; draws off screen (implies "
         "--unpaced)\n"
         "  --data DIR                run in DIR (it holds dat/; Log.txt and txt.txt go there)\n"
         "  --frames N                end after N frames\n"
         "  --replay FILE             take keyboard and pad input from a replay script\n"
         "  --record FILE             write this run's input as a replay script\n"
         "  --seed N                  seed of the random generator (default: the clock)\n"
         "  --unpaced                 do not sleep between frames\n"
         "  --logic-only              run the game without drawing anything (same trace)\n"
         "  --trace-state FILE        write one JSON line of game state per frame\n"
         "  --frame-times FILE        write each frame's scene and CPU time (update, drawing)\n"
         "  --screenshot N:FILE       save the screen after frame N as a PNG (repeatable)\n"
         "  --stage N                 start straight in stage N (0..3 side stages, 4 shooting)\n"
         "  --check-content           check the content folder and report problems\n"
         "  --trig-digest             print the fingerprint of the game's trig functions\n"
         "  -h, --help                this text\n"
         "environment: PELUNE_DATA_DIR (content folder), PELUNE_USER_DIR (settings,\n"
         "screenshots; default $XDG_DATA_HOME/pelune); see pelune(6)\n";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
  ParseResult result;
  RunOptions& o = result.options;
  // Returns a copy of result, so "return fail(...)" ends the parse at once.
  auto fail = [&](const std::string& why) {
    result.ok = false;
    result.error = why;
    return result;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Advancing i keeps the loop from reading the value as an option. The value is taken whatever
    // it looks like: "--data --headless" names a folder "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (arg == "--windowed") {
      o.screen = RunOptions::Screen::Windowed;
    } else if (arg == "--fullscreen") {
      o.screen = RunOptions::Screen::Fullscreen;
    } else if (arg == "--headless") {
      o.headless = true;
      o.unpaced = true;
    } else if (arg == "--unpaced") {
      o.unpaced = true;
    } else if (arg == "--logic-only") {
      o.logicOnly = true;
    } else if (arg == "--check-content") {
      o.checkContent = true;
    } else if (arg == "--trig-digest") {
      o.trigDigest = true;
    } else if (arg == "-h" || arg == "--help") {
      o.help = true;
    } else if (arg == "--data") {
      if (!value(v) || v.empty()) return fail("--data needs a folder");
      o.dataDir = v;
    } else if (arg == "--frames") {
      // Negative counts are refused because -1 stands for no limit; 0 is accepted and runs no
      // frame.
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0)
        return fail("--frames needs a whole number of frames");
    } else if (arg == "--replay") {
      // An empty path is refused because an empty replayPath means that no replay was asked for.
      if (!value(v) || v.empty()) return fail("--replay needs a file");
      o.replayPath = v;
    } else if (arg == "--record") {
      if (!value(v) || v.empty()) return fail("--record needs a file");
      o.recordPath = v;
    } else if (arg == "--seed") {
      // Parsing as unsigned 32-bit makes ParseNumber itself refuse "-1" and 4294967296.
      uint32_t seed = 0;
      if (!value(v) || !ParseNumber(v, seed)) return fail("--seed needs a number 0..4294967295");
      o.seed = seed;
    } else if (arg == "--stage") {
      if (!value(v) || !ParseNumber(v, o.stage) || o.stage < 0 || o.stage > 4)
        return fail("--stage needs a stage number 0..4");
    } else if (arg == "--trace-state") {
      if (!value(v) || v.empty()) return fail("--trace-state needs a file");
      o.tracePath = v;
    } else if (arg == "--frame-times") {
      if (!value(v) || v.empty()) return fail("--frame-times needs a file");
      o.frameTimesPath = v;
    } else if (arg == "--screenshot") {
      // Splits at the first colon, so the file name may hold more: "120:a:b.png" is frame 120 and
      // file "a:b.png". A missing value ends up as npos too and gets the same error.
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      long long frame = 0;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), frame) || frame < 0 ||
          colon + 1 >= v.size())
        return fail("--screenshot needs FRAME:FILE");
      o.screenshots.emplace_back(frame, v.substr(colon + 1));
    } else {
      // Arguments without dashes end here as well, since no option takes a bare word.
      return fail("unknown option " + arg);
    }
  }
  return result;
}
