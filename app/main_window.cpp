/*
 * Carries the main window from creation to shut-down and routes its messages to the modules that
 * do the work. CreateMainWindow registers the command handlers first and then creates the window,
 * whose creation message builds the menu, font, back buffer, tool windows and status bar. Size
 * messages recompute the shared view rectangles at once but leave the costly redraw to a timer
 * that waits until sizing rests. A held batch thread is let go by the first paint, or by the first
 * size message when there is no display. Destruction stops the workers before anything is saved or
 * released.
 */
#include "app/main_window.h"

#include <algorithm>
#include <cstdio>

#include "app/background_jobs.h"
#include "app/command_line.h"
#include "app/command_menu_window.h"
#include "app/commands.h"
#include "app/drop_files.h"
#include "app/editor_link.h"
#include "app/keyboard.h"
#include "app/menu_state.h"
#include "app/model_commands.h"
#include "app/mouse_handlers.h"
#include "app/partner_sync.h"
#include "app/picture_output.h"
#include "app/progress.h"
#include "app/resources/menu_tree.h"
#include "app/run_control.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/settings_commands.h"
#include "app/startup.h"
#include "app/title_status.h"
#include "app/tool_display_window.h"
#include "app/version_dialog.h"
#include "app/view_timers.h"
#include "app/work_edit_commands.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "config/table_watcher.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/picked_path.h"
#include "nc/nc_state.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/process.h"
#include "platform/status_bar.h"
#include "view/info_panel.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

int32_t g_toolPanelPaintMode = 0;
platform::WindowHandle g_commandMenuWindow = platform::kNoWindow;

platform::Rect g_clientRect = {0, 0, 1920, 1080};
int32_t g_viewWidth = 0;
int32_t g_viewHeight = 0;
// The view size at the moment of minimising; 0, 0 when there is none to compare with.
int32_t g_viewSizeBeforeMinimise[2] = {0, 0};
int32_t g_statusBarHeight = 0;

// 1 from the first size change until the delayed redraw. It keeps the timer from being set twice
// and holds back title and status bar updates while painting.
int32_t g_resizeRedrawPending = 0;
uint32_t g_lastResizeTick = 0;
// Both lengths are 500 while the window is minimised or there is no display, and return to 200
// with the next other size message.
int32_t g_sliceLength = 200;
int32_t g_sliceLengthActive = 200;
int32_t g_userActiveTicks = 0;

int32_t g_dockFrame = 0;
// The outer sizes of the two tool windows plus an allowance for the frame, as DockToolWindows
// needs them.
platform::Size g_commandMenuSize;
platform::Size g_toolDisplaySize;
int32_t g_movePanelsOnResize = 1;
int32_t g_movePanelsOnMove = 1;
int32_t g_compositionOn = 0;
int32_t g_isVistaOrLater = 0;

platform::WorkerThread g_batchThread;
// 1 while the batch thread is held back; ReleaseHeldBatchThread clears it.
int32_t g_batchThreadWaiting = 0;
int32_t g_pathFromDrop = 0;
int32_t g_commandLineFontHeight = 0;
platform::Color g_customColors[16] = {};
const char* const HOME_PAGE_ADDRESS = "";

