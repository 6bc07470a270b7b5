#include "app/picture_output.h"

#include <cmath>

#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/visible_cells.h"
#include "app/work_loading.h"
#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/run_state.h"
#include "config/settings.h"
#include "cutting/picked_path.h"
#include "platform/message_box.h"
#include "platform/process.h"
#include "view/overlays.h"
#include "view/picking.h"
#include "view/png_snapshot.h"
#include "view/projection.h"
#include "view/tool_outline.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

platform::PrintSetup g_printSetup;
int32_t g_printSetupFetched = 0;

namespace {

constexpr const char* QUICK_IMAGE = "tmp.png";

// A thinned picture (display step above 1, no mesh) rendered again at every
// cell when the user agrees; afterwards mesh, display step and visible range
// are as before.
void RefinePicture(platform::WindowHandle window) {
  if (g_renderedDisplayStep <= 1 || g_renderedMeshMode != 0) return;
  if (AskDetailDisplay(window) == 0) return;
  SetCursorTo(g_waitCursor);
  const int32_t mesh = g_meshMode;
  g_meshMode = 0;
  SetDisplayStep(0);
  const VisibleCells visible = SaveVisibleCells();
  ProjectWorkGrid();
  g_redrawOverlays = 1;
  g_fullRepaint = 1;
  platform::InvalidateRect(window, &g_viewRect, true);
  platform::UpdateWindow(window);
  g_meshMode = mesh;
  SetDisplayStep(1);
  RestoreVisibleCells(visible);
  UpdateVisibleRangeInSteps();
}

// The tool (shown and with a work) and the tripod, drawn into the back
// buffer; they stay there until the next rendering.
void DrawToolAndTripodIntoBackBuffer() {
  if (g_toolDisplay != 0 && g_workState > 0) {
    ProjectToolAtPosition(g_toolPosition);
    DrawTool(g_backBufferDc);
  }
  DrawOrientationTripod(g_backBufferDc);
}

// The refined picture with its overlays, the wait cursor shown.
void PreparePicture(platform::WindowHandle window) {
  RefinePicture(window);
  SetCursorTo(g_waitCursor);
  DrawToolAndTripodIntoBackBuffer();
}

// The first print starts from the default printer turned to landscape;
// false without a printer.
bool FetchPrintSetupOnce() {
  if (g_printSetupFetched != 0) return true;
  g_printSetup = platform::PrintSetup{};
  if (!platform::GetDefaultPrinter(&g_printSetup)) return false;
  g_printSetup.landscape = true;
  g_printSetupFetched = 1;
  return true;
}

// The view at its screen size on the printer: trunc(size x printer dpi / screen dpi).
platform::Rect PrintTarget() {
  const double screen = platform::ScreenPixelsPerInch();
  return {0, 0, static_cast<int32_t>(std::trunc(g_viewWidth * (g_printSetup.dpiX / screen))),
          static_cast<int32_t>(std::trunc(g_viewHeight * (g_printSetup.dpiY / screen)))};
}

intptr_t PrintCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  RefinePicture(window);
  if (!FetchPrintSetupOnce()) return 0;
  SetCursorTo(g_waitCursor);
  const bool chosen = platform::ShowPrintDialog(window, &g_printSetup);
  if (chosen && !g_printSetup.rasterCapable) {
    platform::MessageBox(window, "Cannot Print Raster Images", "Error", platform::BoxOk | platform::BoxTopMost);
  } else if (chosen) {
    DrawToolAndTripodIntoBackBuffer();
    platform::PrintImage(g_printSetup, g_backBufferBitmap, g_viewRect, PrintTarget());
  }
  RestoreModeCursor();
  return 0;
}

intptr_t SaveImageCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  PreparePicture(window);
  if (ChooseSaveFile(window, SAVE_IMAGE, g_dmfFolder, g_imageFileName) == 0) {
    RestoreModeCursor();
    return 0;
  }
  SetCursorTo(g_waitCursor);
  SaveDcRectAsPng(g_imageFileName, g_backBufferDc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight);
  RestoreModeCursor();
  return 0;
}

intptr_t NcOutputCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (ChooseSaveFile(window, SAVE_NC_DATA, g_ncFolder, g_defaultOutputName) == 0) return 0;
  SetCursorTo(g_waitCursor);
  WritePickedPathAsNc();
  RestoreModeCursor();
  return 0;
}

}  // namespace

void RegisterPictureCommandHandlers() {
  RegisterCommandHandler(CMD_PRINT, PrintCommand);
  RegisterCommandHandler(CMD_SAVE_IMAGE, SaveImageCommand);
  RegisterCommandHandler(CMD_NC_OUTPUT, NcOutputCommand);
}

void ReleasePrintSetup() {
  g_printSetup = platform::PrintSetup{};
  g_printSetupFetched = 0;
}

void SaveQuickViewImage(platform::WindowHandle window) {
  if (g_noDisplay != 0) return;
  PreparePicture(window);
  SaveDcRectAsPng(QUICK_IMAGE, g_backBufferDc, g_viewRect.left, g_viewRect.top, g_viewWidth, g_viewHeight);
  RestoreModeCursor();
  platform::OpenWithDefaultProgram(QUICK_IMAGE);
}

void CopyViewToClipboard(platform::WindowHandle window) {
  if (g_noDisplay != 0) return;
  PreparePicture(window);
  platform::CopyBitmapToClipboard(g_backBufferBitmap, g_viewRect);
  RestoreModeCursor();
}
