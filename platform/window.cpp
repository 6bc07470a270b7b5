// Windows, the message queue, sent messages across threads, timers, paint
// requests, front surfaces and input state, shared by both backends.
#include "platform/window.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/window_internal.h"

namespace platform {
namespace internal {

namespace {

// Closer flushes of a front surface than this are merged.
constexpr int32_t kFlushIntervalMs = 15;
// A pass of DispatchUntilIdle stops after this many messages, so that a
// procedure that keeps posting to itself cannot hold the caller for ever.
constexpr int kIdleDispatchLimit = 1000000;

// The integer form of a handle, which is the key of both `windows` and `live`.
uint32_t Key(WindowHandle window) { return static_cast<uint32_t>(window); }

// The caller must hold s.mutex. The record lies on the stack of the sender waiting in SendMessage,
// so it must not be touched once the lock is released after this call: the sender may already have
// returned. All senders share one condition variable, hence notify_all; each then tests the `done`
// of its own record.
void CompleteSent(WindowSystem& s, SentRecord* record, intptr_t result) {
  record->result = result;
  record->done = true;
  s.sentDone.notify_all();
}

// Serves every message sent from other threads.
void ServeSent() {
  // The lock is held just long enough to take one record off the queue. The procedure runs
  // unlocked because it may call PostMessage or IsWindow, which lock the same mutex. As the record
  // is popped first, a message loop run inside the procedure does not serve it a second time.
  WindowSystem& s = System();
  for (;;) {
    SentRecord* record = nullptr;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.sent.empty()) return;
      record = s.sent.front();
      s.sent.pop_front();
    }
    const MessageRecord& m = record->message;
    // A window that has gone by now answers 0, so its sender is still let go.
    intptr_t result = Find(m.window) ? CallProcedure(m.window, m.message, m.wparam, m.lparam) : 0;
    std::lock_guard<std::mutex> lock(s.mutex);
    CompleteSent(s, record, result);
  }
}

// Black, as a new canvas surface starts.
constexpr uint32_t kBlackPixel = 0xFF000000u;

// Gives the window a front surface of the new size, keeping the overlapping
// pixels and moving its contexts over.
void ResizeSurface(WindowRecord& w, Size size) {
  // Growing and shrinking work alike. From 100x50 to 80x60, rows is 50 and columns is 80: each of
  // the 50 rows copies 80 pixels from offset y * 100 to offset y * 80, and the last 10 rows stay
  // black.
  if (size == w.surfaceSize) return;
  size.width = std::max(size.width, 0);
  size.height = std::max(size.height, 0);
  std::vector<uint32_t> pixels(static_cast<size_t>(size.width) * size.height, kBlackPixel);
  int rows = std::min(size.height, w.surfaceSize.height);
  int columns = std::min(size.width, w.surfaceSize.width);
  for (int y = 0; y < rows; ++y) {
    std::copy_n(w.pixels.begin() + static_cast<size_t>(y) * w.surfaceSize.width, columns,
                pixels.begin() + static_cast<size_t>(y) * size.width);
  }
  // A size without pixels has no surface at all; the contexts then select nullptr.
  Surface* next = pixels.empty() ? nullptr : WrapSurfaceMemory(pixels.data(), size.width, size.height, size.width);
  // The contexts leave the old surface before it is deleted, and it is deleted before the
  // assignment below frees the pixels it wraps. Another order would leave a context or a surface
  // pointing at freed memory.
  for (DeviceContext* dc : w.dcs) SelectSurface(dc, next);
  DeleteSurface(w.surface);
  w.pixels = std::move(pixels);  // the buffer itself moves, so `next` stays valid
  w.surface = next;
  w.surfaceSize = size;
}

// The window's contexts draw nowhere from now on; they are freed when given back.
void OrphanContexts(WindowSystem& s, WindowRecord& w) {
  // Code that still holds one of these contexts can go on using it and hand it to ReleaseWindowDC
  // later, which also searches orphanDcs. Each context is detached before the surface is deleted,
  // so none keeps a pointer to it.
  for (DeviceContext* dc : w.dcs) {
    SelectSurface(dc, nullptr);
    s.orphanDcs.push_back(dc);
  }
  w.dcs.clear();
  DeleteSurface(w.surface);
  w.surface = nullptr;
}

// Measured by the surface, not by frame.client, so that a clipped area always lies on pixels that
// exist. Unlike GetClientRect it does not turn empty because the window is minimized.
Rect ClientArea(const WindowRecord& w) {
  return Rect{0, 0, w.surfaceSize.width, w.surfaceSize.height};
}

// Shows an area at once and restarts the flush interval. It clears all of pendingFlush, so a
// caller with a smaller area of its own must first unite it with the pending one, as EndPaint
// does.
void Present(WindowRecord& w, const Rect& area) {
  // `area` may be a reference to w.pendingFlush itself, so it has to be read before the next line
  // empties it.
  Rect shown = IntersectRects(area, ClientArea(w));
  w.pendingFlush = Rect{};
  w.lastFlushTick = TickCountMs();
  w.everFlushed = true;
  if (!RectIsEmpty(shown) && System().backend) System().backend->PresentSurface(w.handle, shown);
}

// The next due timer (earliest deadline); nullptr when none is due at `now`.
TimerRecord* DueTimer(uint32_t now) {
  // With now = 1000 and timers due at 990 and 970, both are due and the second wins, since 970
  // lies before 990. Of two equal deadlines the one earlier in the list wins. The pointer refers
  // into the timers vector, so it holds just until a timer is added or removed.
  TimerRecord* best = nullptr;
  for (TimerRecord& t : System().timers) {
    if (TickDifference(now, t.due) < 0) continue;
    if (!best || TickDifference(t.due, best->due) < 0) best = &t;
  }
  return best;
}

// A window whose `created` flag is not set yet is passed over, so no paint request reaches a
// procedure before its creation message has been handled. When several windows need painting, the
// first in map order is served.
WindowRecord* WindowToPaint() {
  for (auto& [key, w] : System().windows) {
    if (w->created && w->frame.visible && !RectIsEmpty(w->invalid)) return w.get();
  }
  return nullptr;
}

// The next posted message (posted no later than `postedLimit`).
bool TakePosted(MessageRecord* record, bool remove, uint64_t postedLimit) {
  // PostMessage numbers and appends under one lock, so the queue is sorted by sequence and testing
  // the front is enough. With a limit of 7 and a front numbered 8 there is nothing to take, though
  // the queue is not empty.
  WindowSystem& s = System();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.posted.empty() || s.posted.front().sequence > postedLimit) return false;
  *record = s.posted.front().message;
  if (remove) s.posted.pop_front();
  return true;
}

