// A started program on the headless backend with a 40 x 40 x 20 block at
// pitch 1, tool 2 (FLAT 12) mounted, and an NC program written into the
// test folder; a run is driven by posting its command and advancing the
// virtual clock until it has ended.
#pragma once

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "app/commands.h"
#include "app/run_control.h"
#include "app/run_seams.h"
#include "app/run_state.h"
#include "app/run_stops.h"
#include "app_fixture.h"
#include "config/controller_settings.h"
#include "config/language.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "cutting/alarms.h"
#include "cutting/cut_results.h"
#include "cutting/interference_list.h"
#include "cutting/tool_check_report.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"
#include "work/work_load.h"

class RunTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    Start();
    g_runSeamCalls = RunSeamCalls{};
    platform::headless::ClearRecords();
    g_languageEnglish = 1;
    g_workBoxMin[0] = g_workBoxMin[1] = g_workBoxMin[2] = 0.0;
    g_workBoxMax[0] = g_workBoxMax[1] = 40.0;
    g_workBoxMax[2] = 20.0;
    g_autoWorkPitch = 0;
    g_workPitchSetting = 1.0;
    g_autoMovePitch = 0;
    g_movePitch = 1.0;
    ASSERT_EQ(DefineBlockWork(), 1);
    // The program's zero at the machine's: G54 and the common row at 0.
    for (auto& row : g_workOffsets) row[0] = row[1] = row[2] = 0.0f;
    Mount(2);
    g_soundOn = 0;
    g_progressBar = 0;
    g_stopOption = 0;
    g_sliceEnabled = 1;
    g_pauseOnInterference = 0;
    g_watchedCellCut = 0;
    g_interferenceState = 0;
    g_currentMoveRapid = 0;
    g_runAlarmState = 0;
  }
  void TearDown() override {
    CloseNcFile();
    g_runMode = 0;
    g_running = g_runInterrupted = 0;
    g_fastMode = 0;
    g_stopOption = 0;
    g_noDisplay = 0;
    StartedProgramTest::TearDown();
  }

  static void Mount(int32_t tool) {
    g_activeToolNo = tool;
    SetCurrentTool(tool, 0, g_workPitch);
  }

  void WriteProgram(const std::string& text, const std::string& name = "test.nc") {
    std::ofstream(Path(name), std::ios::binary) << text;
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", Path(name).c_str());
    g_ncSelected = 1;
  }

  // Posts the command and lets the clock run until the run has ended (or
  // the limit of virtual milliseconds has passed).
  static void RunCommandToEnd(uint32_t id, uint32_t limitMs = 600000) {
    PlaceToolAbove();
    platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
    platform::headless::RunUntilIdle();
    for (uint32_t t = 0; t < limitMs && g_runMode != 0; t += 10) platform::headless::AdvanceClock(10);
  }
  // The control point a run starts from: 50 above the machine zero.
  static void PlaceToolAbove() {
    if (g_running != 0) return;
    g_toolPosition[0] = g_toolPosition[1] = 0.0;
    g_toolPosition[2] = 50.0;
    g_toolPositionOnMachine = 0;
  }
  static void Post(uint32_t id) {
    PlaceToolAbove();
    platform::PostMessage(g_mainWindow, platform::MsgCommand, id, 0);
    platform::headless::RunUntilIdle();
  }

  static float HeightAt(double x, double y) {
    const int32_t ix = static_cast<int32_t>(std::lround((x - g_workOrigin[0]) / g_workPitch));
    const int32_t iy = static_cast<int32_t>(std::lround((y - g_workOrigin[1]) / g_workPitch));
    return g_workHeights[static_cast<size_t>(iy) * g_workNx + ix];
  }
  // The captions of the message boxes shown so far: the alarms of the runs.
  static std::vector<std::string> AlarmCaptions() {
    std::vector<std::string> captions;
    for (const auto& r : platform::headless::ModalRecords())
      if (r.kind == platform::headless::ModalKind::MessageBox) captions.push_back(r.caption);
    return captions;
  }
  static std::string LastAlarm() {
    const std::vector<std::string> captions = AlarmCaptions();
    return captions.empty() ? "" : captions.back();
  }
  static std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text;
  }
  static double RemovedVolume() {
    double v = 0.0;
    for (uint64_t i = 0; i < g_workCellCount; ++i) v += (g_workBoxMax[2] - g_workHeights[i]) * g_workPitchSquared;
    return v;
  }
};
