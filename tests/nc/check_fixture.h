// A data-check test: the NC fixture with fresh tool arrays (tools defined on
// demand), the machine table's defaults, a headless backend and the NC
// program written into the test's folder as g_ncPath.
#pragma once

#include <cstring>
#include <string>

#include "app/command_line.h"
#include "app/progress.h"
#include "app/run_state.h"
#include "config/language.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/tool_assembly.h"
#include "nc/alarm_list.h"
#include "nc/data_check.h"
#include "nc/machining_time.h"
#include "platform/headless/headless.h"
#include "platform/process.h"
#include "tests/nc/nc_fixture.h"
#include "work/work_grid.h"

class CheckFixture : public NcFixture {
 public:
  void SetUp() override {
    NcFixture::SetUp();
    platform::headless::Install();
    g_maxMagazine = 20;
    AllocateToolArrays();
    ResetCurrentTool();
    g_activeToolNo = g_selectedToolNo = 0;
    g_currentToolShift = 0.0f;  // a tool mounted by an earlier check keeps its shift
    g_workPitch = 0.0;
    g_atcType = ATC_TYPE_DIRECT;
    g_toolChangeTime = 7.0f;
    for (int k = 0; k < 3; ++k) {
      g_machineAcceleration[k] = 0.3f;
      g_machineRapid[k] = 10000.0f;
      g_machineRapidAcceleration[k] = 0.1f;
    }
    g_rapidFeedrate = 999999999.0;
    g_dataCheckMode = DATA_CHECK_STATISTICS;
    g_languageEnglish = 1;
    g_noDisplay = 0;
    ResetDataCheckResults();
  }

  void TearDown() override {
    platform::SetProgramStartRecorder({});
    FreeToolArrays();
    platform::headless::Uninstall();
    g_languageEnglish = 0;
    NcFixture::TearDown();
  }

  // Slot n holds a flat end mill of diameter 10 with the given shift.
  static void DefineTool(int32_t n, float shift = 0.0f) {
    g_toolDefinitions[n] = ToolDefinition{};
    g_toolDefinitions[n].present = 1;
    g_toolDefinitions[n].dims[0] = 10.0f;
    g_toolShift[n] = shift;
    g_toolPen[n] = 1;
  }

  // Writes the program and checks it under the controller table text, from
  // the machine zero (where the shell puts the tool back after a check).
  bool Check(const std::string& ctl, const std::string& program) {
    ReadCtl("DECIMAL POINT = NORMAL\n" + ctl);
    if (HasFatalFailure()) return false;
    for (double& v : g_toolPosition) v = 0.0;
    SetNcPath(Folder().Write("check.nc", program));
    return CheckNcData(platform::kNoWindow);
  }

  static void SetNcPath(const std::string& path) {
    EXPECT_LT(path.size(), sizeof g_ncPath);
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", path.c_str());
  }
};
