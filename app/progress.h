// The progress display of long operations: a bar and a percentage in the
// status bar, or the percentage in the window title while the window is
// minimised (and without display). One operation at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/window.h"

struct ProgressState {
  std::atomic<uint64_t> counter{0};  // units done (StepProgress may run on worker threads)
  uint64_t total = 0;
  double factor = 0.0;               // 1000 / total; 0 for an empty total (shown as complete)
  bool emptyTotal = false;
  std::string caption;               // the minimised / no-display caption, at most 20 bytes
  std::string titleText;             // appended to the window title while the operation runs
  std::string statusText;            // the percentage text of status part 1
  platform::WindowHandle target{};
  int32_t current = 0;               // per mille
  int32_t lastShown = 0;
  int32_t shown = 0;
  int32_t interval = 1;
  int32_t calls = 0;
  uint32_t lastRefreshMs = 0;
};
extern ProgressState g_progress;

// Starts the display of one operation over `total` units (useTotal 0: the
// size in bytes of the file at path) with the caption of the language.
void StartProgress(platform::WindowHandle window, int32_t useTotal, uint64_t total, const char* path,
                   const char* japanese, const char* english);
void AddProgress(int32_t n);
// counter += 1, atomically (any thread).
void StepProgress();
// The low 32 bits of the counter.
uint32_t GetProgress();
// Shows the progress when it has grown (at once with force).
void UpdateProgress(int32_t force);
// Writes the percentage text into status part 1 again.
void ShowProgressText();
// Ends the display (nothing while minimised).
void EndProgress();
