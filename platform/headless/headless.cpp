// The headless backend: windows as rectangles, a virtual clock, scripted
// answers to every modal question, and records of what was shown and played.
#include "platform/headless/headless.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/clock.h"
#include "platform/window_backend.h"
#include "platform/window_internal.h"

namespace platform::headless {
namespace {

// Lets window code run with no display. Install hands a HeadlessBackend to the window layer and
// keeps a plain pointer to it, through which the free functions queue scripts, move windows and
// read records. The layer calls the backend's overrides, and the backend answers with Report
// calls, so a changed rectangle or menu bar comes back to the layer as a new frame. A modal
// question uses up a matching script entry or takes a default, then adds a record, so scripts must
// be queued before the question is asked. Install must run first: without a backend, scripts are
// dropped and its records read as empty.
constexpr int kBorder = 4;
constexpr int kCaption = 24;
constexpr int kMenuBar = 20;
constexpr int kDialogBorder = 3;
constexpr int kDialogCaption = 20;
constexpr int kToolCaption = 16;
constexpr int kStatusBarHeight = 22;
constexpr int kScreenDpi = 96;

// Atomic, so that reading the tick on one thread while another advances it is no data race. Being
// unsigned, it wraps past its top value instead of overflowing.
std::atomic<uint32_t> g_now{0};

// Only the outer rectangle is stored; Report derives the client area from it with the border,
// caption and menu flag. A change to any of these, or to the visible, minimized or maximized
// flags, must be followed by Report or the layer keeps the old frame.
struct NativeWindow {
  Rect outer;
  // Meaningful only while maximized is set: the rectangle to go back to.
  Rect restoreOuter;
  int border = kBorder;
  int caption = kCaption;
  bool hasMenu = false;
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
  bool topMost = false;
  int presents = 0;
  Rect lastPresented;
};

// The pixels of an area of a surface, row after row.
std::vector<uint32_t> AreaPixels(const Surface* image, const Rect& area) {
  std::vector<uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y) {
    const uint32_t* row = SurfaceRow(image, y);
    // The right edge is exclusive, so an area from 10 to 20 adds ten words per row. Nothing is
    // clipped here: the area must lie inside the image. An empty area gives no pixels.
    pixels.insert(pixels.end(), row + area.left, row + area.right);
  }
  return pixels;
}

struct PrintScript {
  bool ok = false;
  int copies = 1;
  int orientation = -1;  // -1 as offered, 0 portrait, 1 landscape
};

class HeadlessBackend : public WindowBackend {
 public:
  explicit HeadlessBackend(const Options& options) : options_(options) {}

