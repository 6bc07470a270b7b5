// A tool table test: fresh tool arrays, the start-up state the reader sees,
// tables written into a private folder, and a record of every request to
// make a tool current.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/arbor_table.h"
#include "config/settings.h"
#include "config/table_reader_seams.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "tests/platform/temp_folder.h"
#include "work/work_grid.h"

struct SetCurrentToolCall {
  int32_t tool;
  int32_t refreshDisplay;
  double pitch;
  bool operator==(const SetCurrentToolCall&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SetCurrentToolCall& call) {
  return out << "(" << call.tool << ", " << call.refreshDisplay << ", " << call.pitch << ")";
}

class TtlTest : public ::testing::Test {
 protected:
  static constexpr double PITCH = 0.25;

  void SetUp() override {
    ASSERT_FALSE(temp_.Path().empty());
    UseMaxMagazine(20);
    g_toolBasePoint = 0;
    g_commandLineTool = 0;
    g_noDisplay = 0;
    g_workPitch = PITCH;
    g_arbor = ArborDefinition{};
    g_atlPath[0] = '\0';
    calls_.clear();
    cornerCentreZPerTool_ = 0.0;
    g_setCurrentTool = [](int32_t tool, int32_t refreshDisplay, double pitch) {
      calls_.push_back({tool, refreshDisplay, pitch});
      // As the assembly would: heights that depend on the tool.
      g_toolCornerCentreZ = cornerCentreZPerTool_ * tool;
      g_toolProtrusion = 10.0 * tool;
    };
  }

  void TearDown() override {
    FreeToolArrays();
    g_setCurrentTool = nullptr;
  }

  static void UseMaxMagazine(int32_t maxMagazine) {
    g_maxMagazine = maxMagazine;
    AllocateToolArrays();
  }

  // Writes the tool table (a name relative to the private folder) and reads it.
  void ReadTtl(const std::string& text, const std::string& name = "atc.ttl") {
    SetTtlPath(Write(name, text));
    ReadToolTable();
  }

  void SetTtlPath(const std::string& path) {
    ASSERT_LT(path.size(), sizeof g_ttlPath);
    std::strcpy(g_ttlPath, path.c_str());
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(temp_.Join(name)).parent_path());
    return temp_.Write(name, text);
  }

  const TempFolder& Temp() const { return temp_; }

  static inline std::vector<SetCurrentToolCall> calls_;
  static inline double cornerCentreZPerTool_ = 0.0;

 private:
  TempFolder temp_;
};

// Compares the eight dims of a tool.
inline void ExpectDims(const ToolDefinition& tool, const std::vector<float>& dims) {
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(tool.dims[i], dims[i]) << "dims[" << i << "]";
}
