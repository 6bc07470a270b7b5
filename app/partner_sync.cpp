/*
 * Makes a run wait for partner programs and continue on their answer, through a shared byte block,
 * a shared mailbox or files that a partner deletes. A wait begins by publishing its request and
 * setting g_waitingForPartner and g_stopAtNextBlock. While the run is paused, its timer is to call
 * CheckPartnersWhilePaused, which clears the wait and posts the run command once the answer is
 * there. OpenSyncMapping has to come first, since the other functions rely on the block pointers
 * and sync mode it leaves behind.
 */
#include "app/partner_sync.h"

#include <atomic>
#include <cstdio>

#include "app/main_window.h"
#include "app/run_control.h"
#include "app/run_slices.h"
#include "app/run_state.h"
#include "app/title_status.h"
#include "config/controller_settings.h"
#include "config/log.h"
#include "config/settings.h"
#include "cutting/sync_barrier.h"
#include "nc/nc_state.h"
#include "platform/files.h"
#include "platform/shared_memory.h"
#include "platform/status_bar.h"
#include "view/info_panel.h"

SyncMapFileBlock* g_syncMapFileBlock = nullptr;

namespace {

constexpr uint32_t PAUSE_TIMER_MS = 500;
constexpr uint32_t WAIT_FILE_TIMER_MS = 100;
constexpr uint32_t MAP_FILE_TIMER_MS = 1;

platform::SharedMemory g_syncMemory;

// Another process reads and writes this word, hence the atomic access. The block pointer must not
// be null here; callers check it first.
std::atomic_ref<uint32_t> MailboxState() { return std::atomic_ref<uint32_t>(g_syncMapFileBlock->state); }

const char* SharedMemoryProblem(platform::SharedMemoryStatus status) {
  switch (status) {
    case platform::SharedMemoryStatus::BadName: return "the name cannot be used";
    case platform::SharedMemoryStatus::ForeignOwner: return "it belongs to another user";
    case platform::SharedMemoryStatus::NotShared: return "the name is not a shared memory block";
    case platform::SharedMemoryStatus::ResizeFailed: return "it could not be made large enough";
    case platform::SharedMemoryStatus::MapFailed: return "it could not be mapped";
    default: return "the system refused it";
  }
}

// One whole log entry, the log opened for it when closed and then closed again.
void LogLine(const char* text) {
  // Leaves the log open or closed as it was found; if it cannot be opened, the line is dropped.
  const bool wasOpen = g_logFile != nullptr;
  if (OpenLogFile() == nullptr) return;
  WriteLogLine(text);
  EndLogEntry();
  if (!wasOpen) CloseLogFile();
}

// The wait is over: the pause ends and the waiting block is carried out.
void ContinueAfterPartner(platform::WindowHandle window) {
  StopViewSpin(window, TIMER_VIEW_SPIN);
  platform::KillTimer(window, TIMER_RUN);
  PostRunCommand(window);
}

bool PartnerReleased() {
  if (g_syncMode == 2) {
    // A missing block counts as released, as does an index outside the wait list below, so a run
    // cannot hang on a partner it has no way to hear from.
    return g_syncMapFileBlock == nullptr || MailboxState().load(std::memory_order_acquire) == MAP_FILE_RELEASED;
  }
  const int32_t i = g_waitMCodeIndex;
  return i < 0 || i >= g_waitMCodeCount || !platform::FileExists(g_waitFileNames[i]);
}

}  // namespace

