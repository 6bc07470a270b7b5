/*
 * Carries out the Work menu's edits on the global height and attribute layers. A handler takes its
 * choices from the globals its dialog filled, or from lparam when no dialog is shown, changes the
 * layers and then repaints. Rotating, moving, cutting, thinning and emphasis call SaveWorkBackup
 * before they touch the work, while the paint and pen colour commands take no backup. An edit that
 * changes nx, ny or the pitch must have the derived geometry redone before the repaint, because
 * projection and later loops rely on it. The removed volume only reads the layers.
 */
#include "app/work_edit_commands.h"

#include <algorithm>
#include <cmath>

#include "app/backup_keys.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/run_state.h"
#include "app/pen_dialogs.h"
#include "app/work_dialog_seams.h"
#include "app/xyz_thin_dialogs.h"
#include "app/work_plugin_command.h"
#include "app/work_loading.h"
#include "config/cell_attributes.h"
#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/language.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/message_box.h"
#include "view/projection.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/mark_emphasis.h"
#include "work/work_backup.h"
#include "work/work_edits.h"
#include "work/work_grid.h"
#include "work/work_memory.h"


namespace {

constexpr uint32_t BOX_FLAGS = platform::BoxOk | platform::BoxTopMost;
constexpr uint32_t SOUND_PAUSE_MS = 200;

bool Unattended() { return g_noDisplay != 0; }

void ShowWait() {
  if (!Unattended()) SetCursorTo(g_waitCursor);
}

// A synchronous sound while sound is on.
void PlayToEnd(const SoundBlock* sound) {
  if (g_soundOn != 0) PlaySoundBlock(sound, platform::SoundMode::Sync);
}

// The sound that goes with the repaint: to its end on a never-cut block,
// looped while the (slower) repaint of a shaped work runs.
void PlayDuringRepaint(const SoundBlock* sound) {
  if (g_soundOn == 0) return;
  // The loop does not end by itself: the callers follow the repaint with PlayClosingSound, which
  // stops it.
  PlaySoundBlock(sound, g_workState == 1 ? platform::SoundMode::Sync : platform::SoundMode::AsyncLoop);
}

// Grid and box maxima in X and Y from the origin and nx, ny.
void SetMaximaFromSize() {
  // The last node lies at the last index times the pitch: origin 10, last index 200 and pitch 0.5
  // give a maximum of 110.
  g_workGridMax[0] = g_workBoxMax[0] = g_workOrigin[0] + g_workLastIx * g_workPitch;
  g_workGridMax[1] = g_workBoxMax[1] = g_workOrigin[1] + g_workLastIy * g_workPitch;
}

// nx and ny exchanged after a quarter turn (the tables already fit the shape).
void SwapGridShape() {
  std::swap(g_workNx, g_workNy);
  // Runs after the swap and before the maxima, which are computed from the last indices of the new
  // shape.
  UpdateDerivedWorkGeometry();
  SetMaximaFromSize();
}

intptr_t RotateMirrorCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  // Here lparam alone decides whether the dialog is skipped: 1 to 5 is taken as the mode, and
  // another value, 0 included, opens the dialog. g_noDisplay is not asked.
  const bool unattended = lparam >= 1 && lparam <= 5;
  if (unattended) g_rotateMirrorMode = static_cast<int32_t>(lparam);
  else if (RunWorkDialog(g_rotationMirrorDialog, window) == 0) return 0;
  // Modes 1 and 3 are the quarter turns; the other modes keep nx and ny, so they need neither new
  // tables nor a swap.
  const bool quarter = g_rotateMirrorMode == 1 || g_rotateMirrorMode == 3;
  // The tables of the turned shape are made before anything changes, so a
  // failure leaves the work as it was.
  if (quarter && g_workState != 0 && ReserveWorkTablesForShape(g_workNy, g_workNx) == 0) {
    ReportWorkFailure(window, g_workPath, "Memory over! Try again!", "Work Size");
    return 0;
  }
  if (!unattended) ShowWait();
  DropBasicModel();
  SaveWorkBackup();
  // A turn that reports 0 ends here, before nx and ny are exchanged, so the shape still matches
  // the layers.
  if (RotateOrMirrorWork() == 0) return 0;
  if (quarter) SwapGridShape();
  if (unattended) return 0;
  if (quarter) {
    // After a quarter turn the X and Y extents have changed places, so the zoom is fitted again;
    // other modes keep the user's zoom.
    g_differenceDisplay = 0;
    UpdateViewRotation();
    FitZoomToWindow();
  }
  SetRotationCentreAtWorkCentre();
  RepaintWorkNow(window);
  return 0;
}

