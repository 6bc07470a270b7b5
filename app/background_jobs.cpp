/*
 * Carries out the offset and the difference painting of the work, either at once in the command
 * handler or as a job that a window timer watches. A handler takes its choices, saves the backup
 * and, for the slow form, sets the job flag, starts the calculation, greys the menus and sets the
 * timer. A tick returns while workers are busy; once they are done or stopped it kills the timer
 * and runs that job's end steps. The source layers and difference flags must outlive the workers,
 * so a started job frees them only there.
 */
#include "app/background_jobs.h"

#include <algorithm>

#include "app/command_line.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "app/menu_state.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "app/work_dialog_seams.h"
#include "app/work_edit_commands.h"
#include "config/command_line_flags.h"
#include "config/cursors_pens.h"
#include "config/main_window_objects.h"
#include "config/settings.h"
#include "platform/window.h"
#include "view/view_state.h"
#include "view/work_painter.h"
#include "work/difference.h"
#include "work/mark_emphasis.h"
#include "work/offset_workers.h"
#include "work/reference_model.h"
#include "work/work_backup.h"
#include "work/work_edits.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

uint32_t g_offsetTimer = 0;
uint32_t g_differenceTimer = 0;

namespace {

constexpr int32_t PENKI_EMPHASIS = 99;
// The test is "greater than", so a width of 0 still spreads the marks and -1 does not.
constexpr double EMPHASIS_OFF_BELOW = -0.5;

// The source copies of an offset made without the backup pair.
float* s_sourceHeights = nullptr;
// Filled only for a painted-only offset; the other offset is never handed attributes.
uint8_t* s_sourceAttributes = nullptr;
// The value the job started with. The end steps use it because g_offsetValue may change while the
// window stays usable.
float s_jobOffsetValue = 0.0f;

// Clearing the pointers keeps a later call from freeing the same block twice; the end steps call
// this even when the backup pair was the source.
void FreeSourceCopies() {
  FreeWorkScratch(s_sourceHeights);
  FreeWorkScratch(s_sourceAttributes);
  s_sourceHeights = nullptr;
  s_sourceAttributes = nullptr;
}

bool WithDisplay() { return g_noDisplay == 0; }

// The offset's sound looped during the repaint, then its closing sound.
void RepaintWithOffsetSounds(platform::WindowHandle window, float value) {
  if (g_soundOn != 0) PlaySoundBlock(value > 0.0f ? g_soundWelding : g_soundGrinder2, platform::SoundMode::AsyncLoop);
  RepaintWorkNow(window);
  PlayClosingSound(value > 0.0f ? g_soundWeldOku : g_soundGrindOff);
}

// The source layers of the job: the backup pair just taken, else copies.
bool OffsetSource(const float** heights, const uint8_t** attributes) {
  // The work lies in pair A or B and the backup in the other one. With the work in A the workers
  // read B, so they never read a cell they have already overwritten.
  const bool onA = g_workHeights == g_workHeightsA;
  if (g_keepBackupLayers != 0 && g_workHeightsB != nullptr) {
    *heights = onA ? g_workHeightsB : g_workHeightsA;
    *attributes = onA ? g_workAttributesB : g_workAttributesA;
    return true;
  }
  s_sourceHeights = static_cast<float*>(AllocateWorkScratch(g_workCellCount, sizeof(float), "offset source"));
  if (s_sourceHeights == nullptr) return false;
  std::copy_n(g_workHeights, g_workCellCount, s_sourceHeights);
  if (g_offsetPaintedOnly != 0) {
    s_sourceAttributes = static_cast<uint8_t*>(AllocateWorkScratch(g_workCellCount, 1, "offset source"));
    // The heights copy stays allocated here; StartOffsetJob frees it when no worker was started.
    if (s_sourceAttributes == nullptr) return false;
    std::copy_n(g_workAttributes, g_workCellCount, s_sourceAttributes);
  }
  *heights = s_sourceHeights;
  *attributes = s_sourceAttributes;
  return true;
}

void StartJobDisplay(platform::WindowHandle window, const char* japanese, const char* english) {
  // Set before the command handler returns: the batch thread polls this flag next and would save
  // too early if it still read 0. HandleBackupKey also refuses B and the swap while it is 1.
  g_backgroundJob = 1;
  if (g_progressBar != 0) StartProgress(window, 1, g_workCellCount, "", japanese, english);
}

void EndJobDisplay() {
  g_backgroundJob = 0;
  if (g_progressBar != 0) EndProgress();
}

void RunJobTimer(platform::WindowHandle window, uint32_t timerId, uint32_t* timer) {
  GreyAllMenus(window, g_mainMenu);
  platform::SetTimer(window, timerId, BACKGROUND_JOB_POLL_MS);
  *timer = timerId;
}

void StartOffsetJob(platform::WindowHandle window) {
  StartJobDisplay(window, "オフセット中", "Offset");
  const float* heights = nullptr;
  const uint8_t* attributes = nullptr;
  s_jobOffsetValue = g_offsetValue;
  int32_t started = 0;
  if (OffsetSource(&heights, &attributes))
    started = g_offsetPaintedOnly != 0
                  ? StartPaintedOffsetThreads(heights, attributes, g_offsetValue, g_workHeights, g_workAttributes)
                  : StartOffsetThreads(heights, g_offsetValue, g_workHeights);
  // Reached when a source copy could not be allocated or no worker started. No timer will run the
  // end steps, so the copies and the job flag are cleared here.
  if (started == 0) {
    FreeSourceCopies();
    EndJobDisplay();
    return;
  }
  RunJobTimer(window, TIMER_OFFSET_JOB, &g_offsetTimer);
}

intptr_t OffsetCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t lparam) {
  if (lparam > 0) ApplyUnattendedOffsetChoice(lparam);
  else if (RunWorkDialog(g_offsetDialog, window) == 0) return 0;
  // Leaves before SaveWorkBackup, so a zero offset does not replace the earlier backup.
  if (g_offsetValue == 0.0f || g_workState == 0) return 0;
  if (WithDisplay()) SetCursorTo(g_waitCursor);
  // Must precede the job, which may read the backup pair as its source.
  SaveWorkBackup();
  // Only state 2 with a direction other than Z needs the workers. Mode 21 on such a work starts a
  // job; mode 11, or any direction in another state, is a plain Z shift.
  if (g_workState == 2 && g_offsetDirection != OFFSET_DIRECTION_Z_AXIS) {
    StartOffsetJob(window);
    return 0;
  }
  if (g_offsetPaintedOnly != 0) ShiftPaintedCellsZ();
  else ShiftWorkZ();
  SetRotationCentreAtWorkCentre();
  RepaintWithOffsetSounds(window, g_offsetValue);
  return 0;
}

