#include "app/work_loading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/command_seams.h"
#include "app/commands.h"
#include "app/file_dialogs.h"
#include "app/keyboard.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "app/work_edit_commands.h"
#include "app/work_load_reasons.h"
#include "app/work_transform_dialogs.h"
#include "config/cursors_pens.h"
#include "config/files.h"
#include "config/language.h"
#include "config/log.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/table_paths.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/cut_results.h"
#include "nc/nc_state.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "view/projection.h"
#include "view/stl_wireframe.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/stl_import.h"
#include "work/tilted_dmf.h"
#include "work/work_backup.h"
#include "work/work_flip.h"
#include "work/work_grid.h"
#include "work/work_load.h"

int32_t g_workFileType = 0;
int32_t g_workCheckFile = 0;
char g_imageFileName[256] = "";
char g_workLoadRefusal[PATH_BUFFER_SIZE + 256] = "";

namespace {

constexpr uint32_t BOX_FLAGS = platform::BoxOk | platform::BoxTopMost;

// An unattended run that ends by itself has nobody to answer a box.
bool LogsMissingFiles() {
  return g_batchEndsProgram != 0 || g_batchStep >= 5 || g_batchOffsetMode != 0 || g_batchPaintMode != 0 ||
         g_batchPenRemoval != 0;
}

// A refused work file, kept for the unattended run: a line in the log when
// the run logs its failures or nobody sees the window; else "Memory over!
// Try again!" (caption "Work Size") or a box with the path and the reason.
void ReportRefusedLoad(platform::WindowHandle window, const WorkLoadRefusal& refusal) {
  std::snprintf(g_workLoadRefusal, sizeof g_workLoadRefusal, "%s - %s", g_workPath, refusal.reason);
  if (LogsMissingFiles() || g_noDisplay != 0) {
    LogPathMessage(g_workPath, refusal.reason);
    return;
  }
  if (refusal.memory) {
    ReportWorkSizeFailure(window);
    return;
  }
  platform::MessageBox(window, std::string(g_workPath) + "\n" + refusal.reason,
                       LanguageText("被切削材データを読み込めません", "The Work data cannot be read."), BOX_FLAGS);
}

}  // namespace

void ReportWorkFailure(platform::WindowHandle window, const char* path, const char* text, const char* caption) {
  if (LogsMissingFiles() || g_noDisplay != 0) {
    // A box whose caption is the file itself logs the text alone after the path.
    const std::string message = std::strcmp(caption, path) == 0 ? text : std::string(caption) + " " + text;
    LogPathMessage(path, message.c_str());
    return;
  }
  platform::MessageBox(window, text, caption, BOX_FLAGS);
}