intptr_t MoveCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  const bool unattended = lparam >= 1 && lparam <= 2;
  if (unattended) g_moveMode = static_cast<int32_t>(lparam);
  else if (RunWorkDialog(g_moveDialog, window) == 0) return 0;
  if (!unattended) ShowWait();
  DropBasicModel();
  SaveWorkBackup();
  MoveWork();
  // The unattended run leaves before the second backup, so its backup is the one taken ahead of
  // the move.
  if (unattended) return 0;
  // The backup then holds the moved work: C does not undo a move.
  SaveWorkBackup();
  RepaintWorkNow(window);
  return 0;
}

bool CropChanges() {
  // True when at least one side of the box lies strictly inside the grid. With a grid from 0 to
  // 100 in X, a box from 0 to 100 changes nothing there, while xMax 90 does.
  return g_xyzCutBox.xMin > g_workOrigin[0] || g_xyzCutBox.yMin > g_workOrigin[1] ||
         g_workGridMax[0] > g_xyzCutBox.xMax || g_workGridMax[1] > g_xyzCutBox.yMax;
}

bool ZCutChanges() {
  const double top = g_workGridMax[2];
  // A cut plane level with the top counts only when g_xyzCutToBottom is set. The equality tests
  // narrow the work's Z to float before comparing.
  return top > g_xyzCutZValue || (g_xyzCutToBottom != 0 && g_xyzCutZValue == static_cast<float>(top)) ||
         g_xyzCutZMin != static_cast<float>(g_workBottomZ);
}

intptr_t XyzCutCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (RunWorkDialog(g_xyzCutDialog, window) == 0) return 0;
  // One command does one kind of cut: when the box crops the work, the Z range is not looked at.
  if (CropChanges()) {
    ShowWait();
    SaveWorkBackup();
    CropWork(g_xyzCutBox.xMin, g_xyzCutBox.yMin, g_xyzCutBox.xMax, g_xyzCutBox.yMax);
    SetDisplayStep(1);
  } else if (ZCutChanges()) {
    ShowWait();
    SaveWorkBackup();
    CutWorkByZRange();
  } else {
    // Nothing would change, so the command ends before SaveWorkBackup and the earlier backup
    // survives.
    return 0;
  }
  ProjectWorkGrid();
  g_fullRepaint = 1;
  PlayToEnd(g_soundGrinder2);
  RepaintWorkNow(window);
  PlayClosingSound(g_soundGrindOff);
  return 0;
}

intptr_t ThinCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (RunWorkDialog(g_thinDialog, window) == 0) return 0;
  SaveWorkBackup();
  ThinWork();
  // Thinning changes the node counts and the pitch, so everything derived from them is rebuilt
  // here, the repaint included.
  RederiveWorkGrid(window);
  return 0;
}

// Sets (1) or clears (0) the penki bit in every attribute byte.
void MarkAllPenki(int32_t on) {
  g_paintMarkState = on;
  ShowWait();
  for (uint64_t i = 0; i < g_workCellCount; ++i)
    g_workAttributes[i] = on != 0 ? (g_workAttributes[i] | PENKI_MARK) : (g_workAttributes[i] & ~PENKI_MARK);
}

intptr_t PaintAllCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_workState == 0) return 0;
  MarkAllPenki(1);
  if (Unattended()) return 0;
  PlayDuringRepaint(g_soundHake);
  RepaintWorkNow(window);
  PlayClosingSound(g_soundKanOku);
  return 0;
}

intptr_t RemovePaintCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_workState == 0) return 0;
  MarkAllPenki(0);
  if (Unattended()) return 0;
  PlayToEnd(g_soundHera1);
  PlayDuringRepaint(g_soundHera2);
  RepaintWorkNow(window);
  PlayClosingSound(g_soundHeraOku);
  return 0;
}

