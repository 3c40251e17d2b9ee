#include "shell/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "dialogue/dialogue.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "screens/screens.h"
#include "shell/input.h"
#include "shell/pacer.h"
#include "shell/replay.h"
#include "shell/scene_machine.h"
#include "shell/settings.h"
#include "shell/sound.h"
#include "shell/state_trace.h"
#include "state/scene.h"

namespace {

void DrawFrameRate() {
  if (Pacer.AverageFrameTime == 0) return;
  platform::DrawText(0, 464, platform::PackColor(127, 127, 127), "[%.1f]",
                     1000 / Pacer.AverageFrameTime);
}

uint32_t ClockSeed() {
  return static_cast<uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

}  // namespace

bool RunFrameWork() {
  ClearSoundRequests();
  RunSceneWork();
  // The quit scene shuts the platform down; nothing else of the frame runs.
  if (!platform::PlatformRunning()) return false;
  DrawFrameRate();
  UpdateBgm();
  PlayRequestedSounds();
  CheckPause();
  return true;
}

bool AdvanceFrame() {
  if (platform::ProcessMessages() != 0 || platform::ClearScreen() != 0) return false;
  ReadKeyboardCounts();
  ReadPadCounts();
  return RunFrameWork();
}

int RunGame(const RunOptions& options) {
  platform::SeedRandom(options.seed ? *options.seed : ClockSeed());
  DirectStartStage = options.stage;

  std::unique_ptr<ReplayScript> replay;
  if (!options.replayPath.empty()) {
    ReplayParse parsed = LoadReplay(options.replayPath);
    if (!parsed.ok) {
      std::fprintf(stderr, "pelune: %s\n", parsed.error.c_str());
      return 2;
    }
    replay = std::make_unique<ReplayScript>(std::move(parsed.script));
  }
  std::unique_ptr<ReplayRecorder> recorder;
  if (!options.recordPath.empty()) recorder = std::make_unique<ReplayRecorder>();
  StateTrace trace;
  if (!options.tracePath.empty() && !trace.Open(options.tracePath)) {
    std::fprintf(stderr, "pelune: cannot write %s\n", options.tracePath.c_str());
    return 2;
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> frameTimeFile(nullptr, std::fclose);
  if (!options.frameTimesPath.empty()) {
    frameTimeFile.reset(std::fopen(options.frameTimesPath.c_str(), "wb"));
    if (!frameTimeFile) {
      std::fprintf(stderr, "pelune: cannot write %s\n", options.frameTimesPath.c_str());
      return 2;
    }
    std::fputs("frame scene update_us draw_us paced_us\n", frameTimeFile.get());
    platform::EnableDrawClock(true);
  }

  // The start-up question is asked in the game's window, which opens as a
  // window with the question in it; No keeps the window, Yes makes it full
  // screen.
  const bool ask = !options.headless && options.screen == RunOptions::Screen::Ask;
  if (options.headless) {
    platform::SelectBackend(platform::Backend::Headless);
  } else if (options.screen != RunOptions::Screen::Fullscreen) {
    platform::ChangeWindowMode(1);
  }
  platform::SetWindowTitle("フルペルネにしてやんよ！");
  platform::SetDialogStyle(
      platform::DialogStyle{kDialogueFace, 20, kTextBoxPicture, kTextBoxAlpha});
  if (platform::InitPlatform() == -1) {
    if (!options.headless)
      std::fprintf(stderr,
                   "pelune: no display to open a window on (use --headless to run without one)\n");
    return -1;
  }
  if (ask) {
    const int answer = platform::AskYesNo("フルスクリーンモードで起動しますか?", "スクリーン設定");
    if (answer < 0) {
      // The window was closed during the question: nothing else runs.
      platform::EndPlatform();
      return 0;
    }
    if (answer == 1) platform::ChangeWindowMode(0);
  }
  if (platform::SetDrawTargetBack() != 0) return -1;
  platform::SetDrawingEnabled(!options.logicOnly);

  std::FILE* const frameTimes = frameTimeFile.get();
  std::chrono::steady_clock::time_point firstPaced;
  // The sleep waits until the millisecond the pacer's wait was reckoned to,
  // not for that many milliseconds from whenever it starts.
  int pacerNow = 0;
  PacerHooks hooks;
  hooks.now = [&pacerNow] { return pacerNow = platform::NowMillis(); };
  hooks.sleep = [&pacerNow](int wait) { platform::SleepUntilMillis(pacerNow + wait); };
  hooks.sleepEnabled = !options.unpaced;
  PaceTrace paceTrace;
  const std::string pacePath = platform::OutputPath("txt.txt");
  paceTrace.path = pacePath.c_str();

  for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
    const int frameScene = SceneNumber;
    const long long frameStart = frameTimes ? platform::ThreadCpuNanos() : 0;
    if (frameTimes) platform::TakeDrawNanos();
    if (replay) platform::InjectInput(replay->FrameInput(frame));
    const bool closing = platform::ProcessMessages() != 0;
    if (recorder) {
      char keys[256] = {};
      platform::ReadKeyboard(keys);
      recorder->Record(frame, keys, platform::ReadPad(), closing);
    }
    if (closing || platform::ClearScreen() != 0) break;
    ReadKeyboardCounts();
    ReadPadCounts();
    if (!RunFrameWork()) break;
    trace.WriteFrame(frame);
    for (const auto& [shotFrame, path] : options.screenshots)
      if (shotFrame == frame && platform::SaveScreenshot(path.c_str()) != 0)
        std::fprintf(stderr, "pelune: cannot save %s\n", path.c_str());
    RunUserFrameWork();
    const long long paceStart = frameTimes ? platform::ThreadCpuNanos() : 0;
    PaceFrame(Pacer, hooks, paceTrace);
    const long long paceEnd = frameTimes ? platform::ThreadCpuNanos() : 0;
    const auto paced = std::chrono::steady_clock::now();
    platform::PresentFrame();
    if (frameTimes) {
      const long long total = platform::ThreadCpuNanos() - frameStart - (paceEnd - paceStart);
      const long long draw = std::min(platform::TakeDrawNanos(), total);
      if (frame == 0) firstPaced = paced;
      const long long pacedUs =
          std::chrono::duration_cast<std::chrono::microseconds>(paced - firstPaced).count();
      std::fprintf(frameTimes, "%lld %d %lld %lld %lld\n", frame, frameScene, (total - draw) / 1000,
                   draw / 1000, pacedUs);
    }
  }
  if (recorder && !recorder->Save(options.recordPath))
    std::fprintf(stderr, "pelune: cannot write %s\n", options.recordPath.c_str());
  platform::EndPlatform();
  return 0;
}
