/*
 * Makes an NC program the selected one and brings what depends on it into line: the reader slot,
 * tool data, menus, title and, if wanted, a block of work fitted around its cuts. SelectNcCommand
 * takes the path from the dialog, a drop or the command line, and g_ncPath must be settled before
 * the reader is chosen, since the choice matches on it. The data check fills the limits, start
 * point and error that both the fitting and ReportCommand use next. The batch step counters decide
 * whether questions are asked and whether errors go to a box or the log.
 */
#include "app/nc_selection.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/command_seams.h"
#include "app/commands.h"
#include "app/editor_link.h"
#include "app/file_dialogs.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "app/work_loading.h"
#include "config/cursors_pens.h"
#include "config/ini_values.h"
#include "config/language.h"
#include "config/log.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "config/tool_table.h"
#include "cutting/alarms.h"
#include "nc/comment_tool.h"
#include "nc/cutting_report.h"
#include "nc/data_check.h"
#include "nc/nc_state.h"
#include "config/nc_tool_data.h"
#include "platform/files.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "view/info_panel.h"
#include "view/work_painter.h"
#include "work/work_grid.h"

namespace {

constexpr uint32_t BOX_FLAGS = platform::BoxOk | platform::BoxTopMost;
constexpr uint32_t QUESTION_FLAGS = platform::BoxYesNo | platform::BoxIconQuestion | platform::BoxTopMost;

// The first loaded reader slot whose list claims the program, else -1.
void ChooseActiveReadPlugin() {
  // Cleared first so that a former program's reader does not stay active when no slot matches; if
  // several lists match, the lowest slot wins.
  g_nc.activeReadPlugin = -1;
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot) {
    if (!PluginSlotInUse(slot, g_readPluginCount, g_readPlugins[slot].module)) continue;
    if (MatchesExtensionList(g_readPlugins[slot].module, g_ncPath, g_readPluginExtensions[slot])) {
      g_nc.activeReadPlugin = slot;
      return;
    }
  }
}

// The program cannot be read: a box, or at an unattended step of 5 or more a
// log line, after which the program ends.
void ReportNcMissing(platform::WindowHandle window) {
  const char* message = LanguageText("NCデータが存在しません", "The NC data does not exist.");
  if (g_batchStep >= 5) {
    LogPathMessage(g_ncPath, message);
    // The window is gone after this, so callers must only return.
    platform::DestroyWindow(window);
    return;
  }
  platform::MessageBox(window, g_ncPath, message, BOX_FLAGS);
}

// The command line's program: against the NC folder, then with ".NC".
bool FindCommandLineNc(platform::WindowHandle window) {
  char resolved[256];
  // g_ncPath is replaced only when the resolving succeeds; otherwise the path is tried as given.
  if (ResolveTablePath(g_ncFolder, g_ncPath, resolved, sizeof resolved))
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", resolved);
  if (platform::FileExists(g_ncPath)) return true;
  const std::string withSuffix = platform::FindFileIgnoringCase(std::string(g_ncPath) + ".NC");
  // A name that would not fit with its terminator counts as not found instead of being cut to
  // another file's name.
  if (!withSuffix.empty() && withSuffix.size() < sizeof g_ncPath) {
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", withSuffix.c_str());
    return true;
  }
  ReportNcMissing(window);
  // Cleared only after the report, which reads g_batchStep to choose between box and log.
  g_batchStep = 0;
  g_pathFromDrop = 0;
  return false;
}

// Steps for the program that stays or becomes selected (also after Cancel).
void ResetProgramState() {
  g_lastStopLineNumber = 0;
  // A tool length defined by an NC program must not outlive it, so the tool table is read again
  // and an open tool window redrawn.
  if (g_ncToolLengthDefined != 0) {
    g_ncToolLengthDefined = 0;
    ReadToolTable();
    if (platform::IsWindow(g_toolDisplayWindow)) platform::InvalidateRect(g_toolDisplayWindow, nullptr, false);
  }
  // Both flags start at 0 and stay so unless a loaded comment plug-in lets the program be read for
  // its tool.
  g_ncFileToolFound = 0;
  g_ncFileToolLengthFound = 0;
  if (g_ncComPlugin.module.handle != nullptr) ReadToolFromNcFile();
}

void EnableMachiningItems() {
  for (uint32_t id : {CMD_REPORT, CMD_EDIT_NC, CMD_REAL_MACHINING, CMD_SKIP_MACHINING, CMD_MACHINE_AND_SHOW,
                      CMD_FAST_SKIP_MACHINING, CMD_FAST_MACHINE_AND_SHOW, CMD_MACHINE_AND_OPTIMIZE,
                      CMD_TOOL_TIP_PATH, CMD_COMMAND_POINT_PATH})
    platform::EnableMenuItem(g_mainMenu, platform::ById(id), true);
  // A simulation plug-in's command is the base id plus its slot, so slot 2 enables base + 2;
  // unused slots are skipped.
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (PluginSlotInUse(slot, g_simPluginCount, g_simPlugins[slot].module))
      platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_SIM_PLUGIN_BASE + static_cast<uint32_t>(slot)), true);
}