namespace {

constexpr int32_t INFO_FONT_BASE_HEIGHT = 13;

int32_t g_progressBarCreated = 0;

platform::Size OuterSize(platform::WindowHandle window) {
  const platform::Rect r = platform::GetWindowRect(window);
  return {platform::RectWidth(r), platform::RectHeight(r)};
}

bool RunOrJobInProgress() { return g_runMode > 0 || g_backgroundJob != 0; }

void ReleaseHeldBatchThread() {
  if (g_batchThreadWaiting == 0) return;
  // Cleared before the release, so that later paints and size messages do not release the thread
  // again.
  g_batchThreadWaiting = 0;
  platform::ReleaseWorker(g_batchThread);
}

// The view area from the client rectangle less the status bar; a new clip region of it.
void SetViewArea(platform::WindowHandle window, int32_t statusHeight) {
  platform::Rect client = platform::GetClientRect(window);
  // Keeps the height from going below zero when the client area is lower than the status bar.
  client.bottom = std::max(client.top, client.bottom - statusHeight);
  g_clientRect = client;
  g_viewRect = {INFO_PANEL_WIDTH, NC_LINE_STRIP_HEIGHT, client.right, client.bottom};
  g_viewWidth = g_viewRect.right - g_viewRect.left;
  g_viewHeight = g_viewRect.bottom - g_viewRect.top;
  // The panel reaches down to the status bar; the NC strip across the window.
  g_infoPanelRect.bottom = client.bottom;
  g_infoPanelFillRect.bottom = client.bottom - 1;
  g_ncLineTextRect.right = client.right;
  // The region belongs to this function, so the old one is deleted before its handle is
  // overwritten; otherwise each resize would leak one.
  if (g_viewClipRgn != nullptr) platform::DeleteRegion(g_viewClipRgn);
  g_viewClipRgn = platform::CreateRectRegion(g_viewRect.left, g_viewRect.top, g_viewRect.right, g_viewRect.bottom);
}

// A height from the command line is used as it is. Otherwise the font is made at the base height,
// measured, and made again only if its internal leading calls for another height.
void CreateInfoFont(platform::DeviceContext* dc) {
  if (g_commandLineFontHeight != 0) {
    g_infoFont = platform::CreateFont({g_commandLineFontHeight, false, ""});
    return;
  }
  g_infoFont = platform::CreateFont({INFO_FONT_BASE_HEIGHT, false, ""});
  platform::Font* previous = platform::SelectFont(dc, g_infoFont);
  const int32_t leading = platform::GetFontMetrics(dc).internalLeading;
  // The font must be out of the device context before it may be deleted below.
  platform::SelectFont(dc, previous != nullptr ? previous : platform::StockFont());
  const int32_t height = InfoFontHeight(0, leading);
  if (height != INFO_FONT_BASE_HEIGHT) {
    platform::DeleteFont(g_infoFont);
    g_infoFont = platform::CreateFont({height, false, ""});
  }
}

// The buffer has the size of the desktop, not of the window, so resizing needs no new one. The
// background brush has to exist before this call.
void CreateBackBuffer() {
  const platform::Size desktop = platform::DesktopSize();
  g_backBufferBitmap = platform::CreateSurface(desktop.width, desktop.height);
  g_backBufferDc = platform::CreateDeviceContext(g_backBufferBitmap);
  // The whole buffer, not only the view area of this moment: a later, larger
  // window shows the background there until the first render.
  const platform::Rect all = {0, 0, desktop.width, desktop.height};
  platform::FillRect(g_backBufferDc, all, g_backgroundBrush);
}

void CreateToolWindows(platform::WindowHandle window) {
  const platform::Rect outer = platform::GetWindowRect(window);
  const platform::Rect client = platform::GetClientRect(window);
  // Half of what the outer height exceeds the client height by, caption and menu bar included:
  // 1040 outside and 980 inside give 30. It comes first because the window sizes measured below
  // add parts of it.
  g_dockFrame = (platform::RectHeight(outer) - platform::RectHeight(client)) / 2;
  TraceStartupStep("command menu window");
  g_commandMenuWindow = platform::CreateDialog(CommandMenuTemplate(), window, CommandMenuDialogProc, 0);
  // The window is created even if it stays hidden, because its size is still needed: the tool
  // display is docked to the left of its width whether it is visible or not.
  if (g_commandMenuShown == 0) platform::ShowWindow(g_commandMenuWindow, platform::ShowCommand::Hide);
  g_commandMenuSize = OuterSize(g_commandMenuWindow);
  if (g_compositionOn != 0) {
    g_commandMenuSize.width += g_dockFrame / 2;
    g_commandMenuSize.height += g_dockFrame / 2;
  }
  if (g_toolDialogShown == 0) return;
  TraceStartupStep("tool display window");
  CreateToolDisplayWindow(window);
}

intptr_t OnCreate(platform::WindowHandle window) {
  g_mainWindow = window;
  g_progressBarCreated = 0;
  g_toolDisplaySize = {};
  g_resizeRedrawPending = 0;
  g_viewSizeBeforeMinimise[0] = g_viewSizeBeforeMinimise[1] = 0;
  g_mainMenu = platform::GetWindowMenu(window);
  TraceStartupStep("LoadMenuTexts");
  LoadMenuTexts(g_mainMenu);
  TraceStartupStep("InitPluginsAndInsertMenuItems");
  InitPluginsAndInsertMenuItems(window, g_mainMenu, g_languageEnglish);
  TraceStartupStep("UpdateMenuChecks");
  // The checks are set after the plug-in items have been inserted, and the bar is drawn once, when
  // the menu is complete.
  UpdateMenuChecks(g_mainMenu);
  platform::DrawMenuBar(window);
  platform::DeviceContext* dc = platform::GetWindowDC(window);
  TraceStartupStep("info font");
  CreateInfoFont(dc);
  TraceStartupStep("view area");
  // There is no status bar yet, so nothing is taken off the client area; the size messages later
  // subtract its real height.
  SetViewArea(window, 0);
  TraceStartupStep("back buffer");
  CreateBackBuffer();
  platform::ReleaseWindowDC(window, dc);
  TraceStartupStep("UpdateViewRotation");
  UpdateViewRotation();
  TraceStartupStep("output name and custom colours");
  std::snprintf(g_defaultOutputName, sizeof g_defaultOutputName, "%s", "vornak");
  std::fill(std::begin(g_customColors), std::end(g_customColors), platform::Rgb(255, 255, 255));
  // Without a display there are no tool windows, palette or status bar, and g_statusBarHeight
  // stays 0.
  if (g_noDisplay == 0) {
    TraceStartupStep("keep-alive");
    g_keepAliveEnabled = g_windowsVersionCode >= 24 ? 1 : 0;
    TraceStartupStep("mouse-mode palette");
    CreateMousePalette();
    CreateToolWindows(window);
    TraceStartupStep("status bar");
    platform::CreateStatusBar(window);
    // The height can be read only once the bar exists; OnSize and DockToolWindows rely on it from
    // then on.
    g_statusBarHeight = platform::StatusBarHeight(window);
    platform::SetStatusBarParts(window, StatusBarPartEdges(platform::RectWidth(platform::GetClientRect(window))));
  }
  TraceStartupStep("table watch on");
  // Switched on last, since activation and painting reload changed tables as soon as this is 1,
  // and that must not happen in a half-built window.
  g_tableWatchState = 1;
  return 0;
}

// Asks each worker to stop and then waits for it, so closing takes as long as the worker needs to
// notice the request. Empty entries are skipped.
void StopBackgroundWorkers() {
  if (g_backgroundJob == 0) return;
  for (platform::WorkerThread* worker : g_backgroundWorkers) {
    if (worker == nullptr) continue;
    platform::RequestWorkerStop(*worker);
    platform::JoinWorker(*worker);
  }
}

// The order matters: the threads end first, then settings are saved and resources released, then
// the plug-ins get their free calls. The quit message comes last because it ends the message loop.
intptr_t OnDestroy(platform::WindowHandle window) {
  TraceStartupStep("stop background workers");
  StopBackgroundWorkers();
  // A run still in progress leaves its kernel workers parked: they are
  // stopped and joined before the grid goes (the run itself is not
  // finished), and its partners are told that it has ended.
  if (g_runMode > 0) {
    StopCutWorkerPool();
    TellPartnersRunEnded();
  }
  // A run without display saves no settings from here, so it does not overwrite those of the
  // normal window.
  if (g_noDisplay == 0) {
    TraceStartupStep("SaveIniSettings");
    SaveIniSettings(window);
    TraceStartupStep("FreeToolProfileBuffers");
    FreeToolProfileBuffers();
  }
  if (g_printSetupFetched != 0) {
    TraceStartupStep("ReleasePrintSetup");
    ReleasePrintSetup();
  }
  if (g_closeEnd != 0 && g_editorShowsNc != 0) {
    TraceStartupStep("CloseEditor");
    CloseEditor(g_editorKind);
  }
  TraceStartupStep("CallPluginFreeEntries");
  CallPluginFreeEntries();
  TraceStartupStep("post quit");
  platform::PostQuitMessage(0);
  return 0;
}

void OnActivate(platform::WindowHandle window, uintptr_t wparam) {
  const uint32_t state = platform::LowWord(wparam);
  // Tables are looked at when the user comes back to the window, for example from an editor, but
  // not while a dropped path is being handled.
  if (g_tableWatchState == 1 && g_pathFromDrop == 0 &&
      (state == platform::ActivateActive || state == platform::ActivateByClick))
    ReloadChangedTables(window);
  g_userActiveTicks = 30;
}

void OnPaint(platform::WindowHandle window) {
  if (platform::IsMinimized(window)) {
    g_minimized = 1;
    // Marks the area as painted; otherwise the system would go on asking for a paint that a
    // minimised window does not do.
    platform::ValidateRect(window, nullptr);
  } else {
    g_minimized = 0;
    PaintMainWindow(window);
    if (g_resizeRedrawPending == 0) {
      UpdateWindowTitle(window);
      UpdateStatusBar();
    }
    if (g_progressBar != 0) {
      // A bar left over after the run or job has ended is removed by the next paint.
      if (!RunOrJobInProgress()) EndProgress();
      else ShowProgressText();
    }
  }
  if (g_tableWatchState == 1) ReloadChangedTables(window);
  // Waiting for the end of a paint means the batch thread starts only when the window is on the
  // screen. Later paints find the flag cleared.
  ReleaseHeldBatchThread();
}

void CreateProgressBarOnce(platform::WindowHandle window) {
  // The bar lies in part 0 of the status bar. As long as there is no status bar the flag stays 0,
  // so a later size message tries again.
  if (g_progressBarCreated != 0 || !platform::HasStatusBar(window)) return;
  g_progressBarCreated = 1;
  platform::CreateProgressBar(window, platform::StatusBarPartRect(window, 0));
  platform::ShowProgressBar(window, false);
  platform::SetStatusBarText(window, 0, "", false);
}

void OnSize(platform::WindowHandle window, uintptr_t kind) {
  // Nothing needs laying out without a display, so this message takes over from the paint in
  // releasing the batch thread.
  if (g_noDisplay != 0) {
    g_sliceLength = g_sliceLengthActive = 500;
    ReleaseHeldBatchThread();
    return;
  }
  // A minimised window has an empty client area: the view area keeps its
  // size, which a restore to the same size recognises.
  if (kind != platform::SizeMinimized) SetViewArea(window, g_statusBarHeight);
  if (kind == platform::SizeMinimized) {
    g_sliceLength = g_sliceLengthActive = 500;
    g_viewSizeBeforeMinimise[0] = g_viewWidth;
    g_viewSizeBeforeMinimise[1] = g_viewHeight;
    g_minimized = 1;
  } else {
    g_sliceLength = g_sliceLengthActive = 200;
    // Back from minimised at the same size, the picture is still right and only the info panel is
    // redrawn. A view of 1600 by 900 minimised and restored keeps its origin and zoom.
    if (g_viewWidth == g_viewSizeBeforeMinimise[0] && g_viewHeight == g_viewSizeBeforeMinimise[1]) {
      g_infoPanelRedraw = 1;
    } else {
      // The middle of the view, halved in whole pixels and then moved to the pixel's centre: edges
      // at 200 and 1001 give 600.5.
      g_view.screenOrigin[0] = (g_viewRect.left + g_viewRect.right) / 2 + 0.5;
      g_view.screenOrigin[1] = (g_viewRect.top + g_viewRect.bottom) / 2 + 0.5;
      if (g_workState > 0) {
        if (g_fitOnResize != 0) FitZoomToWindow();
        // Every size message moves this time on, so the redraw waits until the user has stopped
        // dragging the border.
        g_lastResizeTick = platform::TickCountMs();
        if (g_resizeRedrawPending == 0) {
          g_resizeRedrawPending = 1;
          platform::SetTimer(window, TIMER_RESIZE_REDRAW, RESIZE_REDRAW_PERIOD_MS);
        }
      }
    }
    // Forgotten after one comparison, so that later size changes are not taken for a restore.
    g_viewSizeBeforeMinimise[0] = g_viewSizeBeforeMinimise[1] = 0;
    if (g_movePanelsOnResize == 1) DockToolWindows(window);
    platform::SetStatusBarParts(window, StatusBarPartEdges(platform::RectWidth(platform::GetClientRect(window))));
    // The grid is projected again after a restore, before the next paint needs it. With no work
    // the paint itself clears g_minimized.
    if (g_workState > 0 && g_minimized == 1) {
      g_minimized = 0;
      g_fullRepaint = 1;
      ProjectWorkGrid();
    }
  }
  if (g_progressBar != 0 && g_nc.activeReadPlugin < 0 && RunOrJobInProgress()) UpdateProgress(1);
  CreateProgressBarOnce(window);
}

void OnResizeRedrawTimer(platform::WindowHandle window) {
  const uint32_t now = platform::TickCountMs();
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32.
  if (now - g_lastResizeTick <= RESIZE_REDRAW_DELAY_MS) return;
  SetCursorTo(g_waitCursor);
  platform::KillTimer(window, TIMER_RESIZE_REDRAW);
  g_lastResizeTick = now;
  g_fullRepaint = 1;
  ProjectWorkGrid();
  g_infoPanelRedraw = 1;
  // Cleared before UpdateWindow, because the paint it causes leaves out the title and status bar
  // while this is 1.
  g_resizeRedrawPending = 0;
  platform::InvalidateRect(window, &g_clientRect, true);
  platform::UpdateWindow(window);
  RestoreModeCursor();
}

// Hides the window while it moves and shows it again without activating it, so the keyboard stays
// with the window that had it.
void MoveToolWindow(platform::WindowHandle tool, platform::Point topLeft) {
  platform::ShowWindow(tool, platform::ShowCommand::Hide);
  platform::SetWindowPosition(tool, topLeft, true);
  platform::ShowWindow(tool, platform::ShowCommand::ShowNoActivate);
  platform::InvalidateRect(tool, nullptr, false);
  platform::UpdateWindow(tool);
}

void OnUserEndOfRun(platform::WindowHandle window) {
  // The batch thread has to be finished before the window and its data go. A thread that was never
  // started is not joinable and is passed over.
  if (g_batchThread.thread.joinable()) platform::JoinWorker(g_batchThread);
  platform::DestroyWindow(window);
}

// Help and the home page open through the desktop's opener, one argument, no shell.
void OpenHelpPage() { platform::OpenWithDefaultProgram(g_helpPath); }

void OpenHomePage() {
  if (HOME_PAGE_ADDRESS[0] == '\0') return;
  platform::OpenWithDefaultProgram(HOME_PAGE_ADDRESS);
}

// Help is answered here directly; other ids go to the registered handlers, and an id nobody takes
// goes to the default procedure.
intptr_t OnCommand(platform::WindowHandle window, uintptr_t wparam, intptr_t lparam) {
  const uint32_t id = platform::LowWord(wparam);
  if (id == CMD_HELP) {
    OpenHelpPage();
    return 0;
  }
  intptr_t result = 0;
  if (DispatchCommand(window, id, wparam, lparam, &result)) return result;
  return platform::DefaultWindowProc(window, platform::MsgCommand, wparam, lparam);
}

intptr_t ExitCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  // Takes the same way out as the close message, so the shut-down steps in OnDestroy run for both.
  platform::DestroyWindow(window);
  return 0;
}

