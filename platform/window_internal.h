// Records shared by the window system's own sources (window, menu, status bar,
// dialog, standard dialogs). Not for the program or the backends.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_backend.h"

namespace platform::internal {

struct ControlRecord {
  ControlState state;
  uint32_t style = 0;
};

struct DialogRecord {
  DialogTemplate layout;
  DialogProc proc = nullptr;
  bool modal = false;
  bool ended = false;
  intptr_t result = 0;
  std::vector<ControlRecord> controls;
};

struct StatusBarRecord {
  std::vector<int> edges;
  std::vector<std::string> texts;
  std::vector<bool> borders;
  ProgressBarState progress;
};

struct WindowRecord {
  WindowHandle handle{};
  WindowKind kind = WindowKind::Frame;
  WindowProc proc = nullptr;
  WindowHandle owner{};
  std::string title;
  FrameState frame;
  Rect normalOuter;           // outer rectangle when last neither minimised nor maximised
  bool created = false;       // MsgCreate / MsgInitDialog done: frame changes are reported
  bool sizeReported = false;  // a first MsgSize went out
  bool enabled = true;
  bool destroying = false;
  bool acceptsDroppedFiles = false;
  MenuHandle menu = 0;
  int classCursor = 0;
  Size surfaceSize;
  std::vector<uint32_t> pixels;  // the front surface's memory
  Surface* surface = nullptr;
  std::vector<DeviceContext*> dcs;  // contexts of GetWindowDC and BeginPaint
  Rect invalid;
  bool erase = false;
  Rect pendingFlush;
  uint32_t lastFlushTick = 0;
  bool everFlushed = false;
  int flushRequests = 0;      // FlushFrontSurface calls, merged or not (headless records)
  std::unique_ptr<DialogRecord> dialog;
  std::unique_ptr<StatusBarRecord> statusBar;
};

struct SentRecord {
  MessageRecord message;
  intptr_t result = 0;
  bool done = false;
};

struct PostedRecord {
  MessageRecord message;
  uint64_t sequence = 0;
};

struct TimerRecord {
  WindowHandle window{};
  uint32_t id = 0;
  uint32_t period = 0;
  uint32_t due = 0;
};

struct DropRecord {
  std::vector<std::string> paths;
  Point point;
};

struct MenuRecord {
  std::vector<MenuItem> items;
};

// Everything of the window system. `mutex` guards what other threads touch:
// the posted and sent queues, the quit flag and the set of live handles.
struct WindowSystem {
  std::unique_ptr<WindowBackend> backend;
  std::thread::id uiThread;

  std::mutex mutex;
  std::condition_variable sentDone;
  std::deque<PostedRecord> posted;
  std::deque<SentRecord*> sent;
  std::map<uint32_t, bool> live;
  uint64_t nextSequence = 1;
  bool quitPending = false;
  int quitCode = 0;

  std::map<uint32_t, std::unique_ptr<WindowRecord>> windows;
  uint32_t nextHandle = 1;
  std::vector<TimerRecord> timers;
  WindowHandle focus{};
  WindowHandle foreground{};
  WindowHandle capture{};
  int cursor = CursorArrow;
  bool keys[256] = {};
  std::map<uintptr_t, DropRecord> drops;
  uintptr_t nextDrop = 1;
  std::map<MenuHandle, MenuRecord> menus;
  MenuHandle nextMenu = 1;
  std::map<int, CursorImage> cursors;
  std::map<int, MenuBitmap> menuBitmaps;
  std::vector<DeviceContext*> orphanDcs;  // contexts whose window is gone
};

WindowSystem& System();
WindowRecord* Find(WindowHandle window);
// Calls the window's procedure (frame or dialog) on the UI thread; 0 when it is gone.
intptr_t CallProcedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Creates a window record and its native window; kNoWindow on failure.
WindowHandle NewWindow(const NativeWindowInfo& info, WindowProc proc, std::unique_ptr<DialogRecord> dialog);
// Dispatches one ready message; messages posted after `postedLimit` and timers
// due after `timerNow` do not count. False when nothing was ready.
bool DispatchOne(uint64_t postedLimit, uint32_t timerNow);
// Runs passes of DispatchOne until a pass finds nothing; returns the count.
int DispatchUntilIdle();
// Shows the front-surface areas whose flush was put off.
void FlushPendingPresents();
uint64_t LastPostedSequence();
bool QuitPending(int* exitCode);
// Disables `owner` for a modal question; returns whether it was enabled before.
bool BeginModal(WindowHandle owner);
void EndModal(WindowHandle owner, bool wasEnabled);
// Forgets the window's menu-bar and menus links when the window goes.
void ResetMenus();

}  // namespace platform::internal
