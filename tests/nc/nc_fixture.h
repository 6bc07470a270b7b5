// Each NC test starts from a fresh NC state record, the controller settings
// of a given controller table (written into a private folder), no shell run
// state and silent seams.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/editor_link.h"
#include "app/run_state.h"
#include "config/controller_settings.h"
#include "config/controller_table.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/table_scan.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "config/nc_tool_data.h"
#include "nc/nurbs_curve.h"
#include "tests/platform/temp_folder.h"

class NcFixture : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
    g_nc = NcState{};
    FreeNurbsBuffers();
    g_runMode = g_running = g_stopAtNextBlock = 0;
    g_editorShowsNc = 0;
    g_editorKind = 0;
    g_progressBar = 0;
    g_ncFileToolFound = g_ncFileToolLengthFound = g_ncToolLengthDefined = 0;
    for (double& v : g_toolPosition) v = 0.0;
    std::memset(g_lineBuffer, 0, LINE_BUFFER_MIN_BYTES);
  }

  void TearDown() override {
    CloseNcFile();
    FreeNurbsBuffers();
    g_readPlugins[0].path = nullptr;
    ASSERT_NO_FATAL_FAILURE(ReadCtl(""));
    FreeControllerReplaceRules();
  }

  // Reads text as the controller table (an empty text gives the defaults).
  void ReadCtl(const std::string& text) {
    std::string path = folder_.Write("test.ctl", text);
    ASSERT_LT(path.size(), sizeof g_ctlPath);
    std::memcpy(g_ctlPath, path.c_str(), path.size() + 1);
    ReadControllerTable();
    ASSERT_EQ(g_ctlStatus, 1);
  }

  // Writes bytes as the NC program and opens it.
  void OpenProgram(const std::string& bytes) {
    std::string path = folder_.Write("test.nc", bytes);
    ASSERT_TRUE(OpenNcFile(path.c_str()));
  }

  // The next block as text; "<end>" at the end of the data, "<error>" on a
  // character error.
  static std::string NextBlock() {
    if (ReadNextNcBlock() != 0) return g_lineBuffer;
    return g_nc.ncError != 0 ? "<error>" : "<end>";
  }

  static void SetLine(const std::string& text) {
    ReserveLineBuffer(text.size() + 2);
    std::memcpy(g_lineBuffer, text.c_str(), text.size() + 1);
  }

  const TempFolder& Folder() const { return folder_; }

 private:
  TempFolder folder_;
};