intptr_t HomePageCommand(platform::WindowHandle, uint32_t, uintptr_t, intptr_t) {
  OpenHomePage();
  return 0;
}

}  // namespace

// A command line height wins over the measurement. Otherwise half the leading is added in whole
// pixels: a leading of 3 gives 13 + 1 = 14, a leading of 1 leaves 13.
int32_t InfoFontHeight(int32_t commandLineHeight, int32_t internalLeading) {
  if (commandLineHeight != 0) return commandLineHeight;
  return internalLeading > 0 ? INFO_FONT_BASE_HEIGHT + internalLeading / 2 : INFO_FONT_BASE_HEIGHT;
}

void CreateToolDisplayWindow(platform::WindowHandle window) {
  g_toolDisplayWindow = platform::CreateDialog(ToolDisplayTemplate(), window, ToolDisplayDialogProc, 0);
  // The size is measured at the first creation only and kept when the window is made again;
  // OnCreate resets it to zero. g_dockFrame must already be set.
  if (g_toolDisplaySize.width != 0) return;
  g_toolDisplaySize = OuterSize(g_toolDisplayWindow);
  g_toolDisplaySize.width += g_dockFrame;
  if (g_compositionOn != 0) g_toolDisplaySize.height += g_dockFrame / 2;
}

// Places the visible tool windows side by side in the lower right corner. With the outer corner at
// 1920, 1080, a frame of 30, a status bar of 20 and a menu window of 200 by 300, the menu goes to
// 1690, 730; a tool display 250 wide starts at 1440.
void DockToolWindows(platform::WindowHandle window) {
  const platform::Rect outer = platform::GetWindowRect(window);
  const int32_t bottom = outer.bottom - g_dockFrame - g_statusBarHeight;
  if (platform::IsWindow(g_commandMenuWindow) && platform::IsWindowVisible(g_commandMenuWindow))
    MoveToolWindow(g_commandMenuWindow, {outer.right - g_commandMenuSize.width - g_dockFrame,
                                         bottom - g_commandMenuSize.height});
  if (platform::IsWindow(g_toolDisplayWindow) && platform::IsWindowVisible(g_toolDisplayWindow))
    MoveToolWindow(g_toolDisplayWindow,
                   {outer.right - g_toolDisplaySize.width - g_commandMenuSize.width - g_dockFrame,
                    bottom - g_toolDisplaySize.height});
}