  // ------------------------------------------------------------ waiting
  void WaitForEvents(int timeoutMs) override {
    std::unique_lock<std::mutex> lock(mutex_);
    // A wake that came before this wait was latched in woken_. Using it up here returns at once;
    // otherwise the waiter could sleep through work already announced.
    if (woken_) {
      woken_ = false;
      return;
    }
    // A negative timeout means there is no deadline to jump to, so even under the virtual clock
    // this blocks in real time until another thread calls Wake.
    if (timeoutMs < 0) {
      wake_.wait(lock, [&] { return woken_; });
      woken_ = false;
      return;
    }
    if (!options_.virtualClock) {
      wake_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return woken_; });
      woken_ = false;
      return;
    }
    // Nothing to wait for but a timer: virtual time jumps to it.
    g_now += static_cast<uint32_t>(timeoutMs);
  }

  void Wake() override {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    wake_.notify_all();
  }

  // Real-time wait of at most `ms` for a wake from another thread.
  void WaitReal(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return woken_; });
    woken_ = false;
  }

  void KeepAlive() override {}
  Size DesktopSize() override { return options_.desktop; }
  int ScreenPixelsPerInch() override { return kScreenDpi; }
  DialogBaseUnits GetDialogBaseUnits() override { return DialogBaseUnits{8, 16}; }
  int StatusBarHeight() override { return kStatusBarHeight; }

  // ------------------------------------------------------------ windows
  bool CreateNativeWindow(WindowHandle window, const NativeWindowInfo& info) override {
    NativeWindow native;
    if (info.kind == WindowKind::Dialog) {
      uint32_t style = info.dialog ? info.dialog->style : 0;
      native.border = kDialogBorder;
      // No caption wins over the tool window style when both bits are set.
      native.caption = (style & DialogNoCaption) ? 0 : (style & DialogToolWindow) ? kToolCaption : kDialogCaption;
      const Rect& c = info.dialogClient;
      // The inverse of what Report computes. A client area of 100,100 to 300,200 with border 3 and
      // caption 20 gives an outer rectangle of 97,77 to 303,203, from which Report gets the same
      // client area back.
      native.outer = Rect{c.left - native.border, c.top - native.border - native.caption, c.right + native.border,
                          c.bottom + native.border};
    } else if (info.useDefaultPlacement) {
      Size d = options_.desktop;
      // Three quarters of the desktop, starting one eighth in. For 1920 by 1080 that is 240,135 to
      // 1680,945.
      native.outer = Rect{d.width / 8, d.height / 8, d.width / 8 + d.width * 3 / 4, d.height / 8 + d.height * 3 / 4};
    } else {
      native.outer = info.outer;
    }
    // Stored before Report, which looks the window up and does nothing if it is not found.
    natives_[Key(window)] = native;
    Report(window);
    return true;
  }

  // The present count and last presented area go with the entry, so they must be read before the
  // window is destroyed.
  void DestroyNativeWindow(WindowHandle window) override { natives_.erase(Key(window)); }

  void ShowNativeWindow(WindowHandle window, ShowCommand command) override {
    NativeWindow* n = Native(window);
    if (!n) return;
    bool activate = false;
    switch (command) {
      case ShowCommand::Hide:
        n->visible = false;
        break;
      // The maximized flag and the outer rectangle stay as they are, so a maximized window comes
      // back maximized when it is restored.
      case ShowCommand::Minimize:
        n->visible = true;
        n->minimized = true;
        break;
      case ShowCommand::Maximize:
        // Saved only on the first maximize. A second one would otherwise store the full desktop as
        // the rectangle to restore.
        if (!n->maximized) n->restoreOuter = n->outer;
        n->outer = Rect{0, 0, options_.desktop.width, options_.desktop.height};
        n->visible = true;
        n->minimized = false;
        n->maximized = true;
        activate = true;
        break;
      case ShowCommand::Normal:
      case ShowCommand::Restore:
      case ShowCommand::ShowNoActivate:
        // A window both maximized and minimized only loses the minimized state here and keeps the
        // full desktop; a second Restore then brings back restoreOuter.
        if (n->maximized && !n->minimized) {
          n->outer = n->restoreOuter;
          n->maximized = false;
        }
        n->visible = true;
        n->minimized = false;
        activate = command != ShowCommand::ShowNoActivate;
        break;
    }
    Report(window);
    // Report hands control to the layer, which may destroy the window in response, so its
    // existence is checked again and n is not used after this point.
    if (activate && IsWindow(window)) {
      ReportActivation(window, ActivateActive);
      ReportFocus(window, true);
    }
  }

  void SetNativeGeometry(WindowHandle window, const Rect& outer) override {
    NativeWindow* n = Native(window);
    if (!n) return;
    n->outer = outer;
    // An explicit rectangle ends the maximized state, so a later Restore keeps this placement
    // instead of going back to restoreOuter.
    n->maximized = false;
    Report(window);
  }

  void RaiseNativeWindow(WindowHandle window, bool topMost) override {
    if (NativeWindow* n = Native(window)) n->topMost = topMost;
  }
  void SetNativeTitle(WindowHandle, const std::string&) override {}
  void SetNativeEnabled(WindowHandle, bool) override {}
  void SetNativeFocus(WindowHandle) override {}
  void ActivateNativeWindow(WindowHandle window) override { ReportActivation(window, ActivateActive); }

  void PresentSurface(WindowHandle window, const Rect& area) override {
    NativeWindow* n = Native(window);
    if (!n) return;
    ++n->presents;
    n->lastPresented = area;
  }

  void MenuBarChanged(WindowHandle window) override {
    NativeWindow* n = Native(window);
    if (!n) return;
    bool hasMenu = GetWindowMenu(window) != 0;
    // Only gaining or losing the bar changes the frame. The outer rectangle stays, so the client
    // area starts 20 pixels lower and is 20 shorter when a menu appears.
    if (hasMenu == n->hasMenu) return;
    n->hasMenu = hasMenu;
    Report(window);
  }

  void StatusBarChanged(WindowHandle) override {}
  void ControlChanged(WindowHandle, int) override {}

  // Plays the user's part for a dialog that has just opened: runs the matching script, then makes
  // sure the dialog is ended, and records the outcome.
  void ModalDialogStarted(WindowHandle dialog) override {
    const DialogTemplate* layout = GetDialogTemplate(dialog);
    int templateId = layout ? layout->id : 0;
    std::string caption = layout ? layout->caption : std::string();
    bool scripted = false;
    for (auto it = dialogScripts_.begin(); it != dialogScripts_.end(); ++it) {
      // Entries are matched by template rather than taken from the front, so scripts for different
      // dialogs may be queued in any order; those for the same template are used first in, first
      // out.
      if (it->templateId != templateId) continue;
      // Copied and erased before the steps run. The steps may open another dialog or queue more
      // scripts, which would change the deque and invalidate the iterator.
      DialogScript script = *it;
      dialogScripts_.erase(it);
      scripted = true;
      if (script.steps) script.steps(dialog);
      break;
    }
    intptr_t result = 0;
    bool answered = IsModalDialogEnded(dialog, &result);
    if (!answered) {
      WriteUnattendedLog("No display: dialog " + std::to_string(templateId) + " \"" + caption +
                         "\" closed with Cancel by default");
      // Closing goes through the dialog's own close handling first, so that it can end with a
      // result of its own. Cancel is forced only if the dialog still exists and has not ended.
      ReportClose(dialog);
      if (!IsModalDialogEnded(dialog, &result) && IsWindow(dialog)) {
        EndDialog(dialog, AnswerCancel);
        result = AnswerCancel;
      }
    }
    ModalRecord record;
    record.kind = ModalKind::Dialog;
    record.caption = caption;
    record.templateId = templateId;
    record.answer = result;
    // A script whose steps left the dialog open does not count: the answer then came from the
    // default path.
    record.scripted = scripted && answered;
    records_.push_back(record);
  }

  // ------------------------------------------------------------ input
  void ShowCursorShape(int) override {}
  Point CursorPosition() override { return cursor_; }
  void SetCursorPosition(Point screen) override { cursor_ = Clamp(screen); }

  bool ConfineCursor(const Rect* screen) override {
    // A refusal leaves any earlier confinement and the cursor as they were.
    if (!confinable_) return false;
    confined_ = screen != nullptr;
    if (screen) {
      confinedArea_ = *screen;
      // The flag and the area must be set first, because Clamp reads both. Passing null only lifts
      // the confinement and leaves the cursor where it is.
      cursor_ = Clamp(cursor_);
    }
    return true;
  }

  void SetNativeCapture(WindowHandle) override {}

  Point Clamp(Point p) const {
    // An empty area would hand std::clamp a lower bound above the upper one, which is undefined
    // behaviour.
    if (!confined_ || RectIsEmpty(confinedArea_)) return p;
    // The area is half-open, so the last position allowed is one less than the edge: an area from
    // 100 to 200 holds x to 100 through 199.
    return Point{std::clamp(p.x, confinedArea_.left, confinedArea_.right - 1),
                 std::clamp(p.y, confinedArea_.top, confinedArea_.bottom - 1)};
  }

  // ------------------------------------------------------------ modal questions
  int ShowMessageBox(const MessageBoxRequest& request) override {
    ModalRecord record;
    record.kind = ModalKind::MessageBox;
    record.text = request.text;
    record.caption = request.caption;
    record.flags = request.flags;
    if (boxScripts_.empty()) {
      record.answer = DefaultBoxAnswer(request.flags);
      WriteUnattendedLog("No display: message box \"" + request.caption + "\" \"" + request.text +
                         "\" answered " + AnswerName(static_cast<int>(record.answer)) + " by default");
      records_.push_back(record);
      return static_cast<int>(record.answer);
    }
    // Taken off the queue before any message is dispatched, since a handler run below may open
    // another box, which must get the next entry. Such an inner box is also recorded before this
    // one.
    BoxScript script = boxScripts_.front();
    boxScripts_.pop_front();
    // Virtual time passes here with timers firing, as if the user had left the box open that long.
    if (script.afterMs > 0) AdvanceClock(script.afterMs);
    if (script.until) {
      // Measured on the steady clock because the condition may depend on real work in other
      // threads, which the virtual clock does not follow.
      auto start = std::chrono::steady_clock::now();
      auto limit = std::chrono::milliseconds(script.untilLimitMs);
      for (;;) {
        DispatchReadyMessages();
        // Messages are dispatched before each test, so the condition is tried at least once even
        // with a limit of zero. Reaching the limit is no failure: the scripted answer is still
        // given.
        if (script.until() || std::chrono::steady_clock::now() - start > limit) break;
        // Sleeps at most 5 ms between tests, less if a wake arrives, to avoid a busy loop.
        WaitReal(5);
      }
    }
    record.answer = script.answer;
    record.scripted = true;
    records_.push_back(record);
    return script.answer;
  }

  // Turns the scripted name into a full path and applies the checks a real dialog would make. A
  // refused name ends as a cancel, because there is no user to ask again.
  FileDialogResult ChooseFile(const FileDialogRequest& request) override {
    ModalRecord record;
    record.kind = ModalKind::FileDialog;
    record.caption = request.title;
    // Kept before any outcome is known, so cancelled and refused requests are listed too.
    fileRequests_.push_back(request);
    FileDialogResult result;
    if (fileScripts_.empty()) {
      WriteUnattendedLog("No display: file dialog \"" + request.title + "\" cancelled by default");
      records_.push_back(record);
      return result;
    }
    FileScript script = fileScripts_.front();
    fileScripts_.pop_front();
    record.scripted = true;
    if (!script.cancel) {
      std::string path = script.name;
      // Only names that do not start with a slash are joined: "map" in "/data" becomes
      // "/data/map", and a start folder already ending in a slash gets no second one.
      if (!path.empty() && path.front() != '/' && !request.startFolder.empty()) {
        path = request.startFolder + (request.startFolder.back() == '/' ? "" : "/") + path;
      }
      // The suffix must be added before the existence test, which has to look at the final path.
      path = AddFilterSuffix(path, FilterPattern(request, script.filterIndex));
      // The overload with an error code does not throw; a path that cannot be examined counts as
      // not existing.
      std::error_code error;
      bool exists = std::filesystem::exists(path, error);
      // Opening is refused when the file must exist and does not. Saving is refused when the file
      // exists, a prompt was asked for and the script declines it. An empty name is refused in
      // both cases.
      bool refused = (!request.save && request.mustExist && !exists) ||
                     (request.save && request.overwritePrompt && exists && !script.confirmOverwrite) ||
                     script.name.empty();
      if (!refused) {
        result.chosen = true;
        result.path = path;
        result.filterIndex = script.filterIndex;
        result.customPattern = request.customFilter.pattern;
        record.text = path;
        record.flags = script.filterIndex;
        record.answer = AnswerOk;
      }
    }
    if (!result.chosen) record.answer = AnswerCancel;
    records_.push_back(record);
    return result;
  }

  bool ChooseColour(WindowHandle, Color* colour, std::array<Color, 16>* customColours) override {
    ModalRecord record;
    record.kind = ModalKind::ColourChooser;
    if (colourScripts_.empty()) {
      WriteUnattendedLog("No display: colour chooser cancelled by default");
      record.answer = AnswerCancel;
      records_.push_back(record);
      return false;
    }
    ColourScript script = colourScripts_.front();
    colourScripts_.pop_front();
    record.scripted = true;
    record.answer = script.cancel ? AnswerCancel : AnswerOk;
    records_.push_back(record);
    // On cancel neither the colour nor the custom colours are touched.
    if (script.cancel) return false;
    *colour = script.colour;
    for (const auto& [index, value] : script.customChanges) {
      // Indexes outside 0 to 15 are skipped, as the array holds 16 entries.
      if (index >= 0 && index < 16) (*customColours)[index] = value;
    }
    return true;
  }

  uint32_t TrackPopupMenu(MenuHandle, WindowHandle, Point) override {
    ModalRecord record;
    record.kind = ModalKind::PopupMenu;
    if (popupScripts_.empty()) {
      WriteUnattendedLog("No display: pop-up menu dismissed by default");
      records_.push_back(record);
      return 0;
    }
    // An id of 0 returns the same as the default, but is recorded as scripted.
    uint32_t id = popupScripts_.front();
    popupScripts_.pop_front();
    record.answer = id;
    record.scripted = true;
    records_.push_back(record);
    return id;
  }

  bool GetDefaultPrinter(PrintSetup* setup) override {
    if (!printerAvailable_) return false;
    setup->printer = "Headless Printer";
    setup->dpiX = setup->dpiY = 600;
    // The same sheet turned on its side. The landscape flag is read here, so the caller sets it
    // before the call.
    setup->page = setup->landscape ? Size{7016, 4960} : Size{4960, 7016};
    setup->rasterCapable = true;
    return true;
  }

  bool ShowPrintDialog(WindowHandle, PrintSetup* setup) override {
    ModalRecord record;
    record.kind = ModalKind::PrintDialog;
    if (printScripts_.empty()) {
      WriteUnattendedLog("No display: print dialog cancelled by default");
      record.answer = AnswerCancel;
      records_.push_back(record);
      return false;
    }
    PrintScript script = printScripts_.front();
    printScripts_.pop_front();
    record.scripted = true;
    // Taken before the script's orientation is applied, so the record shows what the program
    // offered, not what the user chose.
    record.flags = setup->landscape ? 1u : 0u;
    record.answer = script.ok ? AnswerOk : AnswerCancel;
    records_.push_back(record);
    if (!script.ok || !printerAvailable_) return false;
    if (setup->printer.empty()) GetDefaultPrinter(setup);
    setup->copies = script.copies;
    if (script.orientation >= 0) setup->landscape = script.orientation == 1;
    return true;
  }

  bool PrintImage(const PrintSetup& setup, const Surface* image, const Rect& area, const Rect& target) override {
    // The pixels are copied out, so later drawing on the surface does not alter the record.
    prints_.push_back(PrintRecord{setup, target, area, setup.copies, AreaPixels(image, area)});
    return true;
  }

  bool CopyBitmapToClipboard(const Surface* image, const Rect& area) override {
    clipboard_.size = Size{RectWidth(area), RectHeight(area)};
    clipboard_.pixels = AreaPixels(image, area);
    return true;
  }

  void PlayWave(const uint8_t*, size_t size, const WaveInfo& info, SoundMode mode) override {
    SoundRecord record;
    record.kind = SoundRecord::Kind::Wave;
    record.mode = mode;
    record.bytes = size;
    record.info = info;
    sounds_.push_back(record);
  }

  void StopSound() override {
    SoundRecord record;
    record.kind = SoundRecord::Kind::Stop;
    sounds_.push_back(record);
  }

  void PlayErrorSound() override {
    SoundRecord record;
    record.kind = SoundRecord::Kind::ErrorSound;
    sounds_.push_back(record);
  }

  // ------------------------------------------------------------ for the test controls
  NativeWindow* Native(WindowHandle window) {
    auto it = natives_.find(Key(window));
    return it == natives_.end() ? nullptr : &it->second;
  }

  // Tells the layer where the window is now.
  void Report(WindowHandle window) {
    NativeWindow* n = Native(window);
    if (!n) return;
    FrameState state;
    state.outer = n->outer;
    // A frame of 0,0 to 800,600 with border 4, caption 24 and a menu gives a top of 48, a client
    // origin of 4,48 and a client size of 792 by 548.
    int top = n->border + n->caption + (n->hasMenu ? kMenuBar : 0);
    state.clientOrigin = Point{n->outer.left + n->border, n->outer.top + top};
    // A frame smaller than its borders gives a client size of zero, not a negative one.
    state.client = Size{std::max(0, RectWidth(n->outer) - 2 * n->border), std::max(0, RectHeight(n->outer) - top - n->border)};
    state.visible = n->visible;
    state.minimized = n->minimized;
    state.maximized = n->maximized;
    ReportFrame(window, state);
  }

  static uint32_t Key(WindowHandle window) { return static_cast<uint32_t>(window); }

  static std::string AnswerName(int answer) {
    switch (answer) {
      case AnswerOk: return "OK";
      case AnswerCancel: return "Cancel";
      case AnswerYes: return "Yes";
      case AnswerNo: return "No";
      default: return std::to_string(answer);
    }
  }

  Options options_;
  // Guards woken_ alone. The other members are used without a lock, so they must stay on one
  // thread; Wake is the call meant for others.
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::map<uint32_t, NativeWindow> natives_;
  Point cursor_;
  bool confinable_ = true;
  bool confined_ = false;
  Rect confinedArea_;
  bool printerAvailable_ = true;

  std::deque<BoxScript> boxScripts_;
  std::deque<DialogScript> dialogScripts_;
  std::deque<FileScript> fileScripts_;
  std::deque<ColourScript> colourScripts_;
  std::deque<uint32_t> popupScripts_;
  std::deque<PrintScript> printScripts_;

  std::vector<ModalRecord> records_;
  std::vector<FileDialogRequest> fileRequests_;
  std::vector<SoundRecord> sounds_;
  std::vector<PrintRecord> prints_;
  ClipboardBitmap clipboard_;
};

