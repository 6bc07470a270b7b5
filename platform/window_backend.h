// The seam between the window system's shared semantics and a backend.
//
// The layer (platform/*.cpp) keeps the windows' records, the message queue,
// sent messages across threads, timers, invalid areas, the front surfaces,
// menus, status bars and dialog controls as data. A backend supplies what the
// desktop must do: real windows, waiting for input, showing pixels, native
// boxes and dialogs, sounds. The program installs one backend at start-up:
// the Qt backend for the desktop, the headless one for tests and runs without
// a display. A backend tells the layer about the desktop's events through the
// Report* functions below, so both backends share one implementation of what a
// click, a key or a resize means.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/sound.h"
#include "platform/status_bar.h"
#include "platform/window.h"

namespace platform {

enum class WindowKind { Frame, Dialog };

// What a backend needs to build a native window.
struct NativeWindowInfo {
  WindowKind kind = WindowKind::Frame;
  WindowHandle owner{};
  std::string title;
  bool useDefaultPlacement = true;
  Rect outer;                         // frames: requested outer rectangle (screen) when not default
  Rect dialogClient;                  // dialogs: the client rectangle (screen) the template asks for
  bool acceptsDroppedFiles = false;
  const DialogTemplate* dialog = nullptr;  // dialogs: the template (controls in dialog units)
  bool modal = false;
};

// Where a native window is and how it is shown, as the backend reports it.
struct FrameState {
  Rect outer;            // outer rectangle, screen coordinates
  Point clientOrigin;    // top-left of the client area, screen coordinates
  Size client;           // client size (kept while minimised)
  bool visible = false;
  bool minimized = false;
  bool maximized = false;
};

struct MessageBoxRequest {
  WindowHandle owner{};
  std::string text;
  std::string caption;
  uint32_t flags = 0;  // MessageBoxFlags
};

// A dialog control's current state, read by a backend to show it.
struct ControlState {
  int id = 0;
  ControlKind kind = ControlKind::StaticText;
  std::string text;
  bool checked = false;
  bool enabled = true;
  bool shown = true;
  std::vector<std::string> tabs;
  int selectedTab = -1;
  bool focused = false;
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // Waits until the desktop delivers input, Wake is called or timeoutMs passes (-1: no limit).
  virtual void WaitForEvents(int timeoutMs) = 0;
  // Ends a WaitForEvents early; callable from any thread.
  virtual void Wake() = 0;
  // Lets the desktop see the program alive without dispatching anything.
  virtual void KeepAlive() = 0;

  virtual Size DesktopSize() = 0;
  virtual int ScreenPixelsPerInch() = 0;
  virtual DialogBaseUnits GetDialogBaseUnits() = 0;
  virtual int StatusBarHeight() = 0;

  // Builds the native window (hidden) and reports its first FrameState; false on failure.
  virtual bool CreateNativeWindow(WindowHandle window, const NativeWindowInfo& info) = 0;
  virtual void DestroyNativeWindow(WindowHandle window) = 0;
  // Applies a show command, then reports the new FrameState.
  virtual void ShowNativeWindow(WindowHandle window, ShowCommand command) = 0;
  // Moves and sizes the outer rectangle, then reports the new FrameState.
  virtual void SetNativeGeometry(WindowHandle window, const Rect& outer) = 0;
  virtual void RaiseNativeWindow(WindowHandle window, bool topMost) = 0;
  virtual void SetNativeTitle(WindowHandle window, const std::string& title) = 0;
  virtual void SetNativeEnabled(WindowHandle window, bool enabled) = 0;
  virtual void SetNativeFocus(WindowHandle window) = 0;
  virtual void ActivateNativeWindow(WindowHandle window) = 0;
  // Shows an area (client coordinates) of the window's front surface (FrontSurface) now.
  virtual void PresentSurface(WindowHandle window, const Rect& area) = 0;
  // The window's menu bar changed (titles, items): show it again. Pop-ups are
  // read from the menu data when they open.
  virtual void MenuBarChanged(WindowHandle window) = 0;
  // The frame's status bar (parts, texts, progress bar) changed: show it again.
  virtual void StatusBarChanged(WindowHandle window) = 0;
  // A control of a dialog changed: show its ControlState again.
  virtual void ControlChanged(WindowHandle dialog, int id) = 0;
  // A modal dialog has been built and initialised; its loop starts after this returns.
  virtual void ModalDialogStarted(WindowHandle dialog) = 0;

  virtual void ShowCursorShape(int cursorId) = 0;
  virtual Point CursorPosition() = 0;
  virtual void SetCursorPosition(Point screen) = 0;
  // Confines the cursor (nullptr frees it); false when the desktop does not allow it.
  virtual bool ConfineCursor(const Rect* screen) = 0;
  // Mouse capture to the window (kNoWindow releases it).
  virtual void SetNativeCapture(WindowHandle window) = 0;