// The timers are told apart by their id, and those not named here go on to the mouse timer
// handler. Messages without a case get the default treatment.
intptr_t MainWindowProc(platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case platform::MsgCreate: return OnCreate(window);
    case platform::MsgDestroy: return OnDestroy(window);
    case platform::MsgActivate: OnActivate(window, wparam); return 0;
    case platform::MsgSetFocus: g_userActiveTicks = 30; return 0;
    case platform::MsgPaint: OnPaint(window); return 0;
    case platform::MsgSize: OnSize(window, wparam); return 0;
    case platform::MsgMove:
      // A minimised window has no useful position to dock to, so the tool windows stay where they
      // are.
      if (!platform::IsMinimized(window) && g_movePanelsOnMove == 1) DockToolWindows(window);
      return 0;
    case platform::MsgClose: platform::DestroyWindow(window); return 0;
    case platform::MsgUser: OnUserEndOfRun(window); return 0;
    case platform::MsgMenuSelect:
      // Opening a menu ends the view's inertia spin and its timer.
      StopViewSpin(window, TIMER_VIEW_SPIN);
      return 0;
    case platform::MsgTimer:
      if (wparam == TIMER_RESIZE_REDRAW) {
        OnResizeRedrawTimer(window);
        return 0;
      }
      if (wparam == TIMER_RUN) {
        OnRunTimer(window);
        return 0;
      }
      if (wparam == TIMER_OFFSET_JOB || wparam == TIMER_DIFFERENCE_JOB) {
        OnBackgroundJobTimer(window, static_cast<uint32_t>(wparam));
        return 0;
      }
      if (wparam == TIMER_EDITOR_SEARCH) {
        OnEditorSearchTimer(window);
        return 0;
      }
      return OnMouseTimer(window, message, wparam, lparam);
    case platform::MsgCommand: return OnCommand(window, wparam, lparam);
    case platform::MsgDropFiles: OnDropFiles(window, wparam); return 0;
    case platform::MsgKeyDown: return OnMainWindowKeyDown(window, static_cast<uint32_t>(wparam));
    case platform::MsgKeyUp: return OnMainWindowKeyUp(window, static_cast<uint32_t>(wparam));
    case platform::MsgLButtonDown: return OnLeftButtonDown(window);
    case platform::MsgMouseMove: return OnMouseMove(window);
    case platform::MsgLButtonUp: return OnLeftButtonUp(window);
    case platform::MsgRButtonDown: return OnRightButtonDown(window);
    case platform::MsgRButtonUp: return OnRightButtonUp(window);
    case platform::MsgMouseWheel:
      // The cast through 16 bits keeps the sign of the wheel step: 0xFF88 becomes -120, not 65416.
      return OnMouseWheel(window, static_cast<int16_t>(platform::HighWord(wparam)));
    default: return platform::DefaultWindowProc(window, message, wparam, lparam);
  }
}