// A paint request, else a timer tick due at `timerNow`.
bool TakePaintOrTimer(MessageRecord* record, bool remove, uint32_t timerNow) {
  // Taking a paint request does not use it up, whatever `remove` says: it stands until the invalid
  // area is cleared by BeginPaint, ValidateRect or DispatchMessage. A caller that takes it and
  // does none of these gets the same request again.
  if (WindowRecord* w = WindowToPaint()) {
    *record = MessageRecord{w->handle, MsgPaint, 0, 0};
    return true;
  }
  if (TimerRecord* t = DueTimer(timerNow)) {
    *record = MessageRecord{t->window, MsgTimer, t->id, 0};
    // The next deadline counts from the present time, not from the old deadline, so missed periods
    // are dropped. A timer with period 10, due at 100 and taken at 137, is next due at 147 and
    // delivers one tick, not four.
    if (remove) t->due = TickCountMs() + t->period;
    return true;
  }
  return false;
}

// Takes the next ready message (posted, then paint, then timer) without
// dispatching it. `remove` takes it off the queue.
bool NextMessage(MessageRecord* record, bool remove, uint64_t postedLimit, uint32_t timerNow) {
  // A later source is asked only when the earlier ones have nothing, so timers wait as long as
  // posted messages or paint requests are ready.
  return TakePosted(record, remove, postedLimit) || TakePaintOrTimer(record, remove, timerNow);
}

// Tells the procedure what changed between `old` and the present frame; `force` sends the messages
// even without a change. The handle and the frame are copied first because the procedure may
// destroy the window or cause another frame report, after which `w` must not be used.
void SendFrameMessages(WindowRecord& w, const FrameState& old, bool force) {
  WindowHandle handle = w.handle;
  bool moved = old.clientOrigin.x != w.frame.clientOrigin.x || old.clientOrigin.y != w.frame.clientOrigin.y;
  // Being minimized or maximized, or leaving that state, counts as a size change even when the
  // client size stays equal.
  bool sized = old.client.width != w.frame.client.width || old.client.height != w.frame.client.height ||
               old.minimized != w.frame.minimized || old.maximized != w.frame.maximized;
  FrameState now = w.frame;
  // A minimized window gets no move message, not even a forced one.
  if ((moved || force) && !now.minimized) {
    CallProcedure(handle, MsgMove, 0, PackPoint(now.clientOrigin.x, now.clientOrigin.y));
  }
  if (sized || force) {
    // Looked up again because the move message may have destroyed the window. The flag is set
    // before the call, so that a frame reported from within the size handler is not forced once
    // more.
    if (WindowRecord* again = Find(handle)) again->sizeReported = true;
    uint32_t kind = now.minimized ? SizeMinimized : now.maximized ? SizeMaximized : SizeRestored;
    intptr_t size = now.minimized ? PackPoint(0, 0) : PackPoint(now.client.width, now.client.height);
    CallProcedure(handle, MsgSize, kind, size);
  }
}

// Removes what refers to the window by its handle; the record in `windows` stays for the caller to
// erase. Since `live` loses the handle under the same lock that clears the queues, no other thread
// can queue a message for it afterwards.
void DropWindowState(WindowSystem& s, WindowHandle handle) {
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.live.erase(Key(handle));
    std::erase_if(s.posted, [&](const PostedRecord& p) { return p.message.window == handle; });
    for (auto it = s.sent.begin(); it != s.sent.end();) {
      if ((*it)->message.window == handle) {
        // A sender waiting for this window is answered with 0; merely erasing the record would
        // leave it waiting for ever.
        CompleteSent(s, *it, 0);
        it = s.sent.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::erase_if(s.timers, [&](const TimerRecord& t) { return t.window == handle; });
  if (s.focus == handle) s.focus = kNoWindow;
  if (s.foreground == handle) s.foreground = kNoWindow;
  if (s.capture == handle) s.capture = kNoWindow;
}

}  // namespace

// The state is built on first use. Its mutex is taken for the sent and posted queues, the live
// handles, the sequence numbers and the quit request. The window records, timers, focus and other
// input state are used without it, so functions that touch them belong on the UI thread.
WindowSystem& System() {
  static WindowSystem system;
  return system;
}

// The pointer holds until the window is destroyed, which any procedure call or backend call may
// bring about. That is why callers look the window up again after such a call. Adding other
// windows does not move the record, as the map owns it through a pointer.
WindowRecord* Find(WindowHandle window) {
  auto& windows = System().windows;
  auto it = windows.find(Key(window));
  return it == windows.end() ? nullptr : it->second.get();
}

// A dialog's own procedure takes precedence, and a dialog without one answers 0. Only a window
// that is no dialog falls back on DefaultWindowProc. An unknown handle also answers 0, so callers
// need not check whether an earlier message destroyed the window.
intptr_t CallProcedure(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  if (w->dialog) return w->dialog->proc ? w->dialog->proc(window, message, wparam, lparam) : 0;
  return w->proc ? w->proc(window, message, wparam, lparam) : DefaultWindowProc(window, message, wparam, lparam);
}

// Registers the record and its live handle before asking the backend for the native window, so
// that reports arriving during creation find the window. If the backend refuses, both are taken
// back, but the handle number stays used up.
WindowHandle NewWindow(const NativeWindowInfo& info, WindowProc proc, std::unique_ptr<DialogRecord> dialog) {
  WindowSystem& s = System();
  if (!s.backend) return kNoWindow;
  auto record = std::make_unique<WindowRecord>();
  WindowHandle handle{s.nextHandle++};
  record->handle = handle;
  record->kind = info.kind;
  record->proc = proc;
  record->owner = info.owner;
  record->title = info.title;
  record->acceptsDroppedFiles = info.acceptsDroppedFiles;
  record->dialog = std::move(dialog);
  s.windows[Key(handle)] = std::move(record);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.live[Key(handle)] = true;
  }
  NativeWindowInfo native = info;
  // `dialog` was moved into the record above, so the layout is reached through the record. The
  // backend gets a pointer to the record's own layout, not a copy.
  if (WindowRecord* w = Find(handle); w && w->dialog) native.dialog = &w->dialog->layout;
  if (!s.backend->CreateNativeWindow(handle, native)) {
    DropWindowState(s, handle);
    s.windows.erase(Key(handle));
    return kNoWindow;
  }
  return handle;
}