bool Ask(platform::WindowHandle window, const char* japanese, const char* english) {
  return platform::MessageBox(window, g_ncPath, LanguageText(japanese, english), QUESTION_FLAGS) == platform::AnswerYes;
}

// Whether the selection builds the fitting work.
bool DecideFitting(platform::WindowHandle window, uint32_t id) {
  // A work that came by command line or drop is kept and nothing is asked.
  if (g_workFromCommandLine != 0 || g_workFromDrop != 0) return false;
  if (g_batchStep == 0 && g_batchReportStep == 0) {
    // With no work yet, the fitting command builds without asking, while the plain selection asks
    // and, on No, tells the user to load a work.
    if (g_workState == 0) {
      if (id == CMD_SELECT_NC_FIT_WORK) return true;
      if (Ask(window, "最適な被切削材をセットしますか？", "Is the most suitable work set?")) return true;
      platform::MessageBox(window, g_ncPath, LanguageText("被切削材をLOADして下さい", "Please Load Work."), BOX_FLAGS);
      return false;
    }
    if (id == CMD_SELECT_NC) {
      // The cells hold line numbers of the program before, which would mislead the NC search. The
      // caller has already set g_ncSelected, so 2 means that an earlier program existed.
      if (g_ncSelected == 2) ClearCellLineNumbers();
      return false;
    }
    const bool update = Ask(window, "被切削材を更新してよいですね？", "Do you update the work?");
    g_workPath[0] = '\0';
    return update;
  }
  // Unattended, only g_batchStep asks for a fitted work; a run with g_batchReportStep alone does
  // not.
  return g_batchStep > 0;
}

// Alarm 100 + the NC error: a box, or the log's line for the program.
void ReportNcError(platform::WindowHandle window, bool toLog) {
  // NC error 3, for example, becomes alarm 103.
  const int32_t kind = 100 + g_nc.ncError;
  if (!toLog) {
    ReportAlarm(window, 0, g_ncPath, kind);
    return;
  }
  // If the log cannot be opened the error goes unreported, with no box that would hold up an
  // unattended run.
  if (OpenLogFile() == nullptr) return;
  WriteLogLine(g_ncPath);
  ReportAlarm(window, 1, g_ncPath, kind);
  CloseLogFile();
}

// The data check in its full mode; false (reported) when the program cannot be read.
bool RunDataCheck(platform::WindowHandle window) {
  // The mode holds only for this one check and is back at 0 before a failure is reported.
  g_dataCheckMode = DATA_CHECK_STATISTICS;
  const bool read = CheckNcData(window);
  g_dataCheckMode = 0;
  if (!read) ReportNcMissing(window);
  return read;
}

// The block around the program's cuts; false when the command ends here.
bool BuildFittingWork(platform::WindowHandle window) {
  SetCursorTo(g_waitCursor);
  EnableWorkMenus(g_mainMenu);
  // The check draws its progress through the view's context.
  const bool holdDc = g_noDisplay == 0 && platform::IsWindow(window);
  if (holdDc) AcquireViewDC(window);
  const bool read = RunDataCheck(window);
  // Released before the result is tested, so the early returns below never leave the context held.
  if (holdDc) ReleaseViewDC(window);
  if (!read) return false;
  if (g_nc.ncError > 0) {
    ReportNcError(window, g_batchStep > 0);
    return false;
  }
  // The limits are those the data check has just filled, so this must come after it.
  const FittingBox box = FittingWorkBox(g_cutMin, g_cutMax, g_pathMin, g_pathMax, g_workMargin);
  // A program that moves nowhere gives no box to fit.
  if (!(box.min[0] <= box.max[0] && box.min[1] <= box.max[1])) {
    ReportWorkSizeFailure(window);
    return false;
  }
  // The tool goes to the program's start point before the block is built, so its old position is
  // kept for a refusal.
  const double savedTool[3] = {g_toolPosition[0], g_toolPosition[1], g_toolPosition[2]};
  std::copy_n(g_nc.programStartPoint, 3, g_toolPosition);
  switch (BuildBlockWork(box.min, box.max)) {
    case BlockResult::Built: break;
    case BlockResult::Refused:
      std::copy_n(savedTool, 3, g_toolPosition);
      ReportWorkSizeFailure(window);
      return false;
    case BlockResult::NoMemory: ReportWorkSizeFailure(window); return false;
  }
  // Reached only with a built work; the failures above leave the work origin as it was.
  std::fill_n(g_nc.workCoordinateOrigin, 3, 0.0);
  ShowNewWork(window, true);
  return true;
}

}  // namespace

