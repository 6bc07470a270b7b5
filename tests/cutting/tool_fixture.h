// A current-tool test: fresh tool arrays, the settings the assembly reads at
// their defaults, and short ways to write a tool into a slot as the tool
// table reader stores it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "app/run_state.h"
#include "config/axis_mapping.h"
#include "config/cursors_pens.h"
#include "config/machine_table.h"
#include "config/settings.h"
#include "config/tool_records.h"
#include "cutting/tool_assembly.h"
#include "nc/nc_state.h"
#include "nc/nc_tool_data.h"
#include "config/tool_records.h"
#include "platform/canvas.h"
#include "work/work_grid.h"

inline constexpr double PI = 3.14159265358979323846;

class ToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_maxMagazine = 20;
    AllocateToolArrays();
    g_workPitch = 0.0;
    g_arborCheck = 3;
    g_arborClearance = 0;
    g_arborClearanceValue = 0.0;
    g_toolClearance = 0;
    g_toolClearanceValue = 0.0;
    g_fastMode = 0;
    g_optimizeOutput = 0;
    g_runMode = 0;
    g_toolDisplay = 0;
    g_toolTopColorMode = 0;
    g_attachmentCount = 0;
    g_initialAttachment = 0;
    for (int32_t i = 0; i <= MAX_ATTACHMENTS; ++i) {
      g_attachments[i] = AttachmentDefinition{};
      g_attachmentNumbers[i] = 0;
    }
    ResetCurrentTool();
    for (float& feed : g_machineMaximumFeedrate) feed = 10000.0f;
    g_planeAxisIndex1 = 0;
    g_planeAxisIndex2 = 1;
    g_toolAxisIndex = 2;
    for (double& v : g_nc.workCoordinateOrigin) v = 0.0;
  }

  void TearDown() override { FreeToolArrays(); }

  // Slot n holds a tool of that kind and dims, pen 1, no length, no arbor.
  static void DefineTool(int32_t n, int32_t kind, std::initializer_list<float> dims) {
    ToolDefinition& tool = g_toolDefinitions[n];
    tool = ToolDefinition{};
    tool.present = 1;
    tool.kind = kind;
    int32_t i = 0;
    for (float d : dims) tool.dims[i++] = d;
    g_toolLengths[n] = ToolLength{};
    g_toolArbors[n] = ArborDefinition{};
    g_toolFeedOptimize[n] = FeedOptimizeTable{};
    g_toolShift[n] = 0.0f;
    g_toolPen[n] = 1;
  }

  static void SetLength(int32_t n, int32_t kind, std::initializer_list<float> values) {
    g_toolLengths[n] = ToolLength{};
    g_toolLengths[n].kind = kind;
    int32_t i = 0;
    for (float v : values) g_toolLengths[n].values[i++] = v;
  }

  static void SetArbor(int32_t n, int32_t type, std::initializer_list<float> diameters,
                       std::initializer_list<float> heights, std::initializer_list<int32_t> codes = {}) {
    ArborDefinition& arbor = g_toolArbors[n];
    arbor = ArborDefinition{};
    arbor.loaded = 1;
    arbor.type = type;
    arbor.count = static_cast<int32_t>(heights.size());
    int32_t i = 0;
    for (float d : diameters) arbor.diameters[i++] = d;
    i = 0;
    for (float h : heights) arbor.heights[i++] = h;
    i = 0;
    for (int32_t c : codes) arbor.codes[i++] = c;
  }

  // Attachment number 4 as the machine's only one, mounted at the start.
  static void MountAttachment(std::initializer_list<float> widths, std::initializer_list<float> heights) {
    AttachmentDefinition& a = g_attachments[4];
    a = AttachmentDefinition{};
    a.shape = 1;
    a.steps = static_cast<int32_t>(widths.size());
    int32_t i = 0;
    for (float w : widths) a.widths[i++] = w;
    i = 0;
    for (float h : heights) a.heights[i++] = h;
    g_attachmentCount = 1;
    g_attachmentNumbers[1] = 4;
    g_initialAttachment = 1;
  }
};

// The current envelope's rise above the tip at radial distance r.
inline double Rise(double r) { return GetToolSurfaceZ(0.0, g_toolCornerCentreZ, r, r * r); }