// Serving sent messages does not count as a dispatch: the result is false when nothing else was
// ready, even if some were served.
bool DispatchOne(uint64_t postedLimit, uint32_t timerNow) {
  ServeSent();
  MessageRecord m;
  if (!NextMessage(&m, true, postedLimit, timerNow)) return false;
  DispatchMessage(m);
  return true;
}

// Works in passes, each with a fixed sequence limit and time. If messages 5 to 7 wait and a
// handler posts 8, the first pass dispatches three, the second takes 8, and a third finds nothing
// and ends the loop with a count of 4.
int DispatchUntilIdle() {
  int count = 0;
  for (;;) {
    // The limit makes messages posted by handlers wait for the next pass, so paints and timers get
    // their turn even if a procedure keeps posting. The fixed time does the same for timers: one
    // that has fired is due again after `now` and cannot fire twice in a pass.
    uint64_t limit = LastPostedSequence();
    uint32_t now = TickCountMs();
    int pass = 0;
    while (count < kIdleDispatchLimit && DispatchOne(limit, now)) {
      ++pass;
      ++count;
    }
    ServeSent();
    if (pass == 0 || count >= kIdleDispatchLimit) break;
  }
  FlushPendingPresents();
  return count;
}

// Shows the flushes that FlushFrontSurface held back, whether or not the interval has passed. It
// runs when the queue is idle and before GetMessage waits, so that a merged flush does not stay
// unseen.
void FlushPendingPresents() {
  for (auto& [key, w] : System().windows) {
    if (!RectIsEmpty(w->pendingFlush)) Present(*w, w->pendingFlush);
  }
}

uint64_t LastPostedSequence() {
  WindowSystem& s = System();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.nextSequence - 1;
}

// Only looks at the quit request; GetMessage is what consumes it. `exitCode` may be null and is
// left unchanged when no quit is pending.
bool QuitPending(int* exitCode) {
  WindowSystem& s = System();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.quitPending && exitCode) *exitCode = s.quitCode;
  return s.quitPending;
}

// The result must be handed to EndModal. If an outer dialog has already disabled the owner, this
// returns false, and the inner EndModal then leaves the owner disabled for the outer one.
bool BeginModal(WindowHandle owner) {
  bool wasEnabled = IsWindowEnabled(owner);
  if (IsWindow(owner)) EnableWindow(owner, false);
  return wasEnabled;
}

// The owner may have been destroyed while the dialog ran, hence the test. It is enabled before it
// is brought to the front.
void EndModal(WindowHandle owner, bool wasEnabled) {
  if (IsWindow(owner) && wasEnabled) {
    EnableWindow(owner, true);
    SetForegroundWindow(owner);
  }
}

}  // namespace internal

using internal::Find;
using internal::System;
using internal::WindowRecord;
using internal::WindowSystem;

// The result is the bounding box, so it can cover points that lie in neither rectangle. Empty ones
// are skipped because they would stretch it: Rect{} with {10, 10, 20, 20} would give {0, 0, 20,
// 20}.
Rect UnionRect(const Rect& a, const Rect& b) {
  if (RectIsEmpty(a)) return b;
  if (RectIsEmpty(b)) return a;
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// Letters and digits have key codes equal to their characters, so 'A' (65) returns itself, always
// in upper case. Held modifier keys are not considered. The result is 0 for a key without a
// character here.
char32_t KeyCharacter(uint32_t virtualKey) {
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9') ||
      virtualKey == KeySpace) {
    return virtualKey;
  }
  switch (virtualKey) {
    case KeyOemSemicolon: return U';';
    case KeyOemPlus: return U'+';
    case KeyOemComma: return U',';
    case KeyOemMinus: return U'-';
    case KeyOemPeriod: return U'.';
    case KeyOemSlash: return U'/';
    case KeyOemAt: return U'@';
    default: return 0;
  }
}

// ---------------------------------------------------------------- backend