namespace {

// The work's geometry that a refused block must leave as it was.
struct PitchState {
  double workPitch, pitchSetting, movePitch;
  double boxMin[3], boxMax[3];
};

PitchState SavePitchState() {
  PitchState s{g_workPitch, g_workPitchSetting, g_movePitch, {}, {}};
  std::copy_n(g_workBoxMin, 3, s.boxMin);
  std::copy_n(g_workBoxMax, 3, s.boxMax);
  return s;
}

void RestorePitchState(const PitchState& s) {
  g_workPitch = s.workPitch;
  g_workPitchSetting = s.pitchSetting;
  g_movePitch = s.movePitch;
  std::copy_n(s.boxMin, 3, g_workBoxMin);
  std::copy_n(s.boxMax, 3, g_workBoxMax);
}

// The node counts of the box at the pitch; false when either is refused.
bool GridFits(const double boxMin[3], const double boxMax[3], double pitch) {
  return WorkNodeCount(boxMax[0] - boxMin[0], pitch) >= 0 && WorkNodeCount(boxMax[1] - boxMin[1], pitch) >= 0;
}

void ClearWorkCoordinateOrigin() { std::fill_n(g_nc.workCoordinateOrigin, 3, 0.0); }

enum class PluginLoad { Loaded, Refused, TooLarge, NoMemory };

// Where the plug-in puts the tool on its work (PlaceToolOnNewWork's mode and point).
struct PluginStart {
  int32_t mode = 0;
  double point[3] = {0.0, 0.0, 0.0};
};

// The load plug-in protocol of a slot: parameters, start point, size, layers.
PluginLoad LoadThroughPlugin(int32_t slot, PluginStart& start) {
  const LoadPluginEntries& plugin = g_loadPlugins[slot];
  int32_t answer = 1;
  if (plugin.parameter != nullptr) plugin.parameter(&answer);
  if (answer != 1) return PluginLoad::Refused;
  SetCursorTo(g_waitCursor);
  int32_t startMode = 0;
  if (plugin.startPoint != nullptr) plugin.startPoint(&startMode, start.point);
  start.mode = startMode == 1 || startMode == 2 ? startMode : 0;
  // The plug-in's path buffer holds 256 bytes: a longer path is not cut to another file's name.
  char path[256];
  const size_t length = std::strlen(g_workPath);
  if (length >= sizeof path) return PluginLoad::Refused;
  std::memcpy(path, g_workPath, length + 1);
  double gridMax[3] = {0.0, 0.0, 0.0};
  double origin[3] = {0.0, 0.0, 0.0};
  double pitch = 0.0;
  if (plugin.getWorkSize != nullptr) plugin.getWorkSize(path, gridMax, origin, &pitch);
  if (!(pitch >= 0.0)) return PluginLoad::Refused;

  const PitchState saved = SavePitchState();
  std::copy_n(origin, 3, g_workBoxMin);
  std::copy_n(gridMax, 3, g_workBoxMax);
  if (pitch == 0.0) {
    ChooseWorkPitch();
  } else {
    g_workPitch = pitch;
    if (g_autoMovePitch) g_movePitch = g_movePitchFactor * pitch;
  }
  if (!GridFits(origin, gridMax, g_workPitch)) {
    RestorePitchState(saved);
    return PluginLoad::TooLarge;
  }
  g_workPitchSquared = g_workPitch * g_workPitch;
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  g_workNx = static_cast<int32_t>(WorkNodeCount(gridMax[0] - origin[0], g_workPitch));
  g_workNy = static_cast<int32_t>(WorkNodeCount(gridMax[1] - origin[1], g_workPitch));
  std::copy_n(origin, 3, g_workOrigin);
  g_workBottomZ = origin[2];
  UpdateDerivedWorkGeometry();
  g_workGridMax[0] = g_workBoxMax[0] = origin[0] + (g_workNx - 1) * g_workPitch;
  g_workGridMax[1] = g_workBoxMax[1] = origin[1] + (g_workNy - 1) * g_workPitch;
  FreeBasicModelBuffer();
  if (!AllocateWorkGrid(1)) return PluginLoad::NoMemory;
  std::fill_n(g_workAttributes, g_workCellCount, uint8_t{0});
  ClearCellLineNumbers();
  // The plug-in gets copies of the geometry: it fills the layers, never the grid's size.
  double loadPitch = g_workPitch;
  int32_t nx = g_workNx, ny = g_workNy;
  if (plugin.loadWork != nullptr)
    plugin.loadWork(path, &loadPitch, &nx, &ny, g_workHeights, g_workAttributes,
                    g_keepLineNumberLayer != 0 ? g_workLineNumbers : nullptr);

  float top = -999999.0f;
  for (uint64_t i = 0; i < g_workCellCount; ++i) top = std::max(top, g_workHeights[i]);
  g_workState = g_shareMode != 0 ? 2 : 1;
  for (uint64_t i = 0; i < g_workCellCount && g_workState == 1; ++i)
    if (g_workHeights[i] != top || g_workAttributes[i] != 0) g_workState = 2;
  g_workGridMax[2] = g_workBoxMax[2] = top;
  InitializeWorkAndView();
  return PluginLoad::Loaded;
}

// A refused turn of a loaded work, kept for the unattended run like a
// refused file: the box (or the log line) with text and caption.
void ReportFailedTurn(platform::WindowHandle window, const char* text, const char* caption) {
  std::snprintf(g_workLoadRefusal, sizeof g_workLoadRefusal, "%s - %s %s", g_workPath, caption, text);
  ReportWorkFailure(window, g_workPath, text, caption);
}

// The plug-in's work turned by the swing: written to a DMF file of its own
// in the current folder and read back turned; the file is removed on every
// way out. When it cannot be written the work stays unturned. False when no
// work is left (the turned grid could not be allocated or read).
bool TurnPluginWork(platform::WindowHandle window) {
  std::string scratch;
  const bool written =
      platform::CreateUniqueFile("", "###furitmp###", ".dmf", scratch) && WriteWorkDmf(scratch.c_str()) == 1;
  DmfLoadResult result = DmfLoadResult::Loaded;
  DmfFault fault = DmfFault::None;
  if (written) result = LoadTiltedDmfWork(scratch.c_str(), &fault);
  if (!scratch.empty()) platform::RemoveFile(scratch);
  if (!written) ReportFailedTurn(window, "Write Error", "Disk Over?");
  if (result != DmfLoadResult::Loaded) ReportRefusedLoad(window, DmfLoadRefusal(result, fault));
  if (g_workState == 0) return false;
  InitializeWorkAndView();
  ClearCellLineNumbers();
  ClearCellAttributes();
  return true;
}

// A load plug-in's work, turned with the swing request, the tool placed as
// the plug-in says; false when the command ends here.
bool LoadPluginWork(platform::WindowHandle window, int32_t slot) {
  PluginStart start;
  switch (LoadThroughPlugin(slot, start)) {
    case PluginLoad::Loaded: break;
    case PluginLoad::Refused: return false;
    case PluginLoad::TooLarge:
    case PluginLoad::NoMemory: ReportRefusedLoad(window, MemoryRefusal()); return false;
  }
  if (g_openForSwing != 0 && !TurnPluginWork(window)) return false;
  PlaceToolOnNewWork(start.mode, start.point);
  ClearWorkCoordinateOrigin();
  if (g_stlFilter) FilterStlHoles();
  return true;
}

// A DMF work file, turned with the swing request; false when it was refused.
bool LoadDmfFile(platform::WindowHandle window) {
  DmfFault fault = DmfFault::None;
  const bool turned = g_openForSwing != 0;
  const DmfLoadResult result = turned ? LoadTiltedDmfWork(g_workPath, &fault) : LoadDmfWork(g_workPath, &fault);
  if (result != DmfLoadResult::Loaded) {
    ReportRefusedLoad(window, DmfLoadRefusal(result, fault));
    return false;
  }
  if (turned && g_stlFilter) ClampWorkToBaseZ();
  FollowWorkPitch();
  return true;
}

bool IsPluginKind(int32_t kind) { return kind >= WORK_KIND_PLUGIN && kind < WORK_KIND_PLUGIN + PLUGIN_SLOTS; }

// The work from the file by its kind; false when the command ends here.
bool LoadWorkFile(platform::WindowHandle window, int32_t kind) {
  g_differenceDisplay = 0;
  if (kind == WORK_KIND_DMF) return LoadDmfFile(window);
  if (IsPluginKind(kind)) return LoadPluginWork(window, kind - WORK_KIND_PLUGIN);
  const StlKind stlKind = kind == WORK_KIND_DME ? STL_DME : DetectStlKind(g_workPath);
  g_workFileType = stlKind;
  const StlLoadResult result = LoadStlWork(window, stlKind, g_workPath);
  if (result == StlLoadResult::Loaded) return true;
  ReportRefusedLoad(window, StlLoadRefusal(result));
  return false;
}

// The command line's work box as a block.
bool BuildCommandLineBlock(platform::WindowHandle window) {
  const double boxMin[3] = {g_workBoxMin[0], g_workBoxMin[1], g_workBoxMin[2]};
  const double boxMax[3] = {g_workBoxMax[0], g_workBoxMax[1], g_workBoxMax[2]};
  if (BuildBlockWork(boxMin, boxMax) != BlockResult::Built) {
    ReportWorkSizeFailure(window);
    return false;
  }
  if (g_startPointFromCommandLine == 0) PlaceToolOnNewWork(g_newControlPointD, g_specifiedPointD);
  if (g_stlFilter) FilterStlHoles();
  return true;
}

// A turned or reversed load flips the work with the reverse request and
// places the tool on it; a plug-in placed the tool itself.
void FinishLoadedFile(int32_t kind) {
  if (g_reversePressOnLoad != 0 && FlipWork(g_reversePressOrientation) != 0 && g_soundOn != 0)
    PlaySoundBlock(g_soundPress, platform::SoundMode::Sync);
  if (!IsPluginKind(kind) && g_startPointFromCommandLine == 0)
    PlaceToolOnNewWork(g_newControlPointD, g_specifiedPointD);
}

// What every accepted load ends with. The wireframe of an STL file shows
// the file as read: not with a turned or reversed load.
void FinishLoad(platform::WindowHandle window, int32_t kind, uint32_t id) {
  g_startPointFromCommandLine = 0;
  g_paintMarkState = 0;
  g_workGridAllocated = 1;
  ClearWorkCoordinateOrigin();
  SaveWorkBackup();
  if (g_noDisplay == 0 && g_stlCheck != 0 && g_openForSwing == 0 && g_reversePressOnLoad == 0 &&
      MatchesExtensionList(".STL", g_workPath)) {
    UpdateViewRotation();
    FitZoomToWindow();
    DrawStlWireframe(kind, g_workPath);
  }
  ShowNewWork(window, id != CMD_LOAD_WORK_REVERSE);
}

// The Basic Model follows a plain load unless the settings or the command line named one.
void FollowBasicModel() {
  if (g_basicModelSet != 0) return;
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", g_workPath);
  GetFileNamePart(g_workPath, 1, g_basicModelTitle, 64);
  FreeBasicModelBuffer();
}

// The settings of the chosen file's load: the swing or the reverse dialog
// (kind is the file's kind by its path; a turned or reversed work has no
// Basic Model), else the Basic Model follows the file. False when a dialog
// was cancelled.
bool AskLoadSettings(platform::WindowHandle window, int32_t kind) {
  if (g_openForSwing != 0) {
    if (ShowSwingDialog(window, kind) == 0) return false;
    SetSwingAngle(g_swingAngle);
    DropBasicModel();
  } else if (g_reversePressOnLoad != 0) {
    if (ShowReverseDialog(window, kind) == 0) return false;
    DropBasicModel();
  } else {
    FollowBasicModel();
  }
  return true;
}

// The work file dialog and the load's settings; false when either was cancelled.
bool ChooseWorkFile(platform::WindowHandle window) {
  bool chosen = ChooseOpenFile(window, OPEN_WORK_MODEL, g_dmfFolder, g_workPath) != 0;
  if (chosen) {
    // The kind by the path, not by the dialog's filter: the dialogs offer
    // what the file's reader can do.
    g_workFileType = WorkKindOfPath(g_workPath);
    chosen = AskLoadSettings(window, g_workFileType);
  }
  platform::UpdateWindow(window);
  UpdateMenuChecks(g_mainMenu);
  return chosen;
}

// A command-line work file resolved against the work folder and probed.
bool FindCommandLineWork(platform::WindowHandle window) {
  char resolved[256];
  if (ResolveTablePath(g_dmfFolder, g_workPath, resolved, sizeof resolved))
    std::snprintf(g_workPath, sizeof g_workPath, "%s", resolved);
  g_workCheckFile = platform::FileExists(g_workPath) ? 1 : 0;
  if (g_workCheckFile != 0) return true;
  g_pathFromDrop = 0;
  ReportWorkMissing(window, g_workPath);
  return false;
}

void EndLoadCommand() {
  g_openForSwing = 0;
  g_reversePressOnLoad = 0;
}

void FinishCommand() {
  if (g_workPath[0] != '\0') GetFileNamePart(g_workPath, 0, g_imageFileName, sizeof g_imageFileName);
  RestoreModeCursor();
  EndLoadCommand();
}

}  // namespace