void FinishOffsetJob(platform::WindowHandle window) {
  FreeSourceCopies();
  if (g_offsetPaintedOnly == 0) {
    std::fill_n(g_workAttributes, g_workCellCount, 0);
    if (g_keepLineNumberLayer != 0) ClearCellLineNumbers();
  }
  // The start values lie outside the expected heights, so the first cell replaces both.
  double top = -99999999.9, lowest = 99999999.9;
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    top = std::max(top, static_cast<double>(g_workHeights[i]));
    lowest = std::min(lowest, static_cast<double>(g_workHeights[i]));
  }
  g_workGridMax[2] = top;
  // Only a negative offset may lower the bottom, and it never raises it: with the bottom at 0, a
  // lowest cell of -0.5 gives -0.5, while 2 leaves 0.
  if (s_jobOffsetValue < 0.0f) {
    g_workBottomZ = std::min(g_workBottomZ, lowest);
    g_workOrigin[2] = std::min(g_workOrigin[2], lowest);
  }
  g_paintMarkState = 0;
  if (WithDisplay()) {
    SetRotationCentreAtWorkCentre();
    RepaintWithOffsetSounds(window, s_jobOffsetValue);
    EnableAllMenus(window, g_mainMenu);
  }
  // Comes last because clearing the job flag lets the batch thread go on to save the work.
  EndJobDisplay();
}

void FreeDifferenceFlags() {
  FreeWorkScratch(g_differenceFlags);
  g_differenceFlags = nullptr;
}

void SpreadDifferenceMarks() {
  if (g_differenceEmphasisWidth > EMPHASIS_OFF_BELOW)
    EmphasizeDifferenceMarks(g_differenceWithPen != 0 ? g_differencePenNo : PENKI_EMPHASIS,
                             g_differenceEmphasisWidth);
}

void RedrawDifference(platform::WindowHandle window) {
  g_redrawOverlays = 1;
  RepaintWorkNow(window);
}

// The unattended Normal step ends the run itself: the output saved, then WM_USER.
void HandOverUnattendedStep(platform::WindowHandle window) {
  // In Normal mode the batch thread has already left after posting the command, so saving and
  // closing fall to this job; in the other mode the thread does both.
  if (g_batchDifferenceStep == 0 || g_differenceNormalMode == 0) return;
  g_batchDifferenceStep = 0;
  if (g_batchSaveKind != 0) {
    const int32_t kind = g_batchSaveKind;
    g_batchSaveKind = 0;
    platform::SendMessage(window, platform::MsgCommand, platform::PackWords(CMD_SAVE_WORK, 0), kind);
  }
  // The save command may have closed the window.
  if (platform::IsWindow(window)) platform::SendMessage(window, platform::MsgUser, 0, 0);
}

void FinishDifferenceJob(platform::WindowHandle window) {
  FinishNormalDifferencePainting();
  SpreadDifferenceMarks();
  FreeDifferenceFlags();
  RedrawDifference(window);
  EnableAllMenus(window, g_mainMenu);
  EndJobDisplay();
  HandOverUnattendedStep(window);
}