void InstallWindowBackend(std::unique_ptr<WindowBackend> backend) {
  WindowSystem& s = System();
  std::vector<WindowHandle> all = AllWindows();
  // The old backend is still in place, so procedures get their destroy message and native windows
  // are closed by the backend that made them. Destroying an owner also destroys its owned windows;
  // their handles in this list are then unknown and are skipped.
  for (WindowHandle w : all) DestroyWindow(w);
  internal::ResetMenus();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Senders still waiting are answered before the queue is cleared, or they would not wake.
    for (internal::SentRecord* r : s.sent) internal::CompleteSent(s, r, 0);
    s.sent.clear();
    s.posted.clear();
    s.live.clear();
    s.quitPending = false;
    s.quitCode = 0;
  }
  s.windows.clear();
  // Contexts that were not given back are freed here, so a pointer kept across a change of backend
  // must not be used any more.
  for (DeviceContext* dc : s.orphanDcs) DeleteDeviceContext(dc);
  s.orphanDcs.clear();
  s.timers.clear();
  s.drops.clear();
  s.cursors.clear();
  s.menuBitmaps.clear();
  std::fill(std::begin(s.keys), std::end(s.keys), false);
  s.focus = s.foreground = s.capture = kNoWindow;
  s.cursor = CursorArrow;
  s.backend = std::move(backend);
  // The calling thread becomes the UI thread. SendMessage uses this to choose between a direct
  // call and the queue. The counters for handles and sequences are not reset, so a handle from
  // before does not name a new window.
  s.uiThread = std::this_thread::get_id();
}

// The system keeps ownership, and the pointer ends with the next InstallWindowBackend.
WindowBackend* CurrentWindowBackend() { return System().backend.get(); }

bool IsUiThread() { return std::this_thread::get_id() == System().uiThread; }

// The list is a copy, so a caller may destroy windows while it walks through it.
std::vector<WindowHandle> AllWindows() {
  std::vector<WindowHandle> all;
  for (auto& [key, w] : System().windows) all.push_back(w->handle);
  return all;
}

// An unknown handle also reports Frame; use IsWindow to tell the two apart.
WindowKind GetWindowKind(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w ? w->kind : WindowKind::Frame;
}

WindowHandle GetWindowOwner(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w ? w->owner : kNoWindow;
}

// ---------------------------------------------------------------- windows

WindowHandle CreateFrameWindow(const FrameWindowOptions& options, WindowProc proc) {
  NativeWindowInfo info;
  info.kind = WindowKind::Frame;
  info.title = options.title;
  info.useDefaultPlacement = options.useDefaultPlacement;
  info.outer = options.placement;
  info.acceptsDroppedFiles = options.acceptsDroppedFiles;
  WindowHandle handle = internal::NewWindow(info, proc, nullptr);
  if (handle == kNoWindow) return kNoWindow;
  WindowRecord* w = Find(handle);
  w->classCursor = options.classCursor;
  w->menu = options.menu;
  if (options.menu) System().backend->MenuBarChanged(handle);
  // A result of -1 from the creation message refuses the window. The procedure may also have
  // destroyed it by itself, which is why the lines below look it up again.
  if (internal::CallProcedure(handle, MsgCreate, 0, 0) == -1) {
    DestroyWindow(handle);
    return kNoWindow;
  }
  // From here on the window gets paint requests as well as move and size messages. The first frame
  // report that follows sends both of these even if nothing changed, because sizeReported is still
  // false.
  if (WindowRecord* again = Find(handle)) again->created = true;
  return Find(handle) ? handle : kNoWindow;
}

// Tears down in an order that lets each step use what still exists: owned windows, the destroy
// message, queued state, the native window and at last the record. The `destroying` flag ends a
// second call made by the window's own destroy handler.
void DestroyWindow(WindowHandle window) {
  WindowSystem& s = System();
  WindowRecord* w = Find(window);
  if (!w || w->destroying) return;
  w->destroying = true;
  for (WindowHandle other : AllWindows()) {
    if (GetWindowOwner(other) == window) DestroyWindow(other);
  }
  // The record and the live handle still exist here, so the handler can use its window as usual.
  internal::CallProcedure(window, MsgDestroy, 0, 0);
  internal::DropWindowState(s, window);
  w = Find(window);
  // A modal dialog destroyed before it was answered counts as cancelled.
  if (w && w->dialog && w->dialog->modal && !w->dialog->ended) {
    w->dialog->ended = true;
    w->dialog->result = AnswerCancel;
  }
  if (s.backend) s.backend->DestroyNativeWindow(window);
  // The record holds the pixels that the surface wraps, so contexts and surface are let go before
  // it is erased.
  if (WindowRecord* gone = Find(window)) internal::OrphanContexts(s, *gone);
  s.windows.erase(internal::Key(window));
}

// Asks `live` under the lock, not the window map, so other threads may call it. During destruction
// it turns false earlier than Find does, as the record outlasts the live entry.
bool IsWindow(WindowHandle window) {
  WindowSystem& s = System();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.live.count(internal::Key(window)) > 0;
}

// Closing is the only message with a default action. A procedure can keep its window open by not
// passing MsgClose on to this function.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
  if (message == MsgClose) DestroyWindow(window);
  return 0;
}

// Only asks the backend; the visible flag changes when ReportFrame stores a new state.
void ShowWindow(WindowHandle window, ShowCommand command) {
  if (Find(window)) System().backend->ShowNativeWindow(window, command);
}

bool IsWindowVisible(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w && w->frame.visible;
}

bool IsMinimized(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w && w->frame.minimized;
}

void MoveWindow(WindowHandle window, const Rect& outer, bool repaint) {
  if (!Find(window)) return;
  System().backend->SetNativeGeometry(window, outer);
  if (repaint) InvalidateRect(window, nullptr, true);
}

// Keeps the size. An outer rectangle {10, 10, 110, 60} moved to (200, 300) becomes {200, 300, 300,
// 360}.
void SetWindowPosition(WindowHandle window, Point outerTopLeft, bool topMost) {
  WindowRecord* w = Find(window);
  if (!w) return;
  Rect outer = w->frame.outer;
  Rect moved{outerTopLeft.x, outerTopLeft.y, outerTopLeft.x + RectWidth(outer), outerTopLeft.y + RectHeight(outer)};
  System().backend->SetNativeGeometry(window, moved);
  // Setting the geometry can lead to frame messages whose handler destroys the window, so it is
  // looked up again.
  if (Find(window)) System().backend->RaiseNativeWindow(window, topMost);
}

bool IsMaximized(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w && w->frame.maximized;
}

