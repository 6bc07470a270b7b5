/*
 * Writes the work to a file and builds a new block from two corners. An interactive save asks for
 * the path and reports failures in boxes; an unattended one takes g_exportPath as it stands, lets
 * the suffix settle the kind and logs failures. Both end in one dispatcher, which picks a built-in
 * writer or a save plug-in. The block command checks the dialog's box, builds the grid and places
 * the tool, and only then copies the tool position to the backup and shows the work.
 */
#include "app/work_saving.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/command_seams.h"
#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "app/work_define_dialogs.h"
#include "app/work_loading.h"
#include "config/cursors_pens.h"
#include "config/files.h"
#include "config/language.h"
#include "config/log.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "nc/nc_state.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "view/info_panel.h"
#include "work/checked_write.h"
#include "work/dmf_file.h"
#include "work/stl_export.h"
#include "work/vrml_export.h"
#include "work/work_backup.h"
#include "work/reference_model.h"
#include "work/work_grid.h"

int32_t g_workSaveKind = 1;

namespace {

constexpr uint32_t BOX_FLAGS = platform::BoxOk | platform::BoxTopMost;

// A failed write: a box, or in an unattended save a log line (nobody is
// there to close a box).
void ReportWriteResult(platform::WindowHandle window, uint32_t result, bool unattended) {
  const char* text;
  const char* caption;
  if (result == CHECKED_WRITE_NO_RESOURCES) {
    text = "Please close some applications and try again!";
    caption = "Resource Over!";
  } else if (result == CHECKED_WRITE_FAILED) {
    text = "Write Error";
    caption = "Disk Over?";
  } else {
    // Other results are silent, so callers can pass on what a writer returned without testing it
    // first.
    return;
  }
  if (!unattended) {
    platform::MessageBox(window, text, caption, BOX_FLAGS);
    return;
  }
  // A failed write, for example, is logged as "Disk Over? Write Error".
  LogPathMessage(g_exportPath, (std::string(caption) + " " + text).c_str());
}

// The Basic Model's heights on the work grid for a save plug-in, or null.
float* BasicModelForPlugin(platform::WindowHandle window) {
  // With a path set the model is loaded again at each call; with an empty path the heights already
  // in memory are used.
  if (g_basicModelPath[0] != '\0' &&
      LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights) != 0)
    platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), true);
  // The plug-in gets a bare pointer without a length, so the buffer must hold at least one height
  // for each cell of the current work.
  if (g_basicModelHeights == nullptr || g_basicModelCapacity < g_workCellCount) return nullptr;
  return g_basicModelHeights;
}

// Hands the work to save plug-in slot; false when it was not handed over.
bool SaveThroughPlugin(platform::WindowHandle window, int32_t slot, bool unattended) {
  // False covers an unused slot, no work, a cancelled settings dialog, a missing Basic Model and a
  // plug-in without saveWork; the caller turns it into a log line when unattended.
  if (!PluginSlotInUse(slot, g_savePluginCount, g_savePlugins[slot].module) || g_workState == 0) return false;
  const SavePluginEntries& plugin = g_savePlugins[slot];
  if (plugin.parameter != nullptr) {
    int32_t answer = 1;
    plugin.parameter(&answer);
    if (answer == 0) return false;
  }
  if (plugin.getBasicModel != nullptr) {
    float* heights = BasicModelForPlugin(window);
    if (heights == nullptr) {
      if (!unattended) platform::MessageBox(window, "Please select!", "Basic Model", BOX_FLAGS);
      return false;
    }
    plugin.getBasicModel(heights);
  }
  if (plugin.getSaveLevel != nullptr) {
    // The plug-in gets a pointer to a copy, so it cannot change the setting through it.
    int32_t level = g_saveLevel;
    plugin.getSaveLevel(&level);
  }
  if (plugin.saveWork == nullptr) return false;
  // The plug-in gets copies of the path and the geometry, pointers only to the layers.
  char path[256];
  std::snprintf(path, sizeof path, "%s", g_exportPath);
  double gridMax[3] = {g_workGridMax[0], g_workGridMax[1], g_workGridMax[2]};
  double origin[3] = {g_workOrigin[0], g_workOrigin[1], g_workOrigin[2]};
  double pitch = g_workPitch;
  int32_t nx = g_workNx, ny = g_workNy;
  plugin.saveWork(path, gridMax, origin, &pitch, &nx, &ny, g_workHeights, g_workAttributes,
                  g_keepLineNumberLayer != 0 ? g_workLineNumbers : nullptr);
  return true;
}

void Write(platform::WindowHandle window, int32_t kind, bool unattended) {
  // The plug-in reports its own write failures; an unattended save it never got is one.
  if (kind >= 7 && kind <= 9) {
    // Kinds 7, 8 and 9 are slots 0, 1 and 2. An interactive save that was not handed over gets no
    // further message here.
    if (!SaveThroughPlugin(window, kind - 7, unattended) && unattended)
      ReportWriteResult(window, CHECKED_WRITE_FAILED, true);
    return;
  }
  uint32_t result;
  if (kind == 1) result = WriteWorkDmf(g_exportPath);
  else if (kind == EXPORT_VRML_POINTS) result = WriteWorkAsElevationGrid();
  else if (kind >= EXPORT_STL_TEXT && kind <= EXPORT_VRML_FACETS) result = WriteWorkAsMesh(kind);
  else return;
  ReportWriteResult(window, result, unattended);
}