void OpenSyncMapping() {
  if (g_syncMode != 1 && g_syncMode != 2) return;
  const size_t size = g_syncMode == 1 ? static_cast<size_t>(SYNC_BLOCK_BYTES) : SYNC_MAP_FILE_BYTES;
  const platform::SharedMemoryStatus status = platform::OpenSharedMemory(g_syncMappingName, size, g_syncMemory);
  if (status != platform::SharedMemoryStatus::Ok) {
    char text[160];
    std::snprintf(text, sizeof text, "Synchronisation block \"%s\" not opened (%s): no synchronisation",
                  g_syncMappingName, SharedMemoryProblem(status));
    // The other functions choose their channel by this mode, so 0 keeps them away from a block
    // that was not mapped.
    g_syncMode = 0;
    LogLine(text);
    return;
  }
  if (g_syncMode == 1) {
    g_syncBlock = static_cast<uint8_t*>(g_syncMemory.data);
    ZeroSyncBlock();
  } else {
    g_syncMapFileBlock = static_cast<SyncMapFileBlock*>(g_syncMemory.data);
  }
}

void CloseSyncMapping() {
  // Both pointers are cleared before the memory goes, so that nothing is left pointing into an
  // unmapped block.
  g_syncBlock = nullptr;
  g_syncMapFileBlock = nullptr;
  platform::CloseSharedMemory(g_syncMemory);
}

void ClearSyncBlockAtRunStart() {
  if (g_syncMode == 1) ZeroSyncBlock();
}

void TellPartnersRunEnded() {
  if (g_syncMode == 1) {
    WriteSyncByte(g_syncNo, SYNC_ARRIVED);
    WriteSyncByte(g_syncTotal, SYNC_CONTROL_STOP);
  }
  if (g_syncMode == 2 && g_optimizeOutput == 0 && g_syncMapFileBlock != nullptr)
    MailboxState().store(MAP_FILE_RUN_ENDED, std::memory_order_release);
}

void BeginWaitFileWait() {
  if (g_nc.mCode < 0) return;
  for (int32_t i = 0; i < g_waitMCodeCount; ++i) {
    // The first entry with the matching M code wins; a later duplicate has no effect.
    if (g_waitMCodes[i] != g_nc.mCode) continue;
    // A file that cannot be made ends the wait at the first probe.
    platform::CreateEmptyFile(g_waitFileNames[i]);
    g_waitingForPartner = 1;
    g_stopAtNextBlock = 1;
    g_waitMCodeIndex = i;
    return;
  }
}

void PublishPositionAndWait() {
  if (g_syncMapFileBlock == nullptr) return;
  g_syncMapFileBlock->ncLine = static_cast<uint32_t>(g_nc.ncLineNumber);
  for (int a = 0; a < 3; ++a) g_syncMapFileBlock->position[a] = g_toolPosition[a];
  // Stored last and with release order: a partner that reads this state with acquire order also
  // sees the line and position written above.
  MailboxState().store(MAP_FILE_PUBLISHED, std::memory_order_release);
  g_waitingForPartner = 1;
  g_stopAtNextBlock = 1;
}

bool PartnerPausePending() {
  return g_waitingForPartner != 0 || (g_syncMode == 1 && ReadSyncByte(g_syncNo) == SYNC_ARRIVED_PAUSED);
}

uint32_t PauseTimerPeriodMs() {
  // 500 ms for a pause without a partner wait, 1 ms for the mailbox and 100 ms for wait files,
  // whose probe is a file system query.
  if (g_waitingForPartner == 0) return PAUSE_TIMER_MS;
  return g_syncMode == 2 ? MAP_FILE_TIMER_MS : WAIT_FILE_TIMER_MS;
}

void CheckPartnersWhilePaused(platform::WindowHandle window) {
  if (g_waitingForPartner != 0) {
    if (!PartnerReleased()) return;
    // Cleared before the run goes on, as a flag still set would make the next pause look like a
    // partner wait.
    g_waitingForPartner = 0;
    ContinueAfterPartner(window);
    UpdateWindowTitle(window);
    return;
  }
  // In lock-step any control value other than pause continues the run, the stop value included. In
  // the other modes a pause without a partner wait is left alone.
  if (g_syncMode != 1 || ReadSyncByte(g_syncTotal) == SYNC_CONTROL_PAUSE) return;
  DrawPanelButton(window, g_goStopButtonRect, "\tGO", platform::CellEdge::None);
  ContinueAfterPartner(window);
}