// `normal` is the last outer rectangle reported while the window was neither minimized nor
// maximized, so it keeps the size to restore. `placement` is left unchanged when the result is
// false.
bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement) {
  WindowRecord* w = Find(window);
  if (!w) return false;
  placement.minimized = w->frame.minimized;
  placement.maximized = w->frame.maximized;
  placement.normal = w->normalOuter;
  return true;
}

// Counts dialogs and hidden windows too.
int CountOtherTopLevelWindows(WindowHandle window) {
  int count = 0;
  for (const auto& entry : System().windows) {
    if (entry.second->handle != window) ++count;
  }
  return count;
}

Rect GetClientRect(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (!w || w->frame.minimized) return Rect{};
  return Rect{0, 0, w->frame.client.width, w->frame.client.height};
}

Rect GetWindowRect(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w ? w->frame.outer : Rect{};
}

// With the client origin at (100, 50), the point (5, 7) becomes (105, 57). An unknown window
// leaves the point unchanged.
Point ClientToScreen(WindowHandle window, Point p) {
  WindowRecord* w = Find(window);
  if (!w) return p;
  return Point{p.x + w->frame.clientOrigin.x, p.y + w->frame.clientOrigin.y};
}

Point ScreenToClient(WindowHandle window, Point p) {
  WindowRecord* w = Find(window);
  if (!w) return p;
  return Point{p.x - w->frame.clientOrigin.x, p.y - w->frame.clientOrigin.y};
}

void SetWindowText(WindowHandle window, const std::string& text) {
  WindowRecord* w = Find(window);
  if (!w) return;
  w->title = text;
  System().backend->SetNativeTitle(window, text);
}

std::string GetWindowText(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w ? w->title : std::string();
}

// The Report functions for close, keys, mouse, menu choices and drops test this flag. Paint
// requests, timers and messages posted directly still reach a disabled window.
void EnableWindow(WindowHandle window, bool enabled) {
  WindowRecord* w = Find(window);
  if (!w || w->enabled == enabled) return;
  w->enabled = enabled;
  System().backend->SetNativeEnabled(window, enabled);
}

bool IsWindowEnabled(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w && w->enabled;
}

void SetFocus(WindowHandle window) {
  if (!Find(window) || System().focus == window) return;
  // If the backend reports the focus change during this call, the ReportFocus below finds the
  // focus already set and returns, so the messages are sent once.
  System().backend->SetNativeFocus(window);
  ReportFocus(window, true);
}

WindowHandle GetFocus() { return System().focus; }

WindowHandle GetForegroundWindow() { return System().foreground; }

// Unlike SetFocus this does not change the recorded state; `foreground` follows when
// ReportActivation is called.
void SetForegroundWindow(WindowHandle window) {
  if (!Find(window) || System().foreground == window) return;
  System().backend->ActivateNativeWindow(window);
}

Size DesktopSize() {
  WindowBackend* b = System().backend.get();
  return b ? b->DesktopSize() : Size{};
}

// ---------------------------------------------------------------- painting

void InvalidateRect(WindowHandle window, const Rect* area, bool erase) {
  // Just collects: the painting comes with a later paint request or UpdateWindow. One bounding
  // rectangle is kept, so {0, 0, 10, 10} and {90, 90, 100, 100} make {0, 0, 100, 100} invalid. A
  // wish to erase holds until the area is painted or validated.
  WindowRecord* w = Find(window);
  if (!w) return;
  Rect client = internal::ClientArea(*w);
  Rect add = area ? IntersectRects(*area, client) : client;
  w->invalid = UnionRect(w->invalid, add);
  w->erase = w->erase || erase;
}

void ValidateRect(WindowHandle window, const Rect* area) {
  WindowRecord* w = Find(window);
  if (!w) return;
  // The invalid area is kept as one rectangle: validating a part that covers
  // it whole clears it, any other part leaves it to be painted.
  if (!area || (area->left <= w->invalid.left && area->top <= w->invalid.top &&
                area->right >= w->invalid.right && area->bottom >= w->invalid.bottom)) {
    w->invalid = Rect{};
    w->erase = false;
  }
}

// Paints at once, ahead of messages already posted. It goes through DispatchMessage, which also
// clears the request when the procedure does not paint.
void UpdateWindow(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (w && w->frame.visible && !RectIsEmpty(w->invalid)) DispatchMessage(MessageRecord{window, MsgPaint, 0, 0});
}

// Moves the request from the window into the result. Call EndPaint with that result afterwards: it
// gives the context back and puts the painted area on the screen.
PaintInfo BeginPaint(WindowHandle window) {
  PaintInfo paint;
  WindowRecord* w = Find(window);
  if (!w) return paint;
  paint.area = w->invalid;
  paint.erase = w->erase;
  w->invalid = Rect{};
  w->erase = false;
  paint.dc = GetWindowDC(window);
  if (paint.dc) {
    Region* clip = CreateRectRegion(paint.area.left, paint.area.top, paint.area.right, paint.area.bottom);
    SelectClipRegion(paint.dc, clip);
    DeleteRegion(clip);
  }
  return paint;
}

void EndPaint(WindowHandle window, const PaintInfo& paint) {
  ReleaseWindowDC(window, paint.dc);
  WindowRecord* w = Find(window);
  // Present clears the pending flush, so that area is shown along with the painted one. The window
  // is looked up because it may have been destroyed while painting.
  if (w) internal::Present(*w, UnionRect(paint.area, w->pendingFlush));
}

// The pointer holds until the window is resized or destroyed. It is null for a client area without
// pixels.
Surface* FrontSurface(WindowHandle window) {
  WindowRecord* w = Find(window);
  return w ? w->surface : nullptr;
}

// The context is listed with the window so that ResizeSurface can move it to a new surface. The
// caller has to return it through ReleaseWindowDC.
DeviceContext* GetWindowDC(WindowHandle window) {
  WindowRecord* w = Find(window);
  if (!w) return nullptr;
  DeviceContext* dc = CreateDeviceContext(w->surface);
  if (dc) w->dcs.push_back(dc);
  return dc;
}

