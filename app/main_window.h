// The main window and the shell state that lives with it: the geometry kept
// up to date on resize, the drawing objects made at its creation, the two
// docked tool windows and the delayed redraw after a resize.
#pragma once

#include <cstdint>

#include "platform/canvas.h"
#include "platform/threads.h"
#include "platform/window.h"
#include "config/main_window_objects.h"
#include "work/offset_workers.h"
#include "work/stl_reader.h"
#include "work/strokes.h"
#include "view/view_state.h"

// The tool display window's paint mode: 1 asks its next paint to redraw the
// tool in use (the window: config/main_window_objects.h).
extern int32_t g_toolPanelPaintMode;
// The modeless command menu window (always created with a display).
extern platform::WindowHandle g_commandMenuWindow;

// The drag flags of the brush and the spatula: work/strokes.h.

// Geometry (client pixels): the client area less the status bar (the view
// area: view/view_state.h).
extern platform::Rect g_clientRect;
extern int32_t g_viewWidth;
extern int32_t g_viewHeight;
extern int32_t g_viewSizeBeforeMinimise[2];
extern int32_t g_statusBarHeight;

// The delayed full redraw after a resize (timer 6, every 50 ms, acting once
// more than 350 ms have passed since the last resize).
constexpr uint32_t TIMER_RESIZE_REDRAW = 6;
constexpr uint32_t RESIZE_REDRAW_PERIOD_MS = 50;
constexpr uint32_t RESIZE_REDRAW_DELAY_MS = 350;
extern int32_t g_resizeRedrawPending;
extern uint32_t g_lastResizeTick;

// The run's time-slice lengths (ms): the current slice's (set by a resize
// and at every slice end), and the slices after an activation; and the
// continuations left that use the latter.
extern int32_t g_sliceLength;
extern int32_t g_sliceLengthActive;
extern int32_t g_userActiveTicks;

// Docking: the frame value, the tool windows' outer sizes, the follow flags.
extern int32_t g_dockFrame;
extern platform::Size g_commandMenuSize;
extern platform::Size g_toolDisplaySize;
extern int32_t g_movePanelsOnResize;
extern int32_t g_movePanelsOnMove;
extern int32_t g_compositionOn;
extern int32_t g_isVistaOrLater;

// The unattended-run thread, held until the first paint (or, without
// display, the first resize) releases it.
extern platform::WorkerThread g_batchThread;
extern int32_t g_batchThreadWaiting;

// A drop or command-line path waits to be opened (the table watch waits).
extern int32_t g_pathFromDrop;
// The font height the command line gave (0: none).
extern int32_t g_commandLineFontHeight;
// The colour chooser's 16 custom colours (the default output name:
// cutting/picked_path.h).
extern platform::Color g_customColors[16];
// The address CMD_HOME_PAGE opens (empty: the command does nothing).
extern const char* const HOME_PAGE_ADDRESS;

// The offset and difference workers WM_DESTROY stops and joins:
// g_backgroundWorkers (work/offset_workers.h).

// The window procedure of the main window.
intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// Creates and shows the main window; 1 when it exists, 0 when it cannot be made.
int32_t CreateMainWindow(platform::ShowCommand show);
// The information panel's font height: the command line's, else 13 plus
// half the internal leading of a 13-pixel font when that is positive.
int32_t InfoFontHeight(int32_t commandLineHeight, int32_t internalLeading);
// Creates the tool display window (template 214); its outer size is
// measured the first time (widened by the docking frame, and taller by half
// of it with the composition on).
void CreateToolDisplayWindow(platform::WindowHandle window);
// Moves the shown tool windows to the bottom right of the main window.
void DockToolWindows(platform::WindowHandle window);
