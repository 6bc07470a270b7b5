/*
 * Decides when a pending T number becomes the mounted tool and carries the change out.
 * DecideToolChange picks between mounting now, mounting the tool selected earlier, and only
 * selecting; the mounting itself is passed in, so that another kind of run can share the decision.
 * MountTool updates reports, sounds, tool data and tool window together, and checks the table
 * before it changes anything but the pending T.
 */
#include "app/run_tool_change.h"

#include <cstdio>

#include "app/main_window.h"
#include "app/run_loop.h"
#include "app/run_state.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"
#include "cutting/cut_data.h"
#include "cutting/tool_check_report.h"
#include "nc/nc_state.h"
#include "platform/sound.h"
#include "work/work_grid.h"

namespace {

constexpr int32_t M_TOOL_CHANGE = 6;

void RepaintToolWindow(int32_t paintMode) {
  if (!platform::IsWindow(g_toolDisplayWindow) || !platform::IsWindowVisible(g_toolDisplayWindow)) return;
  g_toolPanelPaintMode = paintMode;
  platform::InvalidateRect(g_toolDisplayWindow, nullptr, false);
  platform::UpdateWindow(g_toolDisplayWindow);
}

void ShowToolAndFocus(int32_t paintMode) {
  if (RunViewHidden()) return;
  RepaintToolWindow(paintMode);
  platform::SetFocus(g_mainWindow);
}

// Without M06 under WAIT: T selects the next tool, which the tool window shows.
void PreselectTool(int32_t tool) {
  // A T missing from the table is passed over silently here; it is reported when a change tries to
  // mount it.
  if (!ToolInTable(tool) || tool == g_selectedToolNo) return;
  g_selectedToolNo = tool;
  ShowToolAndFocus(2);
}

void PlayToolChangeSounds(bool wait2) {
  if (g_soundOn == 0 || (g_runMode != 1 && g_runMode != 2)) return;
  // The fast run sounds only in run mode 2.
  if (g_fastMode != 0 && g_runMode != 2) return;
  // The window is painted at once with the first mode; the second is left for later paints. The
  // change sound plays to its end before the air-cut loop starts.
  RepaintToolWindow(wait2 ? 1 : 2);
  g_toolPanelPaintMode = wait2 ? 2 : 1;
  platform::StopSound();
  PlaySoundBlock(g_soundToolChange, platform::SoundMode::Sync);
  PlaySoundBlock(g_soundAirCut, platform::SoundMode::AsyncLoop);
}

}  // namespace

bool ToolInTable(int32_t tool) {
  return g_toolDefinitions != nullptr && tool >= 0 && tool <= g_maxMagazine && g_toolDefinitions[tool].present == 1;
}

bool MountTool(int32_t tool, bool wait2) {
  if (!ToolInTable(tool)) {
    g_nc.tNumber = 0;
    return false;
  }
  if (g_fastMode == 0) {
    if (g_optimizeOutput != 0 && (g_cutData == 1 || g_cutData == 2)) {
      if (g_cutDataFile != nullptr) std::fprintf(g_cutDataFile, "T%02d\n", tool);
    }
    // ToolInTable has already limited the number to the magazine, so it can index the limits too.
    if (g_toolLimits != nullptr && g_toolLimits[tool].type > 10) {
      if (g_limitReportFile == nullptr) OpenToolLimitReport(tool);
      if (g_limitReportFile != nullptr) std::fprintf(g_limitReportFile, "T%02d\n", tool);
    }
  }
  g_selectedToolNo = tool;
  // Written while g_selectedToolNo already names the new tool and g_activeToolNo still the old
  // one.
  if (g_fastMode == 0) WriteToolCheckLine();
  if (g_runMode == 1 || g_runMode == 2) {
    PlayToolChangeSounds(wait2);
    // State 0 lets the next cutting or feed step start its own sound.
    g_runAlarmState = 0;
  }
  g_activeToolNo = tool;
  SetCurrentTool(tool, 1, 0.0);
  SetCurrentTool(tool, 0, g_workPitch);
  ShowToolAndFocus(1);
  if (!wait2) g_nc.tNumber = 0;
  return true;
}

int32_t ChangeToolForMove() { return DecideToolChange(MountTool); }

int32_t DecideToolChange(bool (*mount)(int32_t tool, bool wait2)) {
  const int32_t t = g_nc.tNumber;
  const bool m06 = g_nc.mCode == M_TOOL_CHANGE;
  // The change mounts the tool selected earlier and then selects the new T: with tool 3 selected,
  // T5 M06 mounts 3 and leaves 5 selected for the next change. The selection must follow the
  // mount, because MountTool sets it to the tool it mounts.
  if (g_atcType == ATC_TYPE_WAIT2 && m06 && g_nc.tWord != 0) {
    if (!ToolInTable(t)) {
      g_nc.tNumber = 0;
      return t;
    }
    const int32_t mounted = g_selectedToolNo;
    if (!mount(mounted, true)) return mounted;
    g_selectedToolNo = t;
    return 0;
  }
  if (g_atcType == ATC_TYPE_DIRECT || m06 || g_nc.activeReadPlugin >= 0) return mount(t, false) ? 0 : t;
  PreselectTool(t);
  return 0;
}
