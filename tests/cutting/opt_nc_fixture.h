// The optimised-NC and cut-data writers driven step by step, the way the
// run loop drives them: a flat tool of diameter 4 over a small shaped work
// at pitch 1, the outputs in a fresh folder, U 1000 without decimal point,
// "OPT-CUT" OPTIMIZE and "OPT-AIRCUT" ESCAPE, "ESCAPE-HEIGHT" 3.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/controller_settings.h"
#include "config/exit_status.h"
#include "config/settings.h"
#include "cutting/cut_data.h"
#include "cutting/cut_results.h"
#include "cutting/nc_output.h"
#include "cutting/run_state.h"
#include "tool_fixture.h"

class OptNcTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    char pattern[] = "/tmp/vornak-optnc-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::snprintf(g_optNcDir, sizeof g_optNcDir, "%s", folder_.c_str());
    std::snprintf(g_cutDataDir, sizeof g_cutDataDir, "%s", folder_.c_str());
    std::snprintf(g_ncPath, sizeof g_ncPath, "%s", "/nc/PART.NC");
    g_optNc = 1;
    g_optNcAutoName = 0;
    std::snprintf(g_optNcSuffix, sizeof g_optNcSuffix, "%s", "ONC");
    std::snprintf(g_cutDataTextSuffix, sizeof g_cutDataTextSuffix, "%s", "TXT");
    std::snprintf(g_cutDataBinSuffix, sizeof g_cutDataBinSuffix, "%s", "BIN");
    g_cutData = 0;
    g_cutDataAutoName = 0;
    g_optCut = 1;
    g_optAircut = 1;
    g_vValue = 0;
    g_decimalPoint = 0;
    g_ncUnit = 1000;
    g_eorChar = '%';
    g_escapeWidth = 0.0f;
    g_escapeHeight = 3.0f;
    g_alarmToLog = 0;
    g_activeToolNo = 1;
    g_movePitch = 1.0;
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
    g_nc = NcState{};
    for (double& c : g_moveArcCentre) c = 0.0;
    ResetExitStatus();
    ResetNcOutputs();
    MakeGrid(41, 41, 0.0f);
    DefineTool(1, TOOL_KIND_FLAT, {4, 0, 0, 0, 0, 0, 0, 10});
    SetCurrentTool(1, 0, g_workPitch);
  }
  void TearDown() override {
    ResetNcOutputs();
    ResetExitStatus();
    g_optNc = 0;
    g_cutData = 0;
    g_optNcDir[0] = g_cutDataDir[0] = '\0';
    g_workHeights = nullptr;
    g_cellCoord = nullptr;
    g_workState = 0;
    g_nc = NcState{};
    std::filesystem::remove_all(folder_);
    ToolTest::TearDown();
  }

  // A shaped work of nx x ny nodes at pitch 1, all at one height.
  void MakeGrid(int32_t nx, int32_t ny, float height) {
    heights_.assign(static_cast<size_t>(nx) * ny, height);
    coords_.resize(std::max(nx, ny));
    for (size_t i = 0; i < coords_.size(); ++i) coords_[i] = static_cast<double>(i);
    g_workNx = nx;
    g_workNy = ny;
    g_workLastIx = nx - 1;
    g_workLastIy = ny - 1;
    g_workCellCount = heights_.size();
    g_workPitch = 1.0;
    g_workPitchSquared = 1.0;
    g_workHeights = heights_.data();
    g_cellCoord = coords_.data();
    g_workGridMax[0] = nx - 1.0;
    g_workGridMax[1] = ny - 1.0;
    g_workGridMax[2] = height;
    g_workState = 2;
  }
  float& At(int32_t ix, int32_t iy) { return heights_[static_cast<size_t>(iy) * g_workNx + ix]; }

  // The plain OPT-F table of the tool in use: feeds[0] above the threshold,
  // else feeds[1]; the first and last feed as SetCurrentTool takes them.
  static void UsePlainTable(float slow, float threshold, float fast) {
    g_toolFirstOptFeed = slow;
    g_toolAirCutFeed = fast;
    FeedOptimizeTable& t = g_currentFeedOptimize;
    t = FeedOptimizeTable{};
    t.present[0] = 1;
    t.count[0] = 1;
    t.feeds[0][0] = slow;
    t.feeds[0][1] = fast;
    t.thresholds[0][0] = threshold;
  }

  struct StepValues {
    int32_t kind = 1;  // 0 air, 1 cut
    double x = 0, y = 0, z = 0;
    int32_t motion = 1;
    int32_t line = 10;
    double feed = 1000.0;
    double amount = 0.0;
    int32_t direction = CUT_DIRECTION_MIXED;
    int32_t index = 1;
    int32_t number = 1;
  };
  // One step as the run loop hands it over.
  static void Step(const StepValues& v) {
    g_toolPosition[0] = v.x;
    g_toolPosition[1] = v.y;
    g_toolPosition[2] = v.z;
    g_nc.motionMode = v.motion;
    g_nc.ncLineNumber = g_nc.ncExecLineNumber = v.line;
    g_nc.feed = v.feed;
    g_cutAmount = v.amount;
    g_cutDirection = v.kind == 0 ? CUT_DIRECTION_NONE : v.direction;
    EmitNcOutputStep(v.kind, v.index, v.number);
  }
  static void AirStep(double x, double y, double z, int32_t line, int32_t motion = 0) {
    Step({.kind = 0, .x = x, .y = y, .z = z, .motion = motion, .line = line});
  }
  // A G92 block setting the start point.
  static void G92(double x, double y, double z) {
    g_nc.moveStart[0] = x;
    g_nc.moveStart[1] = y;
    g_nc.moveStart[2] = z;
    WriteG92Header();
  }

  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Closes the outputs and gives the optimised program.
  std::string CloseAndRead() {
    CloseNcOutputs();
    return ReadFile(Path("OPTNC.NC"));
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::string folder_;
  std::vector<float> heights_;
  std::vector<double> coords_;
};
