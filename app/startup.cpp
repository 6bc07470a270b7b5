/*
 * Takes the program from launch to exit. WinMain calls StartProgram, which loads plug-ins, reads
 * the command line, settings and tables, allocates buffers and creates the main window;
 * RunProgramLoop then handles messages, and ShutDownProgram releases what was set up. The order of
 * the start steps matters, as later ones use what earlier ones read. Each step can be recorded by
 * name through TraceStartupStep.
 */
#include "app/startup.h"

#include <cstdlib>
#include <cstring>

#include "app/batch_run.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/partner_sync.h"
#include "app/resources/menu_tree.h"
#include "app/run_state.h"
#include "app/shell_hooks.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/cursors_pens.h"
#include "config/exit_status.h"
#include "config/machine_table.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/sounds.h"
#include "config/system_info.h"
#include "config/table_scan.h"
#include "config/table_watcher.h"
#include "config/thread_buffers.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "platform/menu.h"
#include "work/picked_points.h"
#include "work/work_grid.h"

// Tracing is off while this is null; the list belongs to whoever sets the pointer.
std::vector<std::string>* g_startupTrace = nullptr;
int32_t g_wheelMode = 0;
uint32_t g_wheelRollMessage = 0;
uint32_t g_wheelScrollLines = 0;
// Holds the ten characters of VORNAK7000 and the closing null; a longer name would be cut short by
// snprintf.
char g_windowClassName[11] = "";

namespace {

constexpr uint32_t SYSTEM_WHEEL_SCROLL_LINES = 3;

void AllocatePickedPoints() {
  g_pickedPointLinks = static_cast<uint8_t*>(std::calloc(PICKED_POINT_LIMIT, 1));
  if (g_pickedPointLinks != nullptr) g_pickedPointLinks[0] = 1;
  g_pickedPoints = static_cast<float (*)[3]>(std::calloc(PICKED_POINT_LIMIT, sizeof(float[3])));
}

void FreePickedPoints() {
  std::free(g_pickedPoints);
  std::free(g_pickedPointLinks);
  // Cleared after freeing, so a second call would free null pointers, which does nothing.
  g_pickedPoints = nullptr;
  g_pickedPointLinks = nullptr;
}

}  // namespace

void TraceStartupStep(const char* step) {
  if (g_startupTrace != nullptr) g_startupTrace->push_back(step);
}

StartResult StartProgram(int argc, char** argv, InstallBackend installBackend) {
  // Comes first so that the tables are filled before the steps below run code of the lower layers.
  InstallShellHooks();
  TraceStartupStep("LoadPluginModules");
  LoadPluginModules();
  // The desktop delivers wheel messages itself: no old driver to talk to.
  TraceStartupStep("wheel support");
  g_wheelMode = 2;
  g_wheelScrollLines = SYSTEM_WHEEL_SCROLL_LINES;
  TraceStartupStep("ParseCommandLine");
  // The paths are emptied before the command line is parsed, so that a path given there is not
  // wiped afterwards.
  g_basicModelPath[0] = '\0';
  g_workPath[0] = '\0';
  ParseCommandLine(JoinCommandLineArguments(argc, argv));
  // Without a backend the start ends before settings and tables are read. A null installer skips
  // this step.
  if (installBackend != nullptr && !installBackend()) return StartResult::NoBackend;
  TraceStartupStep("GetProcessorInfo");
  GetProcessorInfo();
  TraceStartupStep("SetMainThreadIdealProcessor");
  SetMainThreadIdealProcessor();
  TraceStartupStep("ReadIniSettings");
  ReadIniSettings();
  TraceStartupStep("ReadToolTable");
  ReadToolTable();
  TraceStartupStep("ReadControllerTable");
  ReadControllerTable();
  TraceStartupStep("controller brush");
  RemakeControllerBrush();
  TraceStartupStep("ReadMachineTable");
  ReadMachineTable();
  // Tested after the settings are read; with sound off no sounds are loaded.
  if (g_soundOn != 0) {
    TraceStartupStep("LoadSounds");
    LoadSounds();
  }
  TraceStartupStep("CreateCursorsPensAndPalette");
  CreateCursorsPensAndPalette();
  TraceStartupStep("DetectVistaAndComposition");
  DetectVistaAndComposition(g_isVistaOrLater, g_compositionOn);
  TraceStartupStep("AllocateThreadBuffers");
  AllocateThreadBuffers();
  TraceStartupStep("picked points");
  AllocatePickedPoints();
  TraceStartupStep("sync mapping");
  OpenSyncMapping();
  ResetExitStatus();
  g_batchEndsProgram = BatchRunEndsProgram() ? 1 : 0;
  if (g_batchThreadWaiting != 0) {
    TraceStartupStep("batch thread held");
    // The worker is created held, so it does not begin the batch run at this point, before the
    // main window has been created.
    platform::StartWorker(g_batchThread, [](const platform::StopFlag&) { return BatchRunThread(); },
                          platform::ThreadStart::Held);
  }
  TraceStartupStep("window class");
  std::snprintf(g_windowClassName, sizeof g_windowClassName, "%s", "VORNAK7000");
  TraceStartupStep("CreateMainWindow");
  return CreateMainWindow(platform::ShowCommand::Normal) != 0 ? StartResult::Started : StartResult::NoWindow;
}

int RunProgramLoop() {
  TraceStartupStep("message loop");
  // The table must outlive the loop, which is given its address.
  const platform::AcceleratorTable accelerators = LoadMainAccelerators();
  return platform::RunMessageLoop(&accelerators);
}

void ShutDownProgram() {
  // A program ended from inside a command the batch thread sent: its thread is still joinable.
  if (g_batchThread.thread.joinable()) {
    TraceStartupStep("join batch thread");
    platform::JoinWorker(g_batchThread);
  }
  TraceStartupStep("sync mapping release");
  CloseSyncMapping();
  TraceStartupStep("FreeThreadBuffers");
  FreeThreadBuffers();
  TraceStartupStep("FreeControllerReplaceRules");
  FreeControllerReplaceRules();
  TraceStartupStep("DeleteGdiResources");
  DeleteGdiResources();
  TraceStartupStep("FreeToolArrays");
  FreeToolArrays();
  TraceStartupStep("FreeWorkGrid");
  FreeWorkGrid();
  TraceStartupStep("FreeBasicModelBuffer");
  FreeBasicModelBuffer();
  TraceStartupStep("picked points release");
  FreePickedPoints();
  TraceStartupStep("FreeUxTheme");
  FreeUxTheme();
  TraceStartupStep("FreeSounds");
  FreeSounds();
  TraceStartupStep("check characters release");
  ReleaseQuotedString(g_checkChar);
  TraceStartupStep("UnloadPluginModules");
  // The modules are unloaded after the other releases, so plug-in code stays loaded while those
  // run.
  UnloadPluginModules();
  g_mainWindow = platform::kNoWindow;
}

int WinMain(int argc, char** argv, InstallBackend installBackend) {
  const StartResult start = StartProgram(argc, argv, installBackend);
  // The exit code is 2 without a backend and 0 without a window. After a normal run it comes from
  // the message loop, unless the batch run ends the program, in which case FinishUnattendedRun
  // supplies it after the shutdown.
  if (start == StartResult::NoBackend) return 2;
  if (start == StartResult::NoWindow) return 0;
  const int exitCode = RunProgramLoop();
  ShutDownProgram();
  return g_batchEndsProgram != 0 ? FinishUnattendedRun() : exitCode;
}