int32_t WorkKindOfPath(const char* path) {
  if (MatchesExtensionList(".DMF", path)) return WORK_KIND_DMF;
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot) {
    if (!PluginSlotInUse(slot, g_loadPluginCount, g_loadPlugins[slot].module)) continue;
    if (MatchesExtensionList(g_loadPlugins[slot].module, path, g_loadPluginExtensions[slot]))
      return WORK_KIND_PLUGIN + slot;
  }
  if (MatchesExtensionList(".DME", path)) return WORK_KIND_DME;
  return STL_TEXT;
}

intptr_t LoadWorkCommand(platform::WindowHandle window, uint32_t id, uintptr_t, intptr_t) {
  g_workLoadRefusal[0] = '\0';
  if (id == CMD_LOAD_WORK_SWING) g_openForSwing = 1;
  if (id == CMD_LOAD_WORK_REVERSE) g_reversePressOnLoad = 1;
  if (g_pathFromDrop != 0) {
    platform::SetForegroundWindow(window);
  } else if (g_workFromCommandLine != 0) {
    if (g_workPath[0] != '\0' && !FindCommandLineWork(window)) {
      EndLoadCommand();
      return 1;
    }
  } else if (!ChooseWorkFile(window)) {
    FinishCommand();
    return 0;
  }

  bool loaded;
  if (g_workPath[0] == '\0') {
    EnableWorkMenus(g_mainMenu);
    SetCursorTo(g_waitCursor);
    loaded = BuildCommandLineBlock(window);
  } else {
    const int32_t kind = WorkKindOfPath(g_workPath);
    g_workFileType = kind;
    GetFolderPart(g_workPath, g_dmfFolder, sizeof g_dmfFolder);
    g_pathFromDrop = 0;
    SetCursorTo(g_waitCursor);
    EnableWorkMenus(g_mainMenu);
    loaded = LoadWorkFile(window, kind);
    if (loaded) FinishLoadedFile(kind);
  }
  if (!loaded) {
    EndLoadCommand();
    return 0;
  }
  FinishLoad(window, g_workFileType, id);
  FinishCommand();
  return 0;
}