// The pen bits of the cells of pen p (1..15) cleared.
void ClearPenCells(int32_t pen) {
  // Pens 1 to 7 compare as themselves and 8 to 15 are shifted by 24: pen 7 stays 7, pen 8 becomes
  // 32 and pen 15 becomes 39. The result must be on the same scale as PenCompareValue.
  const int32_t compare = pen <= 7 ? pen : pen + 24;
  for (uint64_t i = 0; i < g_workCellCount; ++i)
    if (PenCompareValue(g_workAttributes[i]) == compare) g_workAttributes[i] &= KEEP_ALL_BUT_PEN;
}

intptr_t RemovePenColorsCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  int32_t choice = static_cast<int32_t>(lparam);
  if (!Unattended()) {
    if (RunWorkDialog(g_clearPenkiDialog, window) == 0) return 0;
    choice = g_penRemovalChoice;
    ShowWait();
  }
  if (g_workState == 0) return 0;
  // Choice 16 clears the pen bits of every cell whatever its pen. Otherwise an unattended run
  // clears the single pen given in lparam and ignores values outside 1 to 15, while the dialog's
  // flags may name several pens, pen p at index p - 1.
  if (choice == 16) {
    for (uint64_t i = 0; i < g_workCellCount; ++i) g_workAttributes[i] &= KEEP_ALL_BUT_PEN;
  } else if (Unattended()) {
    if (choice >= 1 && choice <= 15) ClearPenCells(choice);
  } else {
    for (int32_t pen = 1; pen <= 15; ++pen)
      if (g_penRemovalFlags[pen - 1] != 0) ClearPenCells(pen);
  }
  if (!Unattended()) RepaintWorkNow(window);
  return 0;
}

intptr_t EmphasisCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  // Only the pen number comes from lparam; the radius is whatever g_emphasisRadius already holds.
  if (Unattended()) g_emphasisPenNo = static_cast<int32_t>(lparam);
  else if (RunWorkDialog(g_emphasisDialog, window) == 0) return 0;
  ShowWait();
  SaveWorkBackup();
  EmphasizePenMarks(g_emphasisPenNo, g_emphasisRadius);
  if (!Unattended()) RepaintWorkNow(window);
  return 0;
}

intptr_t RemovedVolumeCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_workState == 0 || g_keepBackupLayers == 0 || g_workHeightsB == nullptr) return 0;
  // RemovedVolume pairs the two layers index by index, so the same index must mean the same point
  // in both.
  if (!BackupOnWorkGrid()) {
    const bool english = g_languageEnglish != 0;
    platform::MessageBox(window,
                         english ? "The backup has another grid size." : "バックアップのグリッドサイズが異なります。",
                         english ? "Cutting Volume" : "除去体積算出", BOX_FLAGS);
    return 0;
  }
  g_removedVolume = RemovedVolume();
  RunWorkDialog(g_cuttingVolumeDialog, window);
  return 0;
}

}  // namespace

void RepaintWorkNow(platform::WindowHandle window) {
  // The projection is redone even without a display or a window; only the painting is skipped.
  ProjectWorkGrid();
  if (Unattended() || !platform::IsWindow(window)) return;
  g_fullRepaint = 1;
  g_clientRect = platform::GetClientRect(window);
  platform::InvalidateRect(window, nullptr, true);
  // InvalidateRect only marks the area; UpdateWindow has it painted before this function returns,
  // which callers rely on when they play a closing sound next.
  platform::UpdateWindow(window);
}

void PlayClosingSound(const SoundBlock* closing) {
  if (g_soundOn == 0) return;
  platform::StopSound();
  platform::SleepMs(SOUND_PAUSE_MS);
  PlaySoundBlock(closing, platform::SoundMode::Async);
}

void DropBasicModel() {
  g_basicModelPath[0] = '\0';
  g_basicModelTitle[0] = '\0';
  FreeBasicModelBuffer();
  platform::EnableMenuItem(g_mainMenu, platform::ById(CMD_DIFFERENCE_PAINT), false);
}