// Not owning: the backend itself was moved into the window layer. Uninstall resets this so that it
// does not dangle.
HeadlessBackend* g_backend = nullptr;

// Program starts may come from any thread.
std::mutex g_startsMutex;
std::vector<ProgramStart> g_programStarts;

}  // namespace

void Install(const Options& options) {
  g_now = options.startTick;
  if (options.virtualClock) {
    // The clock is set to its start tick before this, so the first reading through the new source
    // is already right.
    SetTickSource([] { return g_now.load(); });
    // A sleep returns at once and only moves the clock; no messages are dispatched during it.
    SetSleepHandler([](uint32_t ms) { g_now += ms; });
  } else {
    SetTickSource({});
    SetSleepHandler({});
  }
  auto backend = std::make_unique<HeadlessBackend>(options);
  // Taken before the move, which leaves the unique pointer null.
  HeadlessBackend* installed = backend.get();
  InstallWindowBackend(std::move(backend));
  g_backend = installed;
  {
    std::lock_guard<std::mutex> lock(g_startsMutex);
    g_programStarts.clear();
  }
  if (options.recordProgramStarts) {
    SetProgramStartRecorder([](const ProgramStart& start) {
      std::lock_guard<std::mutex> lock(g_startsMutex);
      g_programStarts.push_back(start);
    });
  } else {
    SetProgramStartRecorder({});
  }
}