void ReleaseWindowDC(WindowHandle window, DeviceContext* dc) {
  if (!dc) return;
  WindowSystem& s = System();
  // Frees the context only if the list holds it, so a pointer found in neither list is left alone.
  // The second list is needed when the window was destroyed before its context came back.
  auto release = [dc](std::vector<DeviceContext*>& list) {
    auto it = std::find(list.begin(), list.end(), dc);
    if (it == list.end()) return false;
    list.erase(it);
    DeleteDeviceContext(dc);
    return true;
  };
  WindowRecord* w = Find(window);
  if (w && release(w->dcs)) return;
  release(s.orphanDcs);
}

// With an interval of 15 ms and the last flush at tick 100, a call at 105 only adds its area, and
// one at 116 shows both areas together. The first flush of a window is shown at once.
void FlushFrontSurface(WindowHandle window, const Rect& area) {
  WindowRecord* w = Find(window);
  if (!w) return;
  ++w->flushRequests;
  w->pendingFlush = UnionRect(w->pendingFlush, IntersectRects(area, internal::ClientArea(*w)));
  if (!w->everFlushed || TickDifference(TickCountMs(), w->lastFlushTick) >= internal::kFlushIntervalMs) {
    internal::Present(*w, w->pendingFlush);
  }
}

// ---------------------------------------------------------------- messages

bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowSystem& s = System();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // The test and the append share one lock, so DropWindowState cannot run between them and leave
    // a message for a dead window in the queue.
    if (!s.live.count(internal::Key(window))) return false;
    s.posted.push_back(internal::PostedRecord{MessageRecord{window, message, wparam, lparam}, s.nextSequence++});
  }
  if (s.backend) s.backend->Wake();
  return true;
}

// On the UI thread this is a plain call that overtakes the queue. Any other thread blocks until
// the UI thread serves the message, so the UI thread must not wait for such a thread without
// fetching messages, or both stand still.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  WindowSystem& s = System();
  if (IsUiThread()) return internal::CallProcedure(window, message, wparam, lparam);
  internal::SentRecord record;
  record.message = MessageRecord{window, message, wparam, lparam};
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.live.count(internal::Key(window)) || !s.backend) return 0;
  // The queue holds a pointer to this local record, so the function must not return before `done`
  // is set.
  s.sent.push_back(&record);
  WindowBackend* backend = s.backend.get();
  lock.unlock();
  backend->Wake();
  lock.lock();
  // The condition is tested before sleeping, so an answer given while the lock was released for
  // Wake is not missed.
  s.sentDone.wait(lock, [&] { return record.done; });
  return record.result;
}

// The request is a flag, not a queued message, so GetMessage can deliver what was posted before it
// reports the quit. A second call before that replaces the exit code.
void PostQuitMessage(int exitCode) {
  WindowSystem& s = System();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.quitPending = true;
    s.quitCode = exitCode;
  }
  if (s.backend) s.backend->Wake();
}

// Serves sent messages, then posted ones, then a quit request, and only then paints and timers. A
// quit therefore waits for the posted messages but not for pending paints.
bool GetMessage(MessageRecord* record) {
  WindowSystem& s = System();
  for (;;) {
    internal::ServeSent();
    if (internal::TakePosted(record, true, UINT64_MAX)) return true;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.quitPending) {
        // The request is used up here, so it ends one loop only; a further GetMessage waits for
        // messages again.
        s.quitPending = false;
        *record = MessageRecord{kNoWindow, MsgQuit, static_cast<uintptr_t>(s.quitCode), 0};
        return false;
      }
    }
    if (internal::TakePaintOrTimer(record, true, TickCountMs())) return true;
    // Without a backend there is nothing to wait on, so the loop ends as with exit code 0.
    if (!s.backend) {
      *record = MessageRecord{kNoWindow, MsgQuit, 0, 0};
      return false;
    }
    // The wait may be long, so merged flushes are shown first.
    internal::FlushPendingPresents();
    s.backend->WaitForEvents(MillisecondsToNextTimer());
  }
}

// Does not wait and does not report a quit request, which QuitPending shows.
bool PeekMessage(MessageRecord* record, bool remove) {
  internal::ServeSent();
  return internal::NextMessage(record, remove, UINT64_MAX, TickCountMs());
}

intptr_t DispatchMessage(const MessageRecord& record) {
  WindowSystem& s = System();
  WindowRecord* w = Find(record.window);
  if (!w) return 0;
  // The class cursor is set before the procedure runs, so the procedure can still choose another
  // shape for this move. While the mouse is captured, the shape is left alone.
  if (record.message == MsgMouseMove && s.capture == kNoWindow) {
    SetCursor(w->classCursor ? w->classCursor : CursorArrow);
  }
  intptr_t result = internal::CallProcedure(record.window, record.message, record.wparam, record.lparam);
  if (record.message == MsgPaint) {
    // A procedure that did not paint still consumes the request.
    if (WindowRecord* again = Find(record.window)) {
      again->invalid = Rect{};
      again->erase = false;
    }
  }
  return result;
}

int RunMessageLoop(const AcceleratorTable* accelerators) {
  MessageRecord m;
  while (GetMessage(&m)) {
    if (accelerators && TranslateAccelerator(m.window, *accelerators, m)) continue;
    DispatchMessage(m);
  }
  // The exit code travels as an unsigned word and comes back unchanged: -1 is widened with all
  // bits set and narrows to -1 again.
  return static_cast<int>(m.wparam);
}