// Cuts from 0 to 100 in X with a margin of 5 give -5 to 105; cuts from -12 to 0 in Z with the same
// margin give -22 to 5.
FittingBox FittingWorkBox(const double cutMin[3], const double cutMax[3], const double pathMin[3],
                          const double pathMax[3], const float margin[3]) {
  FittingBox box{{cutMin[0], cutMin[1], cutMin[2]}, {cutMax[0], cutMax[1], cutMax[2]}};
  // A minimum above its maximum in X or Y means that nothing was cut, so the path's limits stand
  // in.
  if (box.min[0] > box.max[0] || box.min[1] > box.max[1]) {
    for (int axis = 0; axis < 2; ++axis) {
      box.min[axis] = pathMin[axis];
      box.max[axis] = pathMax[axis];
    }
    // The top lies 5 below the lowest path point: a path down to 50 gives 35 to 45, and the steps
    // below lower the bottom to 25 and add the Z margin to the top.
    box.max[2] = pathMin[2] - 5.0;
    box.min[2] = box.max[2] - 10.0;
  }
  for (int axis = 0; axis < 2; ++axis) {
    box.min[axis] -= margin[axis];
    box.max[axis] += margin[axis];
  }
  // The underside gets a fixed 10 instead of a margin.
  box.min[2] -= 10.0;
  box.max[2] += margin[2];
  return box;
}

intptr_t SelectNcCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  char pattern[258];
  ReadIniTextInto("NCdata", "Target_NCfile", "*.NC", pattern, sizeof pattern);
  bool accepted = true;
  if (g_ncFromCommandLine == 0 && g_pathFromDrop == 0) {
    char path[FILE_DIALOG_PATH_SIZE];
    // Copies a fixed number of bytes from the 258-byte pattern, so FILE_DIALOG_PATH_SIZE must not
    // exceed 259.
    std::memcpy(path, pattern, sizeof path - 1);
    path[sizeof path - 1] = '\0';
    accepted = ChooseNcFile(window, g_ncFolder, path) != 0;
    if (accepted) {
      // Written only after the dialog is accepted, so Cancel keeps the former program.
      std::snprintf(g_ncPath, sizeof g_ncPath, "%s", path);
      ChooseActiveReadPlugin();
    }
  } else if (g_pathFromDrop != 0) {
    platform::SetForegroundWindow(window);
    ChooseActiveReadPlugin();
  } else {
    ChooseActiveReadPlugin();
    // A path claimed by a reader is not looked up here. Without one the file must be found, also
    // with ".NC" added, or the command ends with 1.
    if (g_nc.activeReadPlugin < 0 && !FindCommandLineNc(window)) return 1;
  }
  ResetProgramState();
  if (!accepted) return 0;
  EnableMachiningItems();
  // Cleared so that the next selection is not taken for a drop again.
  g_pathFromDrop = 0;
  // 1 for the first program, 2 for every later one; DecideFitting relies on this being set before
  // it.
  g_ncSelected = g_ncSelected == 0 ? 1 : 2;
  if (g_noDisplay == 0) {
    UpdateWindowTitle(window);
    DrawNcLineInfo();
  }
  if (DecideFitting(window, id)) {
    // Step 1 ends before the build, so an NC error found there is shown in a box, while higher
    // steps write it to the log.
    if (g_batchStep == 1) g_batchStep = 0;
    // When the build fails the program stays selected, but the editor is not opened.
    if (!BuildFittingWork(window)) return 0;
  }
  if (g_noDisplay == 0 && g_selectOpen != 0)
    platform::SendMessage(window, platform::MsgCommand, CMD_EDIT_NC, 0);
  return 0;
}

intptr_t ReportCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  SetCursorTo(g_waitCursor);
  if (!RunDataCheck(window)) return 0;
  if (g_nc.ncError > 0) {
    // Logged from batch step 4, or from report step 5 when there is no batch step; batch step 3
    // with report step 6 still shows a box.
    ReportNcError(window, g_batchStep >= 4 || (g_batchStep == 0 && g_batchReportStep >= 5));
    return 0;
  }
  // The tool and the work origin are set to the program's start values before the report is
  // written.
  std::copy_n(g_nc.programStartPoint, 3, g_toolPosition);
  std::copy_n(g_nc.resetOrigin, 3, g_nc.workCoordinateOrigin);
  WriteCuttingInformationReport(window, static_cast<int32_t>(lparam));
  return 0;
}

intptr_t EditNcCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  // A program read through a plug-in is not opened in the editor.
  if (g_ncSelected > 0 && g_nc.activeReadPlugin == -1) OpenNcInEditor(window);
  return 0;
}