// Recorded program starts live outside the backend and can still be read afterwards; the other
// records go with it.
void Uninstall() {
  InstallWindowBackend(nullptr);
  g_backend = nullptr;
  SetTickSource({});
  SetSleepHandler({});
  SetProgramStartRecorder({});
}

uint32_t Now() { return g_now.load(); }

// Steps from timer to timer, so that handlers see the clock at each deadline and not only at the
// end. Advancing 100 with a timer due in 30 moves 30 and dispatches; if the next is then due in
// 80, past the remaining 70, the clock goes straight to the target and dispatches once more.
void AdvanceClock(uint32_t ms) {
  uint32_t target = g_now.load() + ms;
  for (;;) {
    internal::DispatchUntilIdle();
    // Recomputed after each dispatch, since a handler may move the clock itself by sleeping. Once
    // it is at or past the target, the loop ends.
    int32_t remaining = TickDifference(target, g_now.load());
    if (remaining <= 0) break;
    int next = MillisecondsToNextTimer();
    if (next < 0 || next >= remaining) {
      g_now = target;
    } else {
      // Moves by at least 1, so a timer still reported as due cannot keep the loop in place.
      g_now += static_cast<uint32_t>(std::max(next, 1));
    }
  }
}

void JumpClock(uint32_t ms) { g_now += ms; }