void RederiveWorkGrid(platform::WindowHandle window) {
  UpdateDerivedWorkGeometry();
  // One table serves both axes, so it is filled to the longer side: with pitch 0.5, index 4 holds
  // 2.0.
  if (g_cellCoord != nullptr)
    for (int32_t i = 0; i < std::max(g_workNx, g_workNy); ++i) g_cellCoord[i] = i * g_workPitch;
  FollowGridChange();
  double top = -999999.9;
  for (uint64_t i = 0; i < g_workCellCount; ++i) top = std::max(top, static_cast<double>(g_workHeights[i]));
  g_workGridMax[2] = top;
  // State 1 means an uncut block: all heights equal the top and all attributes are 0. The scan
  // stops at the first cell that differs and sets 2. Share mode takes 2 at once without a scan.
  g_workState = g_shareMode != 0 ? 2 : 1;
  for (uint64_t i = 0; i < g_workCellCount && g_workState == 1; ++i)
    if (g_workHeights[i] != static_cast<float>(top) || g_workAttributes[i] != 0) g_workState = 2;
  RepaintWorkNow(window);
}

bool BackupOnWorkGrid() {
  // Pitch and origin are compared exactly, so even a tiny difference counts as another grid.
  return g_workBackupValid != 0 && g_workBackup.nx == g_workNx && g_workBackup.ny == g_workNy &&
         g_workBackup.pitch == g_workPitch && g_workBackup.origin[0] == g_workOrigin[0] &&
         g_workBackup.origin[1] == g_workOrigin[1];
}

double RemovedVolume() {
  // g_workHeights points at one buffer of the pair; the backup is the one it does not point at.
  const float* backup = g_workHeights == g_workHeightsA ? g_workHeightsB : g_workHeightsA;
  double sum = 0.0;
  for (int32_t iy = 0; iy < g_workNy; ++iy) {
    const double rowWeight = (iy == 0 || iy == g_workLastIy) ? 0.5 : 1.0;
    for (int32_t ix = 0; ix < g_workNx; ++ix) {
      // A corner weighs 0.25, an edge node 0.5 and an inner node 1. On a 2 by 2 grid with pitch 1,
      // lowering all four nodes by 3 gives 4 * -3 * 0.25 = -3, the volume of one cell 3 deep.
      const double weight = rowWeight * ((ix == 0 || ix == g_workLastIx) ? 0.5 : 1.0);
      // Widened before the multiplication, so a large grid does not overflow 32 bits.
      const uint64_t i = static_cast<uint64_t>(iy) * g_workNx + ix;
      const float difference = g_workHeights[i] - backup[i];
      sum += static_cast<double>(difference) * weight;
    }
  }
  return sum * g_workPitchSquared;
}

bool WorkGeometryValid(int32_t nx, int32_t ny, double pitch, const double origin[3]) {
  // The finite test comes first because NaN would pass the comparison with 0.
  if (!std::isfinite(pitch) || pitch <= 0.0) return false;
  if (!std::isfinite(origin[0]) || !std::isfinite(origin[1]) || !std::isfinite(origin[2])) return false;
  // Comes last because it prepares tables for the shape; a bad pitch or origin is turned away
  // before that.
  return ReserveWorkTablesForShape(nx, ny) != 0;
}

void RegisterWorkEditCommandHandlers() {
  RegisterCommandHandler(CMD_ROTATE_MIRROR_WORK, RotateMirrorCommand);
  RegisterCommandHandler(CMD_MOVE_WORK, MoveCommand);
  RegisterCommandHandler(CMD_XYZ_CUT, XyzCutCommand);
  RegisterCommandHandler(CMD_THIN_WORK, ThinCommand);
  RegisterCommandHandler(CMD_PAINT_ALL, PaintAllCommand);
  RegisterCommandHandler(CMD_REMOVE_PAINT, RemovePaintCommand);
  RegisterCommandHandler(CMD_REMOVE_PEN_COLORS, RemovePenColorsCommand);
  RegisterCommandHandler(CMD_EMPHASIS_PEN, EmphasisCommand);
  RegisterCommandHandler(CMD_REMOVED_VOLUME, RemovedVolumeCommand);
  RegisterWorkPluginCommandHandlers();
}
