// The headless window-system backend: deterministic, for tests and for
// unattended runs without a display. A virtual clock (driving TickCountMs)
// moves only when told or when the message loop waits for a timer (an
// unattended run may keep the system clock instead); input is injected by the caller; message boxes,
// dialogs, file and colour choosers and pop-up menus take their answers from a
// script, in order, and every one is recorded. A modal question that finds no
// script entry takes its default answer at once (never waits) and, when the
// program installed an unattended log (message_box.h), writes a line there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/common_dialogs.h"
#include "platform/process.h"
#include "platform/sound.h"
#include "platform/window.h"

namespace platform::headless {

struct Options {
  Size desktop{1920, 1080};
  bool virtualClock = true;  // false: the system clock, and waits take real time
  uint32_t startTick = 0;    // first reading of the virtual clock
  // Programs and documents to open (editors, reports, "tmp.png") are recorded
  // instead of started; an unattended run that should start them sets false.
  bool recordProgramStarts = true;
};

// Installs a fresh headless backend (replacing any) and its virtual clock.
void Install(const Options& options = {});
// Removes the backend and gives TickCountMs back to the system clock.
void Uninstall();

// ---------------------------------------------------------------- time and queue

uint32_t Now();
// Moves the virtual clock forward, stopping at every timer deadline on the way
// and dispatching everything ready there; serves the queue at the end.
void AdvanceClock(uint32_t ms);
// Moves the virtual clock forward without dispatching anything, as a long
// handler would while it runs.
void JumpClock(uint32_t ms);
// Dispatches everything ready now (sent, posted, paint, due timers); returns the count.
int RunUntilIdle();
// True (with the code) once MsgQuit has been taken from the queue or is waiting in it.
bool QuitReceived(int* exitCode);

// ---------------------------------------------------------------- input

void KeyDown(WindowHandle window, uint32_t virtualKey, uint32_t keyFlags = 0);
void KeyUp(WindowHandle window, uint32_t virtualKey);
void TypeChar(WindowHandle window, char32_t character, uint32_t keyFlags = 0);
// MsgLButtonDown, MsgMouseMove, ... at a client point; also moves the cursor there.
void Mouse(WindowHandle window, uint32_t message, Point client, uint32_t mouseFlags = 0);
void Wheel(WindowHandle window, int delta, Point client, uint32_t mouseFlags = 0);
void ChooseMenuItem(WindowHandle window, uint32_t id);
void PressCloseBox(WindowHandle window);
void DropFiles(WindowHandle window, const std::vector<std::string>& paths, Point client);
// The user drags the frame to a new outer rectangle, or minimises / restores it.
void UserMoveWindow(WindowHandle window, const Rect& outer);
void UserShowWindow(WindowHandle window, ShowCommand command);
void Activate(WindowHandle window);

// Inside a dialog script: what a user does to a control.
void EnterText(WindowHandle dialog, int id, const std::string& text);
void Click(WindowHandle dialog, int id);
bool ChooseTab(WindowHandle dialog, int id, int index);
void Scroll(WindowHandle dialog, int id, ScrollCode code);

// ---------------------------------------------------------------- scripts

// The next message box gets `answer`, after `afterMs` of virtual time has
// passed with the box open, or once `until` holds (checked while the box keeps
// serving messages; real time, at most `untilLimitMs`).
struct BoxScript {
  int answer = 1;
  uint32_t afterMs = 0;
  std::function<bool()> until;
  uint32_t untilLimitMs = 10000;
};
void ScriptMessageBox(const BoxScript& script);

// The next dialog built from template `templateId` runs `steps` after its init
// message; a dialog still open when the steps return takes the default answer.
struct DialogScript {
  int templateId = 0;
  std::function<void(WindowHandle dialog)> steps;
};
void ScriptDialog(const DialogScript& script);

// The next file dialog: the name typed (a bare name is joined to the start
// folder; the selected filter's suffix is added to a name without one), the
// filter selected, and the answer to an overwrite question.
struct FileScript {
  bool cancel = false;
  std::string name;
  uint32_t filterIndex = 1;
  bool confirmOverwrite = true;
};
void ScriptFileChoice(const FileScript& script);

// The next colour chooser: the colour chosen and custom colours changed (index, colour).
struct ColourScript {
  bool cancel = false;
  Color colour = 0;
  std::vector<std::pair<int, Color>> customChanges;
};
void ScriptColourChoice(const ColourScript& script);

// The next pop-up menu chooses `id` (0: dismissed).
void ScriptPopupMenu(uint32_t id);
// The next print dialog: OK with that many copies, or cancel; the user
// turns the page (orientation 0 portrait, 1 landscape) or leaves it as
// offered (-1). The dialog's record has flags 1 when it offered landscape.
void ScriptPrintDialog(bool ok, int copies, int orientation = -1);
// Whether a default printer exists (default: yes, "Headless Printer").
void SetPrinterAvailable(bool available);
// Whether the desktop lets the cursor be confined (default: yes).
void SetCursorConfinable(bool confinable);

// ---------------------------------------------------------------- records

enum class ModalKind { MessageBox, Dialog, FileDialog, ColourChooser, PopupMenu, PrintDialog };
struct ModalRecord {
  ModalKind kind = ModalKind::MessageBox;
  std::string text;      // box text; file dialog: the chosen path
  std::string caption;   // box caption, dialog caption, file dialog title
  uint32_t flags = 0;    // box flags; file dialog: the filter index chosen
  int templateId = 0;    // dialogs
  intptr_t answer = 0;
  bool scripted = false; // false: the default answer was taken
};
std::vector<ModalRecord> ModalRecords();
// Every file dialog as it was asked for (title, filters, index, start name, OK label).
std::vector<FileDialogRequest> FileDialogRequests();

struct SoundRecord {
  enum class Kind { Wave, Stop, ErrorSound } kind = Kind::Wave;
  SoundMode mode = SoundMode::Async;
  size_t bytes = 0;
  WaveInfo info;
};
std::vector<SoundRecord> SoundRecords();

struct PrintRecord {
  PrintSetup setup;
  Rect target;  // printer pixels
  Rect area;    // of the surface printed
  int pages = 0;
  std::vector<uint32_t> pixels;  // the area's pixels, row after row
};
std::vector<PrintRecord> PrintRecords();

// The last bitmap put on the clipboard (empty when none), in surface words.
struct ClipboardBitmap {
  Size size;
  std::vector<uint32_t> pixels;
};
ClipboardBitmap Clipboard();

// How often an area of the window's front surface was shown, and the union shown.
int PresentCount(WindowHandle window);
Rect LastPresentedArea(WindowHandle window);
// How often drawing outside a paint asked to be shown (FlushFrontSurface),
// counted before the flushes closer than the flush interval are merged.
int FlushRequestCount(WindowHandle window);
bool CursorConfined(Rect* area);

// Programs and documents the program asked to start or open (recordProgramStarts).
std::vector<ProgramStart> ProgramStarts();

void ClearRecords();

}  // namespace platform::headless