int RunUntilIdle() { return internal::DispatchUntilIdle(); }

bool QuitReceived(int* exitCode) { return internal::QuitPending(exitCode); }

// ---------------------------------------------------------------- input

void KeyDown(WindowHandle window, uint32_t virtualKey, uint32_t keyFlags) {
  ReportKey(window, MsgKeyDown, virtualKey, keyFlags);
}

void KeyUp(WindowHandle window, uint32_t virtualKey) { ReportKey(window, MsgKeyUp, virtualKey, 0); }

void TypeChar(WindowHandle window, char32_t character, uint32_t keyFlags) {
  ReportChar(window, character, keyFlags);
}

void Mouse(WindowHandle window, uint32_t message, Point client, uint32_t mouseFlags) {
  // The stored cursor is in screen coordinates and respects the confinement; the message below
  // carries the client point as given.
  if (g_backend) g_backend->cursor_ = g_backend->Clamp(ClientToScreen(window, client));
  ReportMouse(window, message, client, mouseFlags);
}

void Wheel(WindowHandle window, int delta, Point client, uint32_t mouseFlags) {
  // The wheel is reported at a screen point, unlike the other mouse messages, and the stored
  // cursor does not move.
  ReportWheel(window, delta, ClientToScreen(window, client), mouseFlags);
}

