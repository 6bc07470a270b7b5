/*
 * Turns a count of finished units into a per-mille figure and shows it in the status bar, or in
 * the title of the target window while minimised. StartProgress has to come first, as it resets
 * the shared g_progress and computes the factor. The work then raises the atomic counter, and
 * UpdateProgress derives the figure from it and draws it if it has grown. EndProgress clears the
 * texts and hides the bar.
 */
#include "app/progress.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/language.h"
#include "config/settings.h"
#include "platform/clock.h"
#include "platform/status_bar.h"
#include "platform/text.h"

ProgressState g_progress;

namespace {

constexpr size_t CAPTION_LIMIT = 20;
constexpr size_t MINIMISED_TEXT_LIMIT = 24;
constexpr int32_t REFRESH_TARGET_MS = 700;
constexpr int32_t FORCED_JUMP = 200;

// A null path or an unreadable file counts as 0 bytes, which StartProgress treats as an operation
// already complete.
uint64_t FileSize(const char* path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path == nullptr ? "" : path, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

int32_t CurrentPerMille() {
  if (g_progress.emptyTotal) return 1000;
  // Adding 0.5 rounds to the nearest: 2 of 3 units give 666.67 and so 667. There is no upper
  // limit, so a counter beyond the total gives more than 1000.
  return static_cast<int32_t>(static_cast<double>(g_progress.counter.load()) * g_progress.factor + 0.5);
}

bool StatusBarReady() { return g_noDisplay == 0 && platform::HasStatusBar(g_mainWindow); }

void SetPercentText(int32_t perMille) {
  // 455 per mille becomes " 45.5%". The text is kept even without a status bar, so that
  // ShowProgressText can write it again later.
  g_progress.statusText = platform::FormatC("%5.1f%c", perMille / 10.0, '%');
  if (StatusBarReady()) platform::SetStatusBarText(g_mainWindow, 1, g_progress.statusText, true);
}

void SetBarPosition(int32_t position) {
  if (StatusBarReady()) platform::SetProgressPosition(g_mainWindow, position);
}

void ShowMinimised(int32_t force) {
  ProgressState& p = g_progress;
  if (p.current == 0 && p.shown == 0) {
    platform::SetWindowText(p.target, platform::FormatC("%s:%5.1f%c", p.caption.c_str(), 0.0, '%'));
    p.shown = 1;
    return;
  }
  if (force == 0 && p.current <= p.lastShown) return;
  p.calls += 1;
  // A call is skipped unless it is the interval-th, the figure jumped by more than 200, or the
  // work is complete. Skipped calls move lastShown too, so the jump counts from the previous
  // growing call: 300 to 450 is skipped, 300 to 520 is drawn.
  if (p.calls != p.interval && p.current - p.lastShown <= FORCED_JUMP && p.current < 1000) {
    p.lastShown = p.current;
    return;
  }
  std::string text = platform::FormatC("%s:%5.1f%c", p.caption.c_str(), p.current / 10.0, '%');
  text = std::string(platform::CutUtf8(text, MINIMISED_TEXT_LIMIT));
  // Appended after the cut, so the length limit cannot remove the stop mark.
  if (g_running == 1 && g_runInterrupted == 0) text += g_languageEnglish != 0 ? "-STOP!" : "-停止!";
  platform::SetWindowText(p.target, text);
  // The pause lets the window system repaint the title; a run without
  // display has no title to repaint and does not wait.
  if (g_noDisplay == 0) {
    for (int i = 0; i < 10; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  p.calls = 0;
  const uint32_t now = platform::TickCountMs();
  const int32_t elapsed = std::max<int32_t>(platform::TickDifference(now, p.lastRefreshMs), 1);
  // Adapts the number of calls between two refreshes towards 700 ms: 4 calls in 1400 ms give 2, in
  // 350 ms they give 8. It stays at least 1, because calls is raised before the comparison and
  // would never equal 0.
  p.interval = std::max<int32_t>(p.interval * REFRESH_TARGET_MS / elapsed, 1);
  p.lastRefreshMs = now;
  p.lastShown = p.current;
}

void ShowNormal(int32_t force) {
  ProgressState& p = g_progress;
  if (p.current == 0 && p.shown == 0) {
    SetPercentText(0);
    SetBarPosition(10);
    SetBarPosition(0);
    p.shown = 1;
    return;
  }
  if (force == 0 && p.current <= p.lastShown) return;
  SetPercentText(p.current);
  SetBarPosition(p.current);
  p.lastShown = p.current;
}

}  // namespace

void StartProgress(platform::WindowHandle window, int32_t useTotal, uint64_t total, const char* path,
                   const char* japanese, const char* english) {
  ProgressState& p = g_progress;
  p.total = useTotal != 0 ? total : FileSize(path);
  p.counter.store(0);
  p.shown = 0;
  p.lastShown = 0;
  p.calls = 0;
  p.interval = 1;
  // An empty operation is complete from the start: no division by zero.
  p.emptyTotal = p.total == 0;
  p.factor = p.emptyTotal ? 0.0 : 1000.0 / static_cast<double>(p.total);
  p.lastRefreshMs = platform::TickCountMs();
  p.target = window;
  const char* own = g_languageEnglish != 0 ? english : japanese;
  // A set g_progressName replaces the caption only; the window title text below still takes the
  // operation's own name.
  p.caption = std::string(platform::CutUtf8(g_progressName[0] != '\0' ? g_progressName : own, CAPTION_LIMIT));
  if (g_noDisplay != 0) {
    platform::SetWindowText(p.target, p.caption);
    return;
  }
  p.titleText = own;
  if (platform::IsWindow(g_mainWindow)) UpdateWindowTitle(g_mainWindow);
  if (!StatusBarReady()) return;
  platform::SetProgressRange(g_mainWindow, 0, 1001);
  platform::SetProgressPosition(g_mainWindow, 0);
  platform::ShowProgressBar(g_mainWindow, true);
}

// The sign extension lets a negative n count backwards: -5 wraps around in 64 bits and lowers the
// counter by 5.
void AddProgress(int32_t n) { g_progress.counter.fetch_add(static_cast<uint64_t>(static_cast<int64_t>(n))); }

void StepProgress() { g_progress.counter.fetch_add(1); }

uint32_t GetProgress() { return static_cast<uint32_t>(g_progress.counter.load()); }

void UpdateProgress(int32_t force) {
  g_progress.current = CurrentPerMille();
  if (g_minimized != 0) ShowMinimised(force);
  else ShowNormal(force);
}

void ShowProgressText() {
  if (!StatusBarReady()) return;
  platform::SetStatusBarText(g_mainWindow, 1, g_progress.statusText, !g_progress.statusText.empty());
}

void EndProgress() {
  if (g_minimized != 0) return;
  g_progress.statusText.clear();
  g_progress.titleText.clear();
  if (StatusBarReady()) {
    platform::SetStatusBarText(g_mainWindow, 0, "", false);
    platform::SetStatusBarText(g_mainWindow, 1, "", false);
    platform::ShowProgressBar(g_mainWindow, false);
  }
  if (platform::IsWindow(g_mainWindow)) UpdateWindowTitle(g_mainWindow);
}