  // Native modal UI: each serves the layer (DispatchReadyMessages) while it waits.
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  virtual FileDialogResult ChooseFile(const FileDialogRequest& request) = 0;
  virtual bool ChooseColour(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours) = 0;
  // The chosen item id, or 0 when dismissed.
  virtual uint32_t TrackPopupMenu(MenuHandle menu, WindowHandle owner, Point screen) = 0;
  virtual bool GetDefaultPrinter(PrintSetup* setup) = 0;
  virtual bool ShowPrintDialog(WindowHandle owner, PrintSetup* setup) = 0;
  // The area lies inside the surface and is not empty.
  virtual bool PrintImage(const PrintSetup& setup, const Surface* image, const Rect& area, const Rect& target) = 0;
  virtual bool CopyBitmapToClipboard(const Surface* image, const Rect& area) = 0;

  // A validated wave block; the backend copies what it keeps past the call.
  virtual void PlayWave(const uint8_t* block, size_t size, const WaveInfo& info, SoundMode mode) = 0;
  virtual void StopSound() = 0;
  virtual void PlayErrorSound() = 0;
};

// Installs the backend (nullptr: none); the calling thread becomes the UI thread.
// Replacing a backend destroys every window, menu and timer and empties the queue;
// pending cross-thread sends return 0.
void InstallWindowBackend(std::unique_ptr<WindowBackend> backend);
WindowBackend* CurrentWindowBackend();
// True on the thread that installed the backend.
bool IsUiThread();

// ---------------------------------------------------------------- for backends

// The native window moved, changed size or show state: updates the front
// surface and sends MsgMove / MsgSize for what changed.
void ReportFrame(WindowHandle window, const FrameState& state);
// Activation (sends MsgActivate) and keyboard focus (sends MsgSetFocus / MsgKillFocus).
void ReportActivation(WindowHandle window, ActivateKind kind);
void ReportFocus(WindowHandle window, bool gained);
// The close box: a frame gets MsgClose, a dialog MsgCommand(AnswerCancel).
void ReportClose(WindowHandle window);
// A key went down or up (MsgKeyDown / MsgKeyUp); records the held state; in a
// dialog Enter sends MsgCommand(AnswerOk) and Escape MsgCommand(AnswerCancel).
void ReportKey(WindowHandle window, uint32_t message, uint32_t virtualKey, uint32_t keyFlags);
void ReportChar(WindowHandle window, char32_t character, uint32_t keyFlags);
// A mouse button or move (client coordinates of `window`); follows the capture,
// merges a move into a queued move, shows the class cursor on moves.
void ReportMouse(WindowHandle window, uint32_t message, Point client, uint32_t mouseFlags);
void ReportWheel(WindowHandle window, int delta, Point screen, uint32_t mouseFlags);
// The user chose a menu item: posts MsgCommand unless it (or its title) is greyed.
void ReportMenuChoice(WindowHandle window, uint32_t id);
void ReportMenuSelect(WindowHandle window, uint32_t id);
void ReportDrop(WindowHandle window, const std::vector<std::string>& paths, Point client);
// Dialog controls: a click (buttons, check boxes, radio buttons, notifying
// statics), text typed into an edit field, a tab about to change (false when
// the procedure keeps the current one), a scroll bar line.
void ReportControlClicked(WindowHandle dialog, int id);
void ReportControlEdited(WindowHandle dialog, int id, const std::string& text);
bool ReportTabSelecting(WindowHandle dialog, int id, int index);
void ReportScroll(WindowHandle dialog, int id, ScrollCode code);

// For native modal loops: serves sent and posted messages, paints and due timers
// until none is ready; returns the milliseconds to the next timer (-1: none).
int DispatchReadyMessages();
// Milliseconds until the next timer tick is due (0: due now, -1: no timer).
int MillisecondsToNextTimer();

// State a backend reads to show a window.
std::vector<WindowHandle> AllWindows();
WindowKind GetWindowKind(WindowHandle window);
WindowHandle GetWindowOwner(WindowHandle window);
// True once EndDialog ended the modal dialog (with its result).
bool IsModalDialogEnded(WindowHandle dialog, intptr_t* result = nullptr);
bool GetControlState(WindowHandle dialog, int id, ControlState* state);
std::vector<ControlState> GetControlStates(WindowHandle dialog);
// A registered cursor or menu bitmap (false when unknown).
bool GetCursorImage(int id, CursorImage* image);
bool GetMenuBitmap(int id, MenuBitmap* bitmap);

}  // namespace platform