void ChooseMenuItem(WindowHandle window, uint32_t id) {
  // Highlighting comes before choosing, so a handler that follows the selection sees the item
  // first.
  ReportMenuSelect(window, id);
  ReportMenuChoice(window, id);
}

void PressCloseBox(WindowHandle window) { ReportClose(window); }

void DropFiles(WindowHandle window, const std::vector<std::string>& paths, Point client) {
  ReportDrop(window, paths, client);
}

void UserMoveWindow(WindowHandle window, const Rect& outer) {
  // Takes the same path as a move made by the program, so the layer learns the new frame through
  // Report.
  if (g_backend) g_backend->SetNativeGeometry(window, outer);
}

void UserShowWindow(WindowHandle window, ShowCommand command) {
  if (g_backend) g_backend->ShowNativeWindow(window, command);
}

void Activate(WindowHandle window) {
  ReportActivation(window, ActivateByClick);
  ReportFocus(window, true);
}

void EnterText(WindowHandle dialog, int id, const std::string& text) { ReportControlEdited(dialog, id, text); }
void Click(WindowHandle dialog, int id) { ReportControlClicked(dialog, id); }
bool ChooseTab(WindowHandle dialog, int id, int index) { return ReportTabSelecting(dialog, id, index); }
void Scroll(WindowHandle dialog, int id, ScrollCode code) { ReportScroll(dialog, id, code); }