BlockResult BuildBlockWork(const double boxMin[3], const double boxMax[3]) {
  const PitchState saved = SavePitchState();
  std::copy_n(boxMin, 3, g_workBoxMin);
  std::copy_n(boxMax, 3, g_workBoxMax);
  ChooseWorkPitch();
  if (!GridFits(boxMin, boxMax, g_workPitch)) {
    RestorePitchState(saved);
    return BlockResult::Refused;
  }
  g_differenceDisplay = 0;
  return DefineBlockWork() != 0 ? BlockResult::Built : BlockResult::NoMemory;
}

void ReportWorkSizeFailure(platform::WindowHandle window) {
  if (LogsMissingFiles()) {
    LogPathMessage(g_workPath[0] != '\0' ? g_workPath : "Work Size", "Memory over! Try again!");
    return;
  }
  platform::MessageBox(window, "Memory over! Try again!", "Work Size", BOX_FLAGS);
  if (g_noDisplay != 0 || !platform::IsWindow(window)) return;
  platform::DeviceContext* dc = AcquireViewDC(window);
  if (dc != nullptr && g_backgroundBrush != nullptr) platform::FillRect(dc, g_viewRect, g_backgroundBrush);
  ReleaseViewDC(window);
}

void PlaceToolOnNewWork(int32_t mode, const double point[3]) {
  const double top = g_workGridMax[2];
  switch (mode) {
    case 1:
      // The work's top is a machine height: the tool is compared with it
      // where it stands on the machine.
      if (g_toolPositionOnMachine == 0)
        for (int32_t a = 0; a < 3; ++a) g_toolPosition[a] += g_nc.workCoordinateOrigin[a];
      if (g_toolPosition[2] < top) g_toolPosition[2] = top;
      g_toolPositionOnMachine = 1;
      break;
    case 2:
      std::copy_n(point, 3, g_toolPosition);
      g_toolPositionOnMachine = 0;
      break;
    default:
      g_toolPosition[0] = g_workOrigin[0];
      g_toolPosition[1] = g_workOrigin[1];
      g_toolPosition[2] = top;
      g_toolPositionOnMachine = 1;
      break;
  }
}

void FollowWorkPitch() {
  g_workPitchSetting = g_workPitch;
  if (g_autoMovePitch) g_movePitch = g_movePitchFactor * g_workPitch;
}

void ShowNewWork(platform::WindowHandle window, bool playWorkSetSound) {
  if (g_noDisplay == 0 && platform::IsWindow(window)) {
    UpdateViewRotation();
    FitZoomToWindow();
    ProjectWorkGrid();
    g_fullRepaint = 1;
    platform::InvalidateRect(window, nullptr, true);
    platform::UpdateWindow(window);
  }
  if (playWorkSetSound && g_soundOn != 0) PlaySoundBlock(g_soundWorkSet, platform::SoundMode::Async);
  UpdateMenuChecks(g_mainMenu);
}

void ReportWorkMissing(platform::WindowHandle window, const char* path) {
  const char* message = LanguageText("被切削材データが存在しません", "The Work data does not exist.");
  if (LogsMissingFiles()) {
    LogPathMessage(path, message);
    return;
  }
  platform::MessageBox(window, path, message, BOX_FLAGS);
}