// The Basic Model's heights, loaded from its path when only that is set.
bool BasicModelReady(platform::WindowHandle window) {
  if (g_basicModelHeights != nullptr) return true;
  if (g_basicModelPath[0] == '\0') return false;
  return LoadReferenceModel(window, g_basicModelPath, &g_basicModelHeights) != 0;
}

void PaintHeightDifference(platform::WindowHandle window) {
  platform::DeviceContext* dc = WithDisplay() ? AcquireViewDC(window) : nullptr;
  if (WithDisplay()) SetCursorTo(g_waitCursor);
  SaveWorkBackup();
  PaintDifference(dc);
  SpreadDifferenceMarks();
  FreeDifferenceFlags();
  if (dc != nullptr) ReleaseViewDC(window);
  if (WithDisplay()) RestoreModeCursor();
  RedrawDifference(window);
}

intptr_t DifferencePaintCommand(platform::WindowHandle window, uint32_t, uintptr_t, intptr_t) {
  if (g_batchDifferenceStep == 0 && RunWorkDialog(g_penkiOfDifferenceDialog, window) == 0) return 0;
  if (g_workState == 0 || !BasicModelReady(window)) return 0;
  // Allocated before the backup is taken, so a failure leaves the earlier backup untouched.
  g_differenceFlags = static_cast<uint32_t*>(AllocateWorkScratch(g_workCellCount, sizeof(uint32_t), "g_differenceFlags"));
  if (g_differenceFlags == nullptr) return 0;
  if (g_differenceNormalMode == 0) {
    PaintHeightDifference(window);
    return 0;
  }
  SaveWorkBackup();
  StartJobDisplay(window, "差分計算中", "Checking of Difference");
  PaintDifference(nullptr);
  RunJobTimer(window, TIMER_DIFFERENCE_JOB, &g_differenceTimer);
  return 0;
}

bool AbortRequested(platform::WindowHandle window) {
  // The foreground test keeps a key pressed in another program from stopping the job.
  return platform::IsKeyHeld(static_cast<uint32_t>(g_escapeKey)) && platform::GetForegroundWindow() == window;
}

}  // namespace

// Finds the row whose number equals lparam: 22 gives the horizon direction, painted cells only,
// boundary flag 0. Rows 11 and 12 leave the boundary flag alone, and an unlisted number such as 13
// changes nothing.
void ApplyUnattendedOffsetChoice(intptr_t lparam) {
  struct Choice {
    intptr_t lparam;
    int32_t direction, paintedOnly, obscure;  // obscure -1: unchanged
  };
  static const Choice choices[] = {
      {1, OFFSET_DIRECTION_NORMAL, 0, 0},   {2, OFFSET_DIRECTION_NORMAL, 1, 0},  {3, OFFSET_DIRECTION_NORMAL, 1, 1},
      {11, OFFSET_DIRECTION_Z_AXIS, 0, -1}, {12, OFFSET_DIRECTION_Z_AXIS, 1, -1}, {21, OFFSET_DIRECTION_HORIZON, 0, 0},
      {22, OFFSET_DIRECTION_HORIZON, 1, 0}, {23, OFFSET_DIRECTION_HORIZON, 1, 1},
  };
  for (const Choice& c : choices) {
    if (c.lparam != lparam) continue;
    g_offsetDirection = c.direction;
    g_offsetPaintedOnly = c.paintedOnly;
    if (c.obscure >= 0) g_offsetObscureBoundary = c.obscure;
  }
}

void OnBackgroundJobTimer(platform::WindowHandle window, uint32_t timerId) {
  uint32_t* timer = timerId == TIMER_OFFSET_JOB ? &g_offsetTimer : &g_differenceTimer;
  // A tick still queued after its timer was killed finds 0 and is dropped.
  if (*timer == 0) return;
  if (AbortRequested(window)) {
    // An abort goes on to the same end steps as a normal finish, with whatever the workers have
    // written so far.
    StopOffsetWorkers();
  } else {
    if (g_progressBar != 0) UpdateProgress(0);
    if (PollOffsetWorkers() != 0) return;
  }
  if (g_progressBar != 0) UpdateProgress(1);
  // The timer is killed and its id cleared before the end steps, which repaint and send messages,
  // so a tick arriving meanwhile cannot run them twice.
  platform::KillTimer(window, timerId);
  *timer = 0;
  FreeOffsetFootprint();
  if (timerId == TIMER_OFFSET_JOB) FinishOffsetJob(window);
  else FinishDifferenceJob(window);
}

void RegisterBackgroundJobHandlers() {
  RegisterCommandHandler(CMD_OFFSET_WORK, OffsetCommand);
  RegisterCommandHandler(CMD_DIFFERENCE_PAINT, DifferencePaintCommand);
}

void ResetBackgroundJobs() {
  g_offsetTimer = g_differenceTimer = 0;
  FreeSourceCopies();
  s_jobOffsetValue = 0.0f;
}