// ---------------------------------------------------------------- scripts

void ScriptMessageBox(const BoxScript& script) {
  if (g_backend) g_backend->boxScripts_.push_back(script);
}
void ScriptDialog(const DialogScript& script) {
  if (g_backend) g_backend->dialogScripts_.push_back(script);
}
void ScriptFileChoice(const FileScript& script) {
  if (g_backend) g_backend->fileScripts_.push_back(script);
}
void ScriptColourChoice(const ColourScript& script) {
  if (g_backend) g_backend->colourScripts_.push_back(script);
}
void ScriptPopupMenu(uint32_t id) {
  if (g_backend) g_backend->popupScripts_.push_back(id);
}
void ScriptPrintDialog(bool ok, int copies, int orientation) {
  if (g_backend) g_backend->printScripts_.push_back(PrintScript{ok, copies, orientation});
}
void SetPrinterAvailable(bool available) {
  if (g_backend) g_backend->printerAvailable_ = available;
}
void SetCursorConfinable(bool confinable) {
  if (g_backend) g_backend->confinable_ = confinable;
}

// ---------------------------------------------------------------- records

std::vector<ModalRecord> ModalRecords() { return g_backend ? g_backend->records_ : std::vector<ModalRecord>{}; }
std::vector<FileDialogRequest> FileDialogRequests() {
  return g_backend ? g_backend->fileRequests_ : std::vector<FileDialogRequest>{};
}
std::vector<SoundRecord> SoundRecords() { return g_backend ? g_backend->sounds_ : std::vector<SoundRecord>{}; }
std::vector<PrintRecord> PrintRecords() { return g_backend ? g_backend->prints_ : std::vector<PrintRecord>{}; }
ClipboardBitmap Clipboard() { return g_backend ? g_backend->clipboard_ : ClipboardBitmap{}; }

int PresentCount(WindowHandle window) {
  NativeWindow* n = g_backend ? g_backend->Native(window) : nullptr;
  return n ? n->presents : 0;
}

Rect LastPresentedArea(WindowHandle window) {
  NativeWindow* n = g_backend ? g_backend->Native(window) : nullptr;
  return n ? n->lastPresented : Rect{};
}

int FlushRequestCount(WindowHandle window) {
  // Read from the window layer's own record, so it works without g_backend and gives 0 for an
  // unknown window.
  const internal::WindowRecord* w = internal::Find(window);
  return w ? w->flushRequests : 0;
}

bool CursorConfined(Rect* area) {
  if (!g_backend || !g_backend->confined_) return false;
  // The output is optional, and it is left untouched when the cursor is free.
  if (area) *area = g_backend->confinedArea_;
  return true;
}

std::vector<ProgramStart> ProgramStarts() {
  std::lock_guard<std::mutex> lock(g_startsMutex);
  return g_programStarts;
}

// Scripts still queued, the present counts and the flush counts are not reset, so a test that
// needs those from zero must compare against an earlier reading.
void ClearRecords() {
  {
    std::lock_guard<std::mutex> lock(g_startsMutex);
    g_programStarts.clear();
  }
  if (!g_backend) return;
  g_backend->records_.clear();
  g_backend->fileRequests_.clear();
  g_backend->sounds_.clear();
  g_backend->prints_.clear();
  g_backend->clipboard_ = ClipboardBitmap{};
}

}  // namespace platform::headless
