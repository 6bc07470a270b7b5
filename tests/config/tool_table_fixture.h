// A tool table test: fresh tool arrays, the start-up state the reader sees,
// tables written into a private folder, and a mark on the current tool that
// shows whether the reader made a tool current.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "config/arbor_table.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "config/tool_table.h"
#include "cutting/tool_assembly.h"
#include "tests/platform/temp_folder.h"
#include "work/work_grid.h"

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
    g_arborClearance = 0;
    g_arborCheck = 0;
    MarkCurrentTool();
  }

  void TearDown() override { FreeToolArrays(); }

  // A current tool no slot holds: a later SetCurrentTool replaces it.
  static void MarkCurrentTool() {
    g_currentTool = ToolDefinition{};
    g_currentTool.kind = -1;
    g_currentTool.dims[0] = -1.0f;
  }

  // The current tool is a copy of slot tool.
  static void ExpectCurrentToolIs(int32_t tool) {
    EXPECT_EQ(g_currentTool.present, g_toolDefinitions[tool].present) << "tool " << tool;
    EXPECT_EQ(g_currentTool.kind, g_toolDefinitions[tool].kind) << "tool " << tool;
    EXPECT_EQ(g_currentTool.dims[0], g_toolDefinitions[tool].dims[0]) << "tool " << tool;
  }

  static void UseMaxMagazine(int32_t maxMagazine) {
    g_maxMagazine = maxMagazine;
    AllocateToolArrays();
  }

  // Writes the tool table (a name relative to the private folder) and reads it.
  void ReadTtl(const std::string& text, const std::string& name = "atc.ttl") {
    ASSERT_NO_FATAL_FAILURE(SetTtlPath(Write(name, text)));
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

 private:
  TempFolder temp_;
};

// Compares the eight dims of a tool.
inline void ExpectDims(const ToolDefinition& tool, const std::vector<float>& dims) {
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(tool.dims[i], dims[i]) << "dims[" << i << "]";
}