// Returns 1 with the window shown and 0 if it could not be created. The handlers are registered
// before the window exists, so no command can arrive without one.
int32_t CreateMainWindow(platform::ShowCommand show) {
  RegisterCommandHandler(CMD_EXIT, ExitCommand);
  RegisterCommandHandler(CMD_HOME_PAGE, HomePageCommand);
  RegisterCommandHandler(CMD_VERSION, VersionCommand);
  RegisterRunCommandHandlers();
  RegisterFileCommandHandlers();
  RegisterSettingsCommandHandlers();
  RegisterSettingsDialogHandlers();
  RegisterPictureCommandHandlers();
  RegisterWorkEditCommandHandlers();
  RegisterBackgroundJobHandlers();
  RegisterModelCommandHandlers();
  platform::FrameWindowOptions options;
  options.acceptsDroppedFiles = true;
  options.menu = LoadMainMenu();
  const bool remembered = g_saveDisplay != 0 || g_windowRectFromCommandLine != 0;
  // A negative saved x means the default placement is used, even when the window is to be
  // remembered.
  if (remembered && g_savedWindowX >= 0) {
    options.useDefaultPlacement = false;
    options.placement = {g_savedWindowX, g_savedWindowY, g_savedWindowX + g_savedWindowWidth,
                         g_savedWindowY + g_savedWindowHeight};
  }
  platform::WindowHandle window = platform::CreateFrameWindow(options, MainWindowProc);
  if (window == platform::kNoWindow) return 0;
  // No display always means minimised. Otherwise a remembered window opens maximised only for a
  // saved 3 and normal for every other value; without a remembered one the caller's choice stands.
  if (g_noDisplay != 0) show = platform::ShowCommand::Minimize;
  else if (remembered) show = g_savedShowCmd == 3 ? platform::ShowCommand::Maximize : platform::ShowCommand::Normal;
  platform::ShowWindow(window, show);
  // Forces the first paint now instead of leaving it to the message loop; with a display, that
  // paint releases a waiting batch thread.
  platform::UpdateWindow(window);
  return 1;
}
