// Windows, messages and the message queue of the program's window system.
//
// Every window has one window procedure; the program talks to it through
// posted and sent messages, timers and paint requests. The semantics live here,
// shared by both backends (window_backend.h): the Qt backend supplies the real
// window, the headless backend a deterministic one for tests and unattended runs.
//
// Threads: the thread that installs the backend is the UI thread. PostMessage,
// SendMessage, PostQuitMessage and IsWindow may be called from any thread; every
// other function of this header only on the UI thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

// A window (frame window or dialog). Handles are never reused, so a handle of a
// destroyed window stays recognisable as gone. WindowHandle{} is "no window".
enum class WindowHandle : uint32_t {};
constexpr WindowHandle kNoWindow{};

// The messages of the window system. Parameters per message are given beside
// each id; "point" means PackPoint(x, y) in client coordinates unless said.
enum Message : uint32_t {
  MsgNull = 0,
  MsgCreate = 1,        // sent inside CreateFrameWindow; return -1 to refuse the window
  MsgDestroy = 2,       // sent inside DestroyWindow, before the handle dies
  MsgMove = 3,          // lparam: PackPoint of the client area's screen origin
  MsgSize = 5,          // wparam: SizeKind; lparam: PackPoint(client width, client height)
  MsgActivate = 6,      // wparam: ActivateKind
  MsgSetFocus = 7,      // the window gained the keyboard focus
  MsgKillFocus = 8,     // the window lost the keyboard focus
  MsgPaint = 15,        // part of the window is invalid; call BeginPaint / EndPaint
  MsgClose = 16,        // the close box; the default processing destroys the window
  MsgQuit = 18,         // ends GetMessage; wparam: the exit code (never dispatched)
  MsgKeyDown = 256,     // wparam: VirtualKey; lparam: KeyFlags
  MsgKeyUp = 257,       // wparam: VirtualKey; lparam: KeyFlags
  MsgChar = 258,        // wparam: Unicode code point typed; lparam: KeyFlags
  MsgInitDialog = 272,  // dialogs only, before they are shown; lparam: the init parameter
  MsgCommand = 273,     // wparam: PackWords(command or control id, CommandCode)
  MsgTimer = 275,       // wparam: timer id
  MsgVScroll = 277,     // scroll bar control: wparam PackWords(ScrollCode, 0); lparam control id
  MsgMenuSelect = 287,  // the user moves through a menu; wparam: the item id
  MsgControlColour = 310,  // before a dialog control paints: wparam control id,
                           // lparam ControlColours*; return nonzero when filled in
  MsgNotify = 78,       // tab control: wparam PackWords(control id, NotifyCode); for
                        // NotifyTabChanging return nonzero to keep the current tab
  MsgNcMouseMove = 160, // the mouse moves over the frame or caption; lparam: screen point
  MsgMouseMove = 512,   // wparam: MouseFlags; lparam: point
  MsgLButtonDown = 513,
  MsgLButtonUp = 514,
  MsgRButtonDown = 516,
  MsgRButtonUp = 517,
  MsgMouseWheel = 522,  // wparam: PackWords(MouseFlags, int16 delta, 120 per notch);
                        // lparam: PackPoint in screen coordinates
  MsgDropFiles = 563,   // wparam: drop id for DroppedFiles / FinishDrop
  MsgUser = 1024,       // first id of the program's own messages
};

enum SizeKind : uint32_t { SizeRestored = 0, SizeMinimized = 1, SizeMaximized = 2 };
enum ActivateKind : uint32_t { ActivateInactive = 0, ActivateActive = 1, ActivateByClick = 2 };

// High word of MsgCommand's wparam: where the command came from.
enum CommandCode : uint32_t {
  CommandClicked = 0,      // a menu item, a button, a notifying static text
  CommandAccelerator = 1,  // an accelerator table entry
  CommandEditChanged = 2,  // an edit field's text was changed by the user
};

enum NotifyCode : uint32_t { NotifyTabChanging = 1, NotifyTabChanged = 2 };
enum ScrollCode : uint32_t { ScrollLineUp = 0, ScrollLineDown = 1 };

// Buttons and modifiers held during a mouse message.
enum MouseFlags : uint32_t {
  MouseLeft = 0x01, MouseRight = 0x02, MouseShift = 0x04, MouseControl = 0x08, MouseMiddle = 0x10,
};

// lparam of key and character messages.
enum KeyFlags : uint32_t {
  KeyFlagAlt = 1u << 29,      // Alt was held
  KeyFlagRepeat = 1u << 30,   // the key was already down (auto-repeat)
};

