/*
 * Connects the lower layers to functions they call through hook tables, so that those layers need
 * not include the shell. InstallShellHooks fills the configuration, NC, cutting, work and work
 * view tables in one go; the small functions here adapt platform calls to the signatures the hooks
 * expect. The tables must be filled before a lower layer calls through them.
 */
#include "app/shell_hooks.h"

#include "app/commands.h"
#include "app/editor_link.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/progress.h"
#include "app/run_control.h"
#include "app/title_status.h"
#include "app/work_loading.h"
#include "config/config_hooks.h"
#include "config/run_state.h"
#include "platform/menu.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/cutting_hooks.h"
#include "nc/nc_hooks.h"
#include "nc/nc_state.h"
#include "view/info_panel.h"
#include "view/overlays.h"
#include "view/region_redraw.h"
#include "view/view_state.h"
#include "view/tool_outline.h"
#include "view/work_painter.h"
#include "work/view_hooks.h"
#include "work/work_hooks.h"

namespace {

void RepaintToolDisplay() {
  // The tool display may not exist or may already be closed, in which case there is nothing to
  // repaint.
  if (!platform::IsWindow(g_toolDisplayWindow)) return;
  // The mode is set before UpdateWindow, which paints before it returns.
  g_toolPanelPaintMode = 1;
  platform::InvalidateRect(g_toolDisplayWindow, nullptr, false);
  platform::UpdateWindow(g_toolDisplayWindow);
}

void EnablePaintAll() { platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_PAINT_ALL), true); }

}  // namespace

void RedrawToolInView(platform::WindowHandle window) {
  platform::DeviceContext* dc = AcquireViewDC(window);
  // The tool area is refreshed first and the tripod drawn after it, so the refresh cannot cover
  // the tripod.
  RefreshToolArea(dc, g_backBufferDc, g_toolPosition);
  DrawOrientationTripod(dc);
  ReleaseViewDC(window);
}

void InstallShellHooks() {
  // Each assignment replaces a whole table, so a member not named here falls back to its default.
  // Designated initialisers must keep the order in which the members are declared.
  g_configHooks = {
      .updateTitle = UpdateWindowTitle,
      .repaintToolDisplay = RepaintToolDisplay,
      .redrawToolInView = RedrawToolInView,
      .layoutInfoPanel = SetInfoPanelLayout,
      .drawInfoPanel = DrawInfoPanel,
      .allocateToolProfile = AllocateToolProfileBuffers,
      .buildToolProfile = BuildToolProfile,
      .allocateCutWorkers = AllocateCutWorkers,
      .freeCutWorkers = FreeCutWorkers,
      .setNcPlane = TakeControllerPlane,
      .resetNcControllerState = ResetControllerNcState,
      .selectPlaneAxes = SelectPlaneAxes,
  };
  g_ncHooks = {.stepEditorLine = StepEditorLine};
  g_cuttingHooks = {.repaintToolDisplay = RepaintToolDisplayWindow};
  g_workHooks = {
      .startProgress = StartProgress,
      .addProgress = AddProgress,
      .updateProgress = UpdateProgress,
      .endProgress = EndProgress,
      .copyNcWorkOrigin = CopyNcWorkOrigin,
      .swapNcWorkOrigin = SwapNcWorkOrigin,
      .initializeViewForWork = InitializeViewForWork,
      .reportFailure = ReportWorkFailure,
      .followResizedWork = FollowResizedWork,
  };
  g_workViewHooks = {
      .acquireViewDc = AcquireViewDC,
      .releaseViewDc = ReleaseViewDC,
      .redrawWorkRegion = RedrawWorkRegion,
      .enablePaintAll = EnablePaintAll,
      .showWorkExtents = ShowWorkExtents,
      .showPickedPointInfo = ShowPickedPointInfo,
  };
}
