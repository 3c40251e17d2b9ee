// libFuzzer target: replay scripts through the parser the --replay option
// uses. Whatever the bytes, parsing ends with a script or one error line,
// and a parsed script answers for any frame.
#include <string>

#include "fuzz/fuzz_folder.h"
#include "shell/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ReplayParse parse = ParseReplay(text, "fuzz.txt");
  if (!parse.ok) {
    if (parse.error.empty() || parse.error.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  for (const ReplayRule& rule : parse.script.rules) {
    if (rule.last < rule.first) std::abort();
    for (int input : rule.inputs)
      if (input < 0 || static_cast<size_t>(input) >= ReplayInputs().size()) std::abort();
    for (long long frame : {rule.first - 1, rule.first, rule.last, rule.last + 1})
      (void)parse.script.FrameInput(frame);
  }
  (void)parse.script.FrameInput(0);
  return 0;
}