// Virtual-key codes. Letters and main-row digits are their upper-case ASCII
// codes ('A'..'Z', '0'..'9').
enum VirtualKey : uint32_t {
  KeyLeftButton = 1, KeyRightButton = 2, KeyBreak = 3, KeyMiddleButton = 4,
  KeyBack = 8, KeyTab = 9, KeyReturn = 13,
  KeyShift = 16, KeyControl = 17, KeyAlt = 18, KeyPause = 19, KeyCapital = 20,
  KeyEscape = 27, KeySpace = 32,
  KeyPageUp = 33, KeyPageDown = 34, KeyEnd = 35, KeyHome = 36,
  KeyLeft = 37, KeyUp = 38, KeyRight = 39, KeyDown = 40,
  KeyInsert = 45, KeyDelete = 46,
  KeyNumpad0 = 96,  // .. KeyNumpad0 + 9
  KeyMultiply = 106, KeyAdd = 107, KeySubtract = 109, KeyDecimal = 110, KeyDivide = 111,
  KeyF1 = 112, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,
  KeyOemSemicolon = 0xBA, KeyOemPlus = 0xBB, KeyOemComma = 0xBC, KeyOemMinus = 0xBD,
  KeyOemPeriod = 0xBE, KeyOemSlash = 0xBF, KeyOemAt = 0xC0,
};

// The unshifted character of a key: letters upper-case, digits, space, and
// '@', '+', '-', ';', ',', '.', '/' for the Oem keys; 0 for keys without one.
char32_t KeyCharacter(uint32_t virtualKey);

inline uintptr_t PackWords(uint32_t low, uint32_t high) {
  return static_cast<uintptr_t>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
inline uint32_t LowWord(uintptr_t value) { return static_cast<uint32_t>(value & 0xFFFFu); }
inline uint32_t HighWord(uintptr_t value) { return static_cast<uint32_t>((value >> 16) & 0xFFFFu); }
// A point as two signed 16-bit halves.
inline intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>(PackWords(static_cast<uint16_t>(x), static_cast<uint16_t>(y)));
}
inline Point UnpackPoint(intptr_t value) {
  return Point{static_cast<int16_t>(LowWord(static_cast<uintptr_t>(value))),
               static_cast<int16_t>(HighWord(static_cast<uintptr_t>(value)))};
}

using WindowProc = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// ---------------------------------------------------------------- windows

enum class ShowCommand { Hide, Normal, Minimize, Restore, Maximize, ShowNoActivate };

using MenuHandle = uint32_t;  // see menu.h; 0 is no menu

struct FrameWindowOptions {
  std::string title;
  bool useDefaultPlacement = true;  // else `placement` (outer rectangle, screen coordinates)
  Rect placement;
  bool acceptsDroppedFiles = false;
  MenuHandle menu = 0;   // the menu bar, if any
  int classCursor = 0;   // cursor id shown over the window (0: the arrow)
};

