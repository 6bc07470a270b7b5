// Run control: the operations that change the state of a simulation run
// from outside the run loop (pause, resume, abort) and the one end of every
// run (FinishRun), which closes the run's inputs and outputs, puts the tool
// back, reports the alarm and opens the lists a run leaves behind.
//
// Seen from the keys, buttons and timers a run is idle while g_running is 0,
// running (between two time slices) while g_running and g_runInterrupted are
// 1, and paused while g_running is 1 and g_runInterrupted 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/canvas.h"
#include "platform/window.h"
#include "view/info_panel.h"

// The shell's timers the run controls restart and stop: the run timer (the
// time slices, and the 500 ms blink while paused) and the spin timers of the
// view and of the light, which share one handle: one spin runs at a time.
constexpr uint32_t TIMER_RUN = 5;
constexpr uint32_t TIMER_VIEW_SPIN = 2;
constexpr uint32_t TIMER_LIGHT_SPIN = 3;
constexpr uint32_t PAUSE_BLINK_PERIOD_MS = 500;

// Draws one of the panel's run buttons (GO/STOP, ESC) with a status-text
// cell; nothing without a display.
void DrawPanelButton(platform::WindowHandle window, const platform::Rect& rect, const char* text,
                     platform::CellEdge edge);

// Copies the line in g_lineBuffer without its line feed into out (size
// bytes, terminator included), cut on a character boundary when it is longer.
void CopyLineWithoutFeed(char* out, size_t size);
// The tool position at which a run ended by an alarm or by the user.
extern double g_stopToolPosition[3];

// The pieces of a run's end that the simulator plug-in run shares:
// the NC line at which the run stands, without its line feed, into
// g_currentNcLineNo and g_currentNcText;
void TakeCurrentLine();
// the whole work as cut so far projected and shown at once;
void RepaintWholeWork(platform::WindowHandle window);
// the NC input closed: the reader plug-in's close entry, or the NC file;
void CloseNcInput();
// the tool back at the program's start point, the work-coordinate origin
// back to the one of the interpreter's reset;
void PutToolBackToStart();
// the position fields, the tool at its position (drawn in full, or by the
// cheaper refresh) and the tripod, shown at once.
void DrawToolAtEnd(platform::WindowHandle window, bool full);

// Asks the tool display window, when it is shown, to redraw the tool in use
// (g_toolPanelPaintMode 1); the window is repainted now when `repaintNow`.
void RepaintToolDisplayWindow(int32_t repaintNow);

// Ends the view's or the light's inertia spin: arrow class cursor, the spin
// timer (the view's given, or the light's) killed, g_viewSpinning cleared.
void StopViewSpin(platform::WindowHandle window, uint32_t spinTimer);

// Pauses the run before its next block and shows the paused display; (re)arms
// the run timer at 500 ms and stores its id in *runTimer. Nothing in the
// lock-step and map-file modes (the partners pause the group there).
void PauseRun(platform::WindowHandle window, uint32_t* runTimer);

// The visual side of leaving a pause: timers stopped, GO shown pressed for
// 100 ms, then STOP and ESC raised.
void ShowRunResumed(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);

// Continues a paused run: clears the block's interference record, then
// re-posts the run command of the run mode (32879 + mode for a FAST run,
// else 32773 + mode). In lock-step, when this instance arrived while the
// group was paused, it only writes "go" into the control byte.
void ResumeRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);

// Abandons a paused run without reporting anything; every output of the run
// is closed. In lock-step it only writes "stop" into the control byte (the
// run then ends at the barrier through FinishRun).
void AbortRun(platform::WindowHandle window, uint32_t runTimer, uint32_t spinTimer);

// Every run ends here: at the end of the data, at an alarm, at a partner's
// stop (byUser 0), or at the abort key while the run is going (byUser 1).
void FinishRun(platform::WindowHandle window, int32_t byUser, uint32_t runTimer, uint32_t spinTimer);
