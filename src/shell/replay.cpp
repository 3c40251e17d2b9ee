/*
 * Turns rule text into injected input for a frame, and turns recorded device state back into the
 * same kind of text. ParseReplay checks each line and stores its inputs as positions in the table
 * from ReplayInputs; FrameInput then merges the rules that cover a frame. ReplayRecorder watches
 * the same table's inputs, remembers when each went down and closes a run when it comes up.
 * Because both directions share the table, the names a recording holds can be parsed again.
 */
#include "shell/replay.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

const std::vector<ReplayInput>& ReplayInputs() {
  // Built on the first call and not changed afterwards, so the indexes kept in rules and runs stay
  // valid. Scripts hold names, not indexes, so moving an entry does not alter what an existing
  // script means.
  static const std::vector<ReplayInput> inputs = [] {
    std::vector<ReplayInput> v = {
        {ReplayInput::Key, platform::kKeyZ, "Z"},
        {ReplayInput::Key, platform::kKeyX, "X"},
        {ReplayInput::Key, platform::kKeyLeftControl, "LCTRL"},
        {ReplayInput::Key, platform::kKeyLeftShift, "LSHIFT"},
        {ReplayInput::Key, platform::kKeyEscape, "ESC"},
        {ReplayInput::Key, platform::kKeyUp, "UP"},
        {ReplayInput::Key, platform::kKeyDown, "DOWN"},
        {ReplayInput::Key, platform::kKeyLeft, "LEFT"},
        {ReplayInput::Key, platform::kKeyRight, "RIGHT"},
    };
    static const char* const padNames[16] = {"PAD0",  "PAD1",  "PAD2",  "PAD3", "PAD4",  "PAD5",
                                             "PAD6",  "PAD7",  "PAD8",  "PAD9", "PAD10", "PAD11",
                                             "PAD12", "PAD13", "PAD14", "PAD15"};
    for (int i = 0; i < 16; ++i) v.push_back({ReplayInput::PadBit, i, padNames[i]});
    v.push_back({ReplayInput::Close, 0, "CLOSE"});
    return v;
  }();
  return inputs;
}

namespace {

int FindInput(const std::string& name) {
  const auto& inputs = ReplayInputs();
  for (size_t i = 0; i < inputs.size(); ++i)
    if (name == inputs[i].name) return static_cast<int>(i);
  return -1;
}

// The whole text must be one number: "12x", "+5" and a value too large for long long fail, and the
// test for negatives catches the second half of "5--3".
bool ParseFrame(const std::string& text, long long& value) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= 0;
}

}  // namespace

platform::InjectedInput ReplayScript::FrameInput(long long frame) const {
  platform::InjectedInput in;
  const auto& inputs = ReplayInputs();
  for (const ReplayRule& rule : rules) {
    // Both ends of a range belong to it, so a rule for one frame has first equal to last.
    if (frame < rule.first || frame > rule.last) continue;
    for (int i : rule.inputs) {
      const ReplayInput& input = inputs[i];
      switch (input.kind) {
        case ReplayInput::Key:
          in.keys[input.code] = 1;
          break;
        case ReplayInput::PadBit:
          // Bits add up across names and rules: PAD0 and PAD3 together give 1 | 8 = 9.
          in.pad |= 1 << input.code;
          break;
        case ReplayInput::Close:
          in.closeRequest = true;
          break;
      }
    }
  }
  return in;
}

ReplayParse ParseReplay(const std::string& text, const std::string& name) {
  ReplayParse result;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string range, inputs, extra;
    if (!(words >> range)) continue;  // blank or comment only
    // Rules read before the bad line stay in the returned script, so a caller has to look at `ok`
    // first.
    auto fail = [&](const std::string& why) {
      result.ok = false;
      result.error = name + ":" + std::to_string(lineNumber) + ": " + why;
      return result;
    };
    if (!(words >> inputs)) return fail("a rule needs FIRST[-LAST] INPUT[+INPUT...]");
    if (words >> extra) return fail("unexpected text after the inputs: " + extra);
    ReplayRule rule;
    const auto dash = range.find('-');
    // With no dash, substr takes the whole word. "120-180" gives 120 and 180, while "-5" and "5-"
    // fail on their empty half.
    if (!ParseFrame(range.substr(0, dash), rule.first)) return fail("bad frame number " + range);
    rule.last = rule.first;
    if (dash != std::string::npos && !ParseFrame(range.substr(dash + 1), rule.last))
      return fail("bad frame range " + range);
    if (rule.last < rule.first) return fail("the range ends before it starts: " + range);
    size_t start = 0;
    while (true) {
      const auto plus = inputs.find('+', start);
      // For "Z+LEFT" the first pass takes "Z"; the second starts at 2 and takes the rest, "LEFT".
      // A trailing plus leaves an empty name, which is reported as unknown.
      const std::string one = inputs.substr(start, plus - start);
      const int index = FindInput(one);
      if (index < 0) return fail("unknown input '" + one + "'");
      rule.inputs.push_back(index);
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    result.script.rules.push_back(std::move(rule));
  }
  return result;
}

ReplayParse LoadReplay(const std::string& path) {
  // Binary mode can leave carriage returns in the text; ParseReplay splits its lines on
  // whitespace, which drops them.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ReplayParse result;
    result.ok = false;
    result.error = path + ": cannot be read";
    return result;
  }
  std::stringstream all;
  all << in.rdbuf();
  return ParseReplay(all.str(), path);
}

// Frames have to be numbered from 0 or above and come one after another, since a negative start
// means "up" and a release is dated to the frame before it.
void ReplayRecorder::Record(long long frame, const char keys[256], int pad, bool closeRequest) {
  const auto& inputs = ReplayInputs();
  if (openSince_.empty()) openSince_.assign(inputs.size(), -1);
  for (size_t i = 0; i < inputs.size(); ++i) {
    bool down = false;
    switch (inputs[i].kind) {
      case ReplayInput::Key:
        down = keys[inputs[i].code] != 0;
        break;
      case ReplayInput::PadBit:
        down = (pad >> inputs[i].code) & 1;
        break;
      case ReplayInput::Close:
        down = closeRequest;
        break;
    }
    long long& since = openSince_[i];
    if (down && since < 0) {
      since = frame;
    } else if (!down && since >= 0) {
      // Pressed in frame 10 and first seen up in frame 15, an input becomes the run 10 to 14.
      runs_.push_back({since, frame - 1, static_cast<int>(i)});
      since = -1;
    }
  }
  lastFrame_ = frame;
}

std::string ReplayRecorder::Text() const {
  // A copy, so that closing the open runs for the text does not end them in the recorder.
  std::vector<Run> runs = runs_;
  for (size_t i = 0; i < openSince_.size(); ++i)
    if (openSince_[i] >= 0) runs.push_back({openSince_[i], lastFrame_, static_cast<int>(i)});
  // Runs are stored in the order they ended; the script lists them by starting frame, then by
  // table position.
  std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) {
    return a.first != b.first ? a.first < b.first : a.input < b.input;
  });
  std::string text = "# pelune input recording\n";
  for (const Run& run : runs) {
    text += std::to_string(run.first);
    if (run.last != run.first) text += "-" + std::to_string(run.last);
    text += " ";
    text += ReplayInputs()[run.input].name;
    text += "\n";
  }
  return text;
}

bool ReplayRecorder::Save(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // If the file could not be opened, this write does nothing and the result is false.
  out << Text();
  return static_cast<bool>(out);
}