// Creates a hidden frame window (ShowWindow shows it), sends MsgCreate; kNoWindow when refused.
WindowHandle CreateFrameWindow(const FrameWindowOptions& options, WindowProc proc);
// Sends MsgDestroy, completes pending sends to it with 0, drops its queued messages and timers.
void DestroyWindow(WindowHandle window);
// True while the window exists (any thread).
bool IsWindow(WindowHandle window);
// The processing a procedure falls back to: MsgClose destroys the window, the rest answers 0.
intptr_t DefaultWindowProc(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Shows, hides, minimises or restores; sends MsgSize / MsgMove as the frame changes.
void ShowWindow(WindowHandle window, ShowCommand command);
bool IsWindowVisible(WindowHandle window);
bool IsMinimized(WindowHandle window);
bool IsMaximized(WindowHandle window);

struct WindowPlacement {
  bool minimized = false;
  bool maximized = false;
  Rect normal;  // the outer rectangle the window has when neither minimised nor maximised
};
// The window's show state and normal rectangle; false when there is no such window.
bool GetWindowPlacement(WindowHandle window, WindowPlacement& placement);
// The number of the program's top-level windows (frames and dialogs) other than `window`.
int CountOtherTopLevelWindows(WindowHandle window);
// Moves and sizes the outer rectangle (screen coordinates); sends MsgMove and MsgSize.
void MoveWindow(WindowHandle window, const Rect& outer, bool repaint);
// Moves without resizing; optionally above every other window.
void SetWindowPosition(WindowHandle window, Point outerTopLeft, bool topMost);
// Client area: (0, 0, width, height); empty while minimised. It includes the status bar at its bottom.
Rect GetClientRect(WindowHandle window);
// Outer rectangle in screen coordinates.
Rect GetWindowRect(WindowHandle window);
Point ClientToScreen(WindowHandle window, Point p);
Point ScreenToClient(WindowHandle window, Point p);
void SetWindowText(WindowHandle window, const std::string& text);
std::string GetWindowText(WindowHandle window);
// A disabled window gets no keyboard, mouse or menu input; its messages still arrive.
void EnableWindow(WindowHandle window, bool enabled);
bool IsWindowEnabled(WindowHandle window);
void SetFocus(WindowHandle window);
WindowHandle GetFocus();
// The window the desktop shows in front (the active one).
WindowHandle GetForegroundWindow();
void SetForegroundWindow(WindowHandle window);
// Size of the desktop's work area.
Size DesktopSize();

// ---------------------------------------------------------------- painting

// Every window (dialogs too) has a front surface: a canvas surface of its
// client size, kept while minimised and replaced, its pixels kept where they
// overlap, when the client size changes (nullptr while that size is empty).
// Dialog controls are shown over it. Read it freely; draw on it only through
// the contexts below, which the window moves to its next surface.
Surface* FrontSurface(WindowHandle window);
// A device context on the front surface for drawing outside paint (the run
// loop, the docked tool windows); it follows the window through size changes
// and draws nowhere once the window is gone.
DeviceContext* GetWindowDC(WindowHandle window);
// Gives a context of GetWindowDC back (also after its window is gone).
void ReleaseWindowDC(WindowHandle window, DeviceContext* dc);

// Marks an area (client coordinates; nullptr: the whole client) for a later MsgPaint.
void InvalidateRect(WindowHandle window, const Rect* area, bool erase);
// Forgets an invalid area without painting.
void ValidateRect(WindowHandle window, const Rect* area);
// Sends MsgPaint at once when part of the window is invalid.
void UpdateWindow(WindowHandle window);

struct PaintInfo {
  Rect area;                   // the invalid area to paint, client coordinates
  bool erase = false;
  DeviceContext* dc = nullptr; // on the front surface, clipped to `area`
};
// Inside MsgPaint: the area to paint (now validated) and a context for it.
PaintInfo BeginPaint(WindowHandle window);
// Gives the paint's context back and shows the painted area.
void EndPaint(WindowHandle window, const PaintInfo& paint);
// Shows an area of the front surface now; flushes closer together than the
// flush interval are merged and shown by the next flush or idle moment.
void FlushFrontSurface(WindowHandle window, const Rect& area);

// ---------------------------------------------------------------- messages

struct MessageRecord {
  WindowHandle window{};
  uint32_t message = MsgNull;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

// Queues a message for the window; posted messages arrive in posting order. False when the window is gone.
bool PostMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Calls the window procedure and returns its result. From another thread: blocks
// until the UI thread has handled it (also inside modal loops); returns 0 at once
// for a window that is gone, or when the window is destroyed before it is served.
intptr_t SendMessage(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Queues MsgQuit: the message loop ends with this code (any thread).
void PostQuitMessage(int exitCode);

// Serves sent messages, then returns the next message, waiting for one: posted
// messages first, then paint requests, then due timer ticks. False on MsgQuit.
bool GetMessage(MessageRecord* record);
// As GetMessage without waiting; false when nothing is ready. `remove` takes it off the queue.
bool PeekMessage(MessageRecord* record, bool remove);
// Hands a message to its window's procedure (paint and timers included).
intptr_t DispatchMessage(const MessageRecord& record);

struct AcceleratorTable;  // menu.h
// The program's message loop: get, translate accelerators, dispatch; returns MsgQuit's code.
int RunMessageLoop(const AcceleratorTable* accelerators);

// For long loops that do not return to the message loop: lets the desktop see
// the window alive, dispatches nothing and drops at most one pending mouse move
// or paint request.
void KeepAlive();

// ---------------------------------------------------------------- timers

// Arms (or re-arms with a new period) timer `id` of the window. A tick is
// delivered only when nothing else is queued, and at most one per timer is pending.
bool SetTimer(WindowHandle window, uint32_t id, uint32_t periodMs);
// Stops the timer; false when it was not armed.
bool KillTimer(WindowHandle window, uint32_t id);

// ---------------------------------------------------------------- input

// True while the key (VirtualKey, mouse buttons included) is held down now.
bool IsKeyHeld(uint32_t virtualKey);
// Cursor position in screen coordinates.
Point CursorPosition();
void SetCursorPosition(Point screen);
// All mouse input goes to the window until ReleaseCapture.
void SetCapture(WindowHandle window);
void ReleaseCapture();
WindowHandle GetCapture();
// Keeps the cursor inside the screen rectangle (nullptr frees it). False when the
// desktop does not allow it: the program then clamps positions itself.
bool ConfineCursor(const Rect* screen);

// Cursor ids: the program's resource numbers, plus these two built in.
enum CursorId : int { CursorArrow = 32512, CursorWait = 32514 };
// A 32x32 monochrome cursor: `andMask` and `xorMask` rows of 32 bits, MSB leftmost.
struct CursorImage {
  uint32_t andMask[32] = {};
  uint32_t xorMask[32] = {};
  Point hotSpot;
};
// Makes a cursor id known.
void RegisterCursor(int id, const CursorImage& image);
// Shows the cursor now; it stays until the next mouse move over a window with a
// class cursor, which shows the class cursor first (the move handler may set another).
void SetCursor(int id);
int CurrentCursor();
// Changes the cursor the window shows under mouse moves (0: the arrow).
void SetClassCursor(WindowHandle window, int id);

// ---------------------------------------------------------------- dropped files

// The paths of a MsgDropFiles drop and the client point where they were dropped.
std::vector<std::string> DroppedFiles(uintptr_t drop);
Point DropPoint(uintptr_t drop);
// Releases the drop's record.
void FinishDrop(uintptr_t drop);

}  // namespace platform