// The kind an unattended save writes: the path's suffix decides first.
int32_t UnattendedSaveKind(int32_t kind) {
  // A kind that fits the suffix is kept and another falls back: for a ".STL" path kind 4 stays 4,
  // while kind 1 becomes STL text.
  if (MatchesExtensionList(".STL", g_exportPath)) return kind >= EXPORT_STL_TEXT && kind <= EXPORT_STL_BINARY_BE ? kind : EXPORT_STL_TEXT;
  if (MatchesExtensionList(".WRL", g_exportPath)) return kind == EXPORT_VRML_POINTS ? EXPORT_VRML_POINTS : EXPORT_VRML_FACETS;
  // With another suffix only the plug-in kinds survive: 8 stays 8, but 3 becomes 1, a DMF.
  return kind > EXPORT_VRML_POINTS ? kind : 1;
}

void ShowAxisReversed(platform::WindowHandle window, int axis) {
  static const char* const japanese[3] = {"X値の最大最小が逆転しています", "Y値の最大最小が逆転しています",
                                          "Z値の最大最小が逆転しています"};
  static const char* const english[3] = {"The maximum and the minimum of X value are reversed.",
                                         "The maximum and the minimum of Y value are reversed.",
                                         "The maximum and the minimum of Z value are reversed."};
  platform::MessageBox(window, LanguageText(japanese[axis], english[axis]), "VORNAK7000", BOX_FLAGS);
}

bool BoxIsValid(platform::WindowHandle window) {
  for (int axis = 0; axis < 3; ++axis) {
    // Negated so that equal corners and a NaN are refused as well as reversed ones. The first bad
    // axis ends the check, so one box is shown at most.
    if (!(g_workBoxMin[axis] < g_workBoxMax[axis])) {
      ShowAxisReversed(window, axis);
      return false;
    }
  }
  return true;
}

const char* ControlPointWord(int32_t mode) {
  if (mode == 1) return "CURRENT";
  if (mode == 2) return "SPECIFY";
  return "BOX-TOP";
}

bool DefineBlock(platform::WindowHandle window) {
  SetCursorTo(g_waitCursor);
  EnableWorkMenus(g_mainMenu);
  const double boxMin[3] = {g_workBoxMin[0], g_workBoxMin[1], g_workBoxMin[2]};
  const double boxMax[3] = {g_workBoxMax[0], g_workBoxMax[1], g_workBoxMax[2]};
  // Refused and NoMemory get the same report, and the tool, the path and the stored control point
  // are then left alone.
  if (BuildBlockWork(boxMin, boxMax) != BlockResult::Built) {
    ReportWorkSizeFailure(window);
    return false;
  }
  PlaceToolOnNewWork(g_initialControlPointMode, g_specifiedPoint);
  platform::WriteProfileString(g_iniPath, "Define", "NEW CONTROL POINT", ControlPointWord(g_initialControlPointMode));
  std::fill_n(g_nc.workCoordinateOrigin, 3, 0.0);
  // The backup was taken inside BuildBlockWork, before the tool was placed, so its tool position
  // is brought up to date here. This must stay after PlaceToolOnNewWork.
  std::copy_n(g_toolPosition, 3, g_workBackup.toolPosition);
  g_workBackup.toolPositionOnMachine = g_toolPositionOnMachine;
  // A block has no file. With the path empty, the next interactive save offers the last
  // g_exportPath instead of a work's name.
  g_workPath[0] = '\0';
  ShowNewWork(window, true);
  return true;
}

}  // namespace

intptr_t SaveWorkCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  if (lparam == 0) {
    if (g_workPath[0] != '\0') GetFileNamePart(g_workPath, 0, g_exportPath, sizeof g_exportPath);
    if (ChooseSaveFile(window, SAVE_WORK, g_dmfFolder, g_exportPath) == 0) return 0;
    SetCursorTo(g_waitCursor);
    Write(window, g_workSaveKind, false);
    return 0;
  }
  if (lparam < 1 || lparam > 9) return 0;
  SetCursorTo(g_waitCursor);
  // Only a bare name gets the folder in front; a name with a slash or backslash is used as given.
  if (std::strpbrk(g_exportPath, "/\\") == nullptr) {
    // Joined in a buffer of its own, because g_exportPath is also the input. A join that fails is
    // logged as a write error and nothing is saved.
    char joined[256];
    if (!JoinDirectoryAndFileName(g_dmfDialogDir, g_exportPath, joined, sizeof joined)) {
      ReportWriteResult(window, CHECKED_WRITE_FAILED, true);
      return 0;
    }
    std::snprintf(g_exportPath, sizeof g_exportPath, "%s", joined);
  }
  // The settled kind is stored, so it is also what g_workSaveKind holds when the next interactive
  // save begins.
  g_workSaveKind = UnattendedSaveKind(static_cast<int32_t>(lparam));
  Write(window, g_workSaveKind, true);
  return 0;
}

intptr_t DefineWorkCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  // The box is checked only after the answer 1; the button is redrawn after a cancel or a refused
  // box too.
  if (ShowDefineWorkDialog(window) == 1 && BoxIsValid(window)) DefineBlock(window);
  if (g_noDisplay == 0) DrawWorkButton(0);
  return 0;
}