// Lets the backend do its work without dispatching messages. Each call also discards one waiting
// item: the oldest queued mouse move or, when there is none, one window's paint request. That
// window is not painted until something invalidates it again.
void KeepAlive() {
  WindowSystem& s = System();
  if (!s.backend) return;
  s.backend->KeepAlive();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    auto move = std::find_if(s.posted.begin(), s.posted.end(),
                             [](const internal::PostedRecord& p) { return p.message.message == MsgMouseMove; });
    if (move != s.posted.end()) {
      s.posted.erase(move);
      return;
    }
  }
  if (WindowRecord* w = internal::WindowToPaint()) {
    w->invalid = Rect{};
    w->erase = false;
  }
}

// ---------------------------------------------------------------- timers

bool SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs) {
  if (!Find(window)) return false;
  // A period of 0 would make the timer due again at the very tick it fired, and DispatchUntilIdle
  // could go round until its message limit.
  uint32_t period = std::max<uint32_t>(periodMs, 1);
  uint32_t due = TickCountMs() + period;
  // Setting an existing timer again restarts it with the new period instead of adding a second
  // one.
  for (internal::TimerRecord& t : System().timers) {
    if (t.window == window && t.id == id) {
      t.period = period;
      t.due = due;
      return true;
    }
  }
  System().timers.push_back(internal::TimerRecord{window, id, period, due});
  return true;
}

// Tick messages are made when they are taken and are not queued, so none is left over in the queue
// after this.
bool KillTimer(WindowHandle window, uint32_t id) {
  return std::erase_if(System().timers,
                       [&](const internal::TimerRecord& t) { return t.window == window && t.id == id; }) > 0;
}

// At tick 1000, timers due at 1030 and 990 give waits of 30 and 0, so the result is 0. It is -1
// when there is no timer, which GetMessage passes on to the backend's wait.
int MillisecondsToNextTimer() {
  uint32_t now = TickCountMs();
  int best = -1;
  for (const internal::TimerRecord& t : System().timers) {
    int wait = std::max(0, static_cast<int>(TickDifference(t.due, now)));
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

int DispatchReadyMessages() {
  internal::DispatchUntilIdle();
  return MillisecondsToNextTimer();
}

// ---------------------------------------------------------------- input

bool IsKeyHeld(uint32_t virtualKey) { return virtualKey < 256 && System().keys[virtualKey]; }

Point CursorPosition() {
  WindowBackend* b = System().backend.get();
  return b ? b->CursorPosition() : Point{};
}

void SetCursorPosition(Point screen) {
  if (WindowBackend* b = System().backend.get()) b->SetCursorPosition(screen);
}

// While a window holds the capture, ReportMouse sends it the mouse messages of the other windows
// too.
void SetCapture(WindowHandle window) {
  if (!Find(window)) return;
  System().capture = window;
  System().backend->SetNativeCapture(window);
}

void ReleaseCapture() {
  if (System().capture == kNoWindow) return;
  System().capture = kNoWindow;
  System().backend->SetNativeCapture(kNoWindow);
}

WindowHandle GetCapture() { return System().capture; }

bool ConfineCursor(const Rect* screen) {
  WindowBackend* b = System().backend.get();
  return b && b->ConfineCursor(screen);
}

void RegisterCursor(int id, const CursorImage& image) { System().cursors[id] = image; }

bool GetCursorImage(int id, CursorImage* image) {
  auto it = System().cursors.find(id);
  if (it == System().cursors.end()) return false;
  *image = it->second;
  return true;
}

void SetCursor(int id) {
  WindowSystem& s = System();
  // DispatchMessage calls this for each uncaptured mouse move, so an unchanged shape is not passed
  // to the backend again.
  if (s.cursor == id) return;
  s.cursor = id;
  if (s.backend) s.backend->ShowCursorShape(id);
}

int CurrentCursor() { return System().cursor; }

// Takes effect with the next mouse move dispatched to the window. An id of 0 stands for the arrow.
void SetClassCursor(WindowHandle window, int id) {
  if (WindowRecord* w = Find(window)) w->classCursor = id;
}

// ---------------------------------------------------------------- drops

std::vector<std::string> DroppedFiles(uintptr_t drop) {
  auto it = System().drops.find(drop);
  return it == System().drops.end() ? std::vector<std::string>{} : it->second.paths;
}

Point DropPoint(uintptr_t drop) {
  auto it = System().drops.find(drop);
  return it == System().drops.end() ? Point{} : it->second.point;
}

// Whoever handles the drop message should call this when done; until then the paths stay stored.
// Afterwards DroppedFiles and DropPoint return empty values for this number.
void FinishDrop(uintptr_t drop) { System().drops.erase(drop); }

// ---------------------------------------------------------------- reports

void ReportFrame(WindowHandle window, const FrameState& state) {
  // The new frame and surface are in place before any message goes out, so a handler that asks for
  // the client area or draws sees the new size.
  WindowRecord* w = Find(window);
  if (!w) return;
  FrameState old = w->frame;
  w->frame = state;
  if (!state.minimized && !state.maximized) w->normalOuter = state.outer;
  bool resized = state.client.width != w->surfaceSize.width || state.client.height != w->surfaceSize.height;
  internal::ResizeSurface(*w, state.client);
  // A window that has just been shown or restored is painted anew even if its size is the same.
  bool uncovered = (state.visible && !old.visible) || (old.minimized && !state.minimized);
  if (resized || uncovered) InvalidateRect(window, nullptr, true);
  if (w->created) internal::SendFrameMessages(*w, old, !w->sizeReported);
}

void ReportActivation(WindowHandle window, ActivateKind kind) {
  WindowSystem& s = System();
  if (!Find(window)) return;
  if (kind == ActivateInactive) {
    // A late report about a window that is no longer in front must not clear the new foreground
    // window.
    if (s.foreground == window) s.foreground = kNoWindow;
    internal::CallProcedure(window, MsgActivate, ActivateInactive, 0);
    return;
  }
  WindowHandle previous = s.foreground;
  if (previous == window) return;
  // Set before either procedure runs, so both already see the new foreground window. The one left
  // is told first.
  s.foreground = window;
  if (previous != kNoWindow) internal::CallProcedure(previous, MsgActivate, ActivateInactive, 0);
  internal::CallProcedure(window, MsgActivate, kind, 0);
}

void ReportFocus(WindowHandle window, bool gained) {
  WindowSystem& s = System();
  if (!Find(window)) return;
  if (!gained) {
    // When focus moves from A to B, A has had its message already. A loss reported for A
    // afterwards is ignored, so it neither clears B's focus nor tells A twice.
    if (s.focus != window) return;
    s.focus = kNoWindow;
    internal::CallProcedure(window, MsgKillFocus, 0, 0);
    return;
  }
  WindowHandle previous = s.focus;
  if (previous == window) return;
  s.focus = window;
  if (previous != kNoWindow) internal::CallProcedure(previous, MsgKillFocus, 0, 0);
  internal::CallProcedure(window, MsgSetFocus, 0, 0);
}

void ReportClose(WindowHandle window) {
  WindowRecord* w = Find(window);
  // A window disabled by a modal dialog cannot be closed from outside. A dialog treats closing as
  // a click on cancel, while a frame gets a posted message that its procedure may refuse.
  if (!w || !w->enabled) return;
  if (w->dialog) {
    internal::CallProcedure(window, MsgCommand, PackWords(AnswerCancel, CommandClicked), 0);
  } else {
    PostMessage(window, MsgClose, 0, 0);
  }
}

void ReportKey(WindowHandle window, uint32_t message, uint32_t virtualKey, uint32_t keyFlags) {
  WindowSystem& s = System();
  // The key state is kept even when the window is gone or disabled, so a release that arrives then
  // does not leave the key held. A press of a key already down is marked as a repeat.
  if (virtualKey < 256) {
    bool wasDown = s.keys[virtualKey];
    s.keys[virtualKey] = message == MsgKeyDown;
    if (message == MsgKeyDown && wasDown) keyFlags |= KeyFlagRepeat;
  }
  WindowRecord* w = Find(window);
  if (!w || !w->enabled) return;
  // In a dialog, pressing Return or Escape acts as OK or cancel and is not passed on as a key; the
  // release still is.
  if (w->dialog && message == MsgKeyDown && (virtualKey == KeyReturn || virtualKey == KeyEscape)) {
    uint32_t id = virtualKey == KeyReturn ? AnswerOk : AnswerCancel;
    internal::CallProcedure(window, MsgCommand, PackWords(id, CommandClicked), 0);
    return;
  }
  PostMessage(window, message, virtualKey, static_cast<intptr_t>(keyFlags));
}

void ReportChar(WindowHandle window, char32_t character, uint32_t keyFlags) {
  WindowRecord* w = Find(window);
  if (w && w->enabled) PostMessage(window, MsgChar, character, static_cast<intptr_t>(keyFlags));
}

void ReportMouse(WindowHandle window, uint32_t message, Point client, uint32_t mouseFlags) {
  WindowSystem& s = System();
  switch (message) {
    case MsgLButtonDown: s.keys[KeyLeftButton] = true; break;
    case MsgLButtonUp: s.keys[KeyLeftButton] = false; break;
    case MsgRButtonDown: s.keys[KeyRightButton] = true; break;
    case MsgRButtonUp: s.keys[KeyRightButton] = false; break;
    default: break;
  }
  WindowHandle target = window;
  Point p = client;
  // The point is converted through screen coordinates. With the window's client origin at (100,
  // 100) and the capturing one's at (300, 50), the point (10, 10) becomes (-190, 60), so captured
  // positions can be negative.
  if (s.capture != kNoWindow && s.capture != window && Find(s.capture)) {
    target = s.capture;
    p = ScreenToClient(target, ClientToScreen(window, client));
  }
  WindowRecord* w = Find(target);
  if (!w || !w->enabled) return;
  intptr_t point = PackPoint(p.x, p.y);
  if (message == MsgMouseMove) {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Moves are merged only with the last message in the queue. Merging with an earlier one would
    // carry the new position ahead of a button message posted in between. The lock ends with this
    // block, as PostMessage takes it again.
    if (!s.posted.empty() && s.posted.back().message.window == target &&
        s.posted.back().message.message == MsgMouseMove) {
      s.posted.back().message.wparam = mouseFlags;
      s.posted.back().message.lparam = point;
      return;
    }
  }
  PostMessage(target, message, mouseFlags, point);
}

// The position stays in screen coordinates, unlike that of ReportMouse, and the capture is not
// considered. A negative delta is stored as 16 bits, -120 as 65416, so the receiver has to read
// the word as signed.
void ReportWheel(WindowHandle window, int delta, Point screen, uint32_t mouseFlags) {
  WindowRecord* w = Find(window);
  if (!w || !w->enabled) return;
  PostMessage(window, MsgMouseWheel, PackWords(mouseFlags, static_cast<uint16_t>(delta)),
              PackPoint(screen.x, screen.y));
}

void ReportMenuChoice(WindowHandle window, uint32_t id) {
  WindowRecord* w = Find(window);
  if (!w || !w->enabled || !w->menu || !IsMenuItemUsable(w->menu, id)) return;
  PostMessage(window, MsgCommand, PackWords(id, CommandClicked), 0);
}

void ReportMenuSelect(WindowHandle window, uint32_t id) {
  if (Find(window)) internal::CallProcedure(window, MsgMenuSelect, id, 0);
}

void ReportDrop(WindowHandle window, const std::vector<std::string>& paths, Point client) {
  WindowRecord* w = Find(window);
  if (!w || !w->enabled || !w->acceptsDroppedFiles || paths.empty()) return;
  uintptr_t drop = System().nextDrop++;
  // Stored before the message is posted, because the message carries only the number under which
  // its handler finds the paths and the point.
  System().drops[drop] = internal::DropRecord{paths, client};
  PostMessage(window, MsgDropFiles, drop, 0);
}

}  // namespace platform
