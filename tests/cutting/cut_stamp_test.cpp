#include <cmath>

#include "app/run_state.h"
#include "app/title_status.h"
#include "cut_fixture.h"
#include "nc/nc_state.h"

namespace {

class CutStampTest : public CutTest {};


// A flat tool plunged 5 deep: exact heights (nodes exactly R away are only
// grazed), the volume weighted by border and corner nodes, and a second
// identical stamp cuts nothing.
TEST_F(CutStampTest, FlatPlungeHeightsAndVolume) {
  MakeWork(21, 21, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_toolLimits[1].type = TOOL_LIMIT_LIMIT;  // the volume is summed
  struct Case {
    double x, y;
  };
  for (const Case& c : {Case{10.0, 10.0}, Case{0.0, 0.0}, Case{20.0, 7.0}}) {
    MakeWork(21, 21, 1.0, 5.0f);
    StampAt(c.x, c.y, 0.0);
    double expected = 0.0;
    for (int32_t iy = 0; iy < 21; ++iy)
      for (int32_t ix = 0; ix < 21; ++ix) {
        const double r2 = (ix - c.x) * (ix - c.x) + (iy - c.y) * (iy - c.y);
        const bool inside = r2 < 4.0;
        EXPECT_EQ(heights[At(ix, iy)], inside ? 0.0f : 5.0f) << ix << "," << iy;
        if (!inside) continue;
        double w = 5.0;
        if (ix == 0 || ix == 20) w *= 0.5;
        if (iy == 0 || iy == 20) w *= 0.5;
        expected += w;
      }
    EXPECT_DOUBLE_EQ(g_cutVolume, expected);
    EXPECT_EQ(g_cutDone, 1u);
    EXPECT_EQ(g_workState, 2u);
    StampAt(c.x, c.y, 0.0);
    EXPECT_EQ(g_cutDone, 0u);
    EXPECT_EQ(g_cutVolume, 0.0);
    EXPECT_EQ(g_cutDirection, CUT_DIRECTION_NONE);
  }
  // Interior: 9 nodes closer than r = 2, 5 mm each.
  MakeWork(21, 21, 1.0, 5.0f);
  StampAt(10.0, 10.0, 0.0);
  EXPECT_DOUBLE_EQ(g_cutVolume, 9 * 5.0);
}

TEST_F(CutStampTest, FootprintCellBoxTable) {
  struct Case {
    const char* name;
    double x, y, r;
    int32_t sweep;
    double dx, dy;
    int32_t inside, x0, x1, y0, y1;
  };
  const Case cases[] = {
      {"inside", 5.3, 4.6, 2.0, 0, 0, 0, 1, 4, 7, 3, 6},
      {"off the left", -1.5, 5.0, 2.0, 0, 0, 0, 1, -3, 0, 3, 7},
      {"off the right", 10.5, 5.0, 2.0, 0, 0, 0, 1, 9, 12, 3, 7},
      {"wholly off the left", -3.0, 5.0, 2.0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"wholly off the top", 5.0, 13.0, 2.0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"wholly off the right", 12.5, 5.0, 2.0, 0, 0, 0, 0, 0, 0, 0, 0},
      {"sweep +X", 5.0, 5.0, 2.0, 1, 0.5, 0, 1, 5, 7, 3, 7},
      {"sweep -X", 5.0, 5.0, 2.0, -1, -0.5, 0, 1, 3, 5, 3, 7},
      {"sweep +Y", 5.0, 5.0, 2.0, 2, 0, 1.5, 1, 3, 7, 4, 7},
      {"sweep -Y", 5.0, 5.0, 2.0, -2, 0, -1.5, 1, 3, 7, 3, 6},
  };
  for (const Case& c : cases) {
    const double centre[2] = {c.x, c.y};
    int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    const int32_t inside = ComputeFootprintCellBox(centre, c.r, 1.0, 11, 11, c.sweep, c.dx, c.dy, &x0, &x1, &y0, &y1);
    EXPECT_EQ(inside, c.inside) << c.name;
    if (!inside) continue;
    EXPECT_EQ(x0, c.x0) << c.name;
    EXPECT_EQ(x1, c.x1) << c.name;
    EXPECT_EQ(y0, c.y0) << c.name;
    EXPECT_EQ(y1, c.y1) << c.name;
  }
  // A radius below half the pitch between two nodes: an empty box, nothing cut.
  const double between[2] = {5.5, 5.5};
  int32_t x0, x1, y0, y1;
  ASSERT_EQ(ComputeFootprintCellBox(between, 0.3, 1.0, 11, 11, 0, 0, 0, &x0, &x1, &y0, &y1), 1);
  EXPECT_GT(x0, x1);
  EXPECT_GT(y0, y1);
  MakeWork(11, 11, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {0.6f});
  StampAt(5.5, 5.5, 0.0);
  EXPECT_EQ(g_cutDone, 0u);
  for (float h : heights) EXPECT_EQ(h, 5.0f);
}

// A tool off the grid still cuts the columns it reaches: off the left the
// right half starts at column 0, off the right the centre is clamped.
TEST_F(CutStampTest, TipOffTheGridSides) {
  MakeWork(11, 11, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  StampAt(-1.5, 5.0, 0.0);
  EXPECT_EQ(heights[At(0, 5)], 0.0f);
  EXPECT_EQ(heights[At(1, 5)], 5.0f);  // 2.5 from the axis
  StampAt(11.5, 5.0, 0.0);
  EXPECT_EQ(heights[At(10, 5)], 0.0f);
  EXPECT_EQ(heights[At(9, 5)], 5.0f);
}

TEST_F(CutStampTest, TipAboveTopResetsByRunMode) {
  MakeWork(11, 11, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  struct Case {
    int32_t runMode, drawFlag, reset;
  };
  for (const Case& c : {Case{1, 1, 1}, Case{1, 0, 1}, Case{2, 1, 1}, Case{2, 0, 0}, Case{3, 1, 0}}) {
    g_runMode = c.runMode;
    g_cutDone = 1;
    g_dirtyMinX = g_dirtyMinY = 5;
    g_dirtyMaxX = g_dirtyMaxY = 7;
    StampAt(5.0, 5.0, 5.5, 0, 0, 0, c.drawFlag);
    EXPECT_EQ(g_cutDone, 0u);
    EXPECT_EQ(g_dirtyMinX, c.reset ? DIRTY_MIN_RESET : 5) << c.runMode << c.drawFlag;
    EXPECT_EQ(g_dirtyMaxY, c.reset ? DIRTY_MAX_RESET : 7) << c.runMode << c.drawFlag;
  }
  for (float h : heights) EXPECT_EQ(h, 5.0f);
}

// Footprint radius over ARBOR CHECK, clearance mode, an attachment, the
// ARBOR3 cone flag and OUTPUT's holder placed at the needed length.
TEST_F(CutStampTest, FootprintRadiusTable) {
  MakeWork(11, 11, 1.0, 5.0f);
  g_toolClearance = 2;
  g_toolClearanceValue = 0.5;
  struct Case {
    const char* name;
    int32_t arborCheck, arborType, withAttachment, cone, clearance;
    double needed, tipZ, radius;
  };
  const Case cases[] = {
      {"NO", 0, -1, 0, 0, 0, 0, -30, 2.0},
      {"NO clearance", 0, 0, 0, 0, 1, 0, -30, 2.5},
      {"no arbor, shank = cut", 3, -1, 0, 0, 0, 0, -30, 2.0},
      {"no arbor, clearance", 3, -1, 0, 0, 1, 0, -30, 2.5},
      {"arbor not reaching", 3, 0, 0, 0, 0, 0, -4, 2.0},
      {"arbor level 1", 3, 0, 0, 0, 0, 0, -6, 5.0},
      {"arbor level 2", 3, 0, 0, 0, 1, 0, -30, 15.0},
      {"OUTPUT at needed 0", 1, 0, 0, 0, 0, 0, -30, 15.0},
      {"OUTPUT at needed 20", 1, 0, 0, 0, 0, 20, -30, 5.0},
      {"CUT", 2, 0, 0, 0, 0, 0, -6, 5.0},
      {"ARBOR3 step", 3, 2, 0, 0, 0, 0, -6, 5.0},
      {"ARBOR3 cone", 3, 2, 0, 1, 0, 0, -6, 10.0},
      {"attachment", 3, 0, 1, 0, 0, 0, -46, 20.0},
      {"attachment above", 3, 0, 1, 0, 0, 0, -40, 15.0},
  };
  for (const Case& c : cases) {
    g_arborCheck = c.arborCheck;
    DefineTool(1, TOOL_KIND_FLAT, {4.0f});
    SetLength(1, TOOL_LENGTH_LENGTH, {10.0f});
    if (c.arborType == ARBOR_TYPE_ARBOR3) {
      SetArbor(1, ARBOR_TYPE_ARBOR3, {10.0f, 20.0f}, {20.0f}, {c.cone});
    } else if (c.arborType >= 0) {
      SetArbor(1, c.arborType, {10.0f, 30.0f}, {20.0f, 20.0f});
    }
    g_attachmentCount = 0;
    if (c.withAttachment) MountAttachment({40.0f}, {10.0f});
    SetCurrentTool(1, 0, 1.0);
    g_checkNeededLength = c.needed;
    EXPECT_DOUBLE_EQ(ComputeStampRadius(c.tipZ, c.clearance), c.radius) << c.name;
  }
}

// Direction bits and summary over the step kinds, with the pen and the
// outside mark.
TEST_F(CutStampTest, DirectionAndAttributes) {
  UseTool(TOOL_KIND_FLAT, {4.0f});
  struct Case {
    const char* name;
    double dx, dy;
    int32_t onlyRowsBelow;  // work stands only where the node lies south of the tip
    int32_t summary;
  };
  const Case cases[] = {
      {"+X both sides", 0.5, 0.0, 0, CUT_DIRECTION_MIXED},
      {"+X south side", 0.5, 0.0, 1, CUT_DIRECTION_DOWN},
      {"-X south side", -0.5, 0.0, 1, CUT_DIRECTION_UP},
      {"plunge", 0.0, 0.0, 0, CUT_DIRECTION_VERTICAL},
  };
  for (const Case& c : cases) {
    MakeWork(21, 21, 1.0, 5.0f);
    if (c.onlyRowsBelow)
      for (int32_t iy = 10; iy < 21; ++iy)
        for (int32_t ix = 0; ix < 21; ++ix) heights[At(ix, iy)] = -1.0f;
    for (uint8_t& a : attributes) a = 0x8F;  // outside mark, pen 7, paint
    StampAt(10.0, 10.0, 0.0, c.dx, c.dy, c.name[0] == 'p' ? -1.0 : 0.0);
    EXPECT_EQ(g_cutDirection, c.summary) << c.name;
    const uint8_t south = attributes[At(10, 9)];
    if (c.dx == 0.0) {
      EXPECT_EQ(south, 0xB2) << c.name;
    } else {
      EXPECT_EQ(south, c.dx > 0 ? 0xA2 : 0x92) << c.name;
    }
    if (!c.onlyRowsBelow && c.dx != 0.0) {
      EXPECT_EQ(attributes[At(10, 11)], c.dx > 0 ? 0x92 : 0xA2) << c.name;
      EXPECT_EQ(attributes[At(11, 10)], 0x82) << c.name;  // on the line of motion
    }
  }
  // A stepped cut in a FAST run: the byte is the pen code alone.
  g_fastMode = 1;
  MakeWork(21, 21, 1.0, 5.0f);
  for (uint8_t& a : attributes) a = 0xBF;
  StampAt(10.0, 10.0, 0.0, 0.5, 0.3, 0.0);
  EXPECT_EQ(attributes[At(10, 10)], 0x02);
  EXPECT_EQ(attributes[At(0, 0)], 0xBF);
}

// ARBOR CHECK with an arbor of radius 5 reaching 1 mm into the work. The
// node exactly R from the axis lies under the arbor, the node exactly 5 away
// on the arbor's rim.
TEST_F(CutStampTest, ArborCheckMatrix) {
  struct Case {
    int32_t arborCheck;
    float ringHeight;
    uint32_t flag;
    int32_t paintAround;  // the ring's 3x3 neighbourhood is painted
    double needed;
  };
  const Case cases[] = {
      {0, 5.0f, 0, 0, 0.0}, {1, 5.0f, 0, 0, 11.0}, {2, 4.0f, 0, 0, 0.0}, {3, 4.0f, 1, 1, 0.0}, {4, 4.0f, 1, 1, 0.0}};
  for (const Case& c : cases) {
    MakeWork(21, 21, 1.0, 5.0f);
    g_arborCheck = c.arborCheck;
    g_checkNeededLength = 0.0;
    g_paintMarkState = 0;
    DefineTool(1, TOOL_KIND_FLAT, {4.0f});
    SetLength(1, TOOL_LENGTH_LENGTH, {10.0f});
    SetArbor(1, ARBOR_TYPE_ARBOR, {10.0f}, {20.0f});
    SetCurrentTool(1, 0, 1.0);
    StampAt(10.0, 10.0, -6.0);
    EXPECT_EQ(heights[At(10, 10)], -6.0f) << c.arborCheck;
    EXPECT_EQ(heights[At(11, 10)], -6.0f) << c.arborCheck;
    EXPECT_EQ(heights[At(12, 10)], c.ringHeight) << c.arborCheck;   // r = 2
    EXPECT_EQ(heights[At(14, 10)], c.ringHeight) << c.arborCheck;   // r = 4
    EXPECT_EQ(heights[At(15, 10)], 5.0f) << c.arborCheck;           // r = 5
    EXPECT_EQ(g_arborInterfered, c.flag) << c.arborCheck;
    EXPECT_EQ(g_taperInterfered | g_attachmentInterfered, 0u);
    EXPECT_EQ(attributes[At(14, 10)] & PENKI_MARK, c.arborCheck >= 2 ? 1 : 0) << c.arborCheck;
    EXPECT_EQ(attributes[At(15, 10)] & PENKI_MARK, c.paintAround) << c.arborCheck;
    EXPECT_EQ(attributes[At(16, 10)] & PENKI_MARK, 0) << c.arborCheck;
    EXPECT_EQ(attributes[At(10, 10)] & PENKI_MARK, 0) << c.arborCheck;
    EXPECT_EQ(g_paintMarkState, c.paintAround ? 2 : 0);
    EXPECT_DOUBLE_EQ(g_checkNeededLength, c.needed) << c.arborCheck;
    if (c.flag) {
      EXPECT_DOUBLE_EQ(g_contactMaxRadius, std::sqrt(20.0));  // the farthest node under the arbor
    }
  }
}

// OUTPUT with a LENGTH2 holder: a node 1.0 above the holder shifted to the
// needed under-neck length raises it by 1.0 and is not cut.
TEST_F(CutStampTest, OutputNeededUnderNeckLength) {
  MakeWork(21, 21, 1.0, 0.0f);
  heights[At(13, 10)] = 2.0f;
  g_workGridMax[2] = 2.0;
  g_arborCheck = 1;
  DefineTool(1, TOOL_KIND_FLAT, {4.0f});
  SetLength(1, TOOL_LENGTH_LENGTH2, {30.0f, 8.0f, 4.0f, 0.0f, 0.0f, 12.0f});
  SetCurrentTool(1, 0, 1.0);
  ASSERT_DOUBLE_EQ(g_toolShankRadius, 6.0);
  StampAt(10.0, 10.0, 0.0);
  EXPECT_DOUBLE_EQ(g_checkNeededLu, 1.0);
  EXPECT_EQ(heights[At(13, 10)], 2.0f);
  EXPECT_EQ(g_cutDone, 0u);
  EXPECT_EQ(g_checkTaperSlopeExtra, 0.0);
}

// A rapid move paints every cut node with its neighbours and records the
// contact radii; the run loop turns that into the rapid-move alarm.
TEST_F(CutStampTest, RapidPaintsAndRecordsContact) {
  MakeWork(21, 21, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_currentMoveRapid = 1;
  g_activeToolNo = 1;
  StampAt(10.0, 10.0, 4.0, 0.0, 0.0, -1.0);
  for (int32_t iy = 0; iy < 21; ++iy)
    for (int32_t ix = 0; ix < 21; ++ix) {
      bool near = false;
      for (int32_t ny = iy - 1; ny <= iy + 1; ++ny)
        for (int32_t nx = ix - 1; nx <= ix + 1; ++nx)
          near |= (nx - 10) * (nx - 10) + (ny - 10) * (ny - 10) < 4;
      EXPECT_EQ(attributes[At(ix, iy)] & PENKI_MARK, near ? 1 : 0) << ix << "," << iy;
    }
  EXPECT_EQ(g_paintMarkState, 2);
  EXPECT_DOUBLE_EQ(g_contactMinRadius, 0.0);
  EXPECT_DOUBLE_EQ(g_contactMaxRadius, std::sqrt(2.0));
  EXPECT_EQ(g_contactToolNo, 1);
  EXPECT_EQ(g_contactPosition[2], 4.0);
}

TEST_F(CutStampTest, ClearanceContactStates) {
  g_toolClearance = 2;
  g_toolClearanceValue = 0.5;
  g_nc.motionMode = 0;
  // State 1: the grown tool touches the rim of a hole the tool fits in.
  MakeWork(21, 21, 1.0, 5.0f);
  for (int32_t iy = 0; iy < 21; ++iy)
    for (int32_t ix = 0; ix < 21; ++ix)
      if ((ix - 10) * (ix - 10) + (iy - 10) * (iy - 10) <= 4) heights[At(ix, iy)] = 0.0f;
  UseTool(TOOL_KIND_FLAT, {4.0f});
  StampAt(10.0, 10.0, 4.0);
  EXPECT_EQ(g_contactState, 1);
  EXPECT_EQ(g_cutDone, 0u);
  EXPECT_LT(g_contactMaxRadius, 2.6);
  EXPECT_GT(g_contactMaxRadius, 2.0);
  // State 2 in an optimising run: just above the work, within 0.1 mm.
  g_optimizeOutput = 1;
  UpdateEnvelopeMargin();
  MakeWork(21, 21, 1.0, 5.0f);
  StampAt(10.0, 10.0, 5.05);
  EXPECT_EQ(g_contactState, 0);  // the tip is above the work top: nothing is reached
  MakeWork(21, 21, 1.0, 5.0f);
  g_workGridMax[2] = 6.0;
  StampAt(10.0, 10.0, 5.05);
  EXPECT_EQ(g_contactState, 2);
  EXPECT_EQ(g_cutDone, 0u);
  EXPECT_DOUBLE_EQ(g_contactMinRadius, 0.0);
  // Outside clearance mode the state stays 0.
  g_optimizeOutput = 0;
  g_nc.motionMode = 1;
  UpdateEnvelopeMargin();
  StampAt(10.0, 10.0, 4.0);
  EXPECT_EQ(g_contactState, 0);
  EXPECT_EQ(g_cutDone, 1u);
}

TEST_F(CutStampTest, LineNumbersMinimisedAndStopCell) {
  MakeWork(21, 21, 1.0, 5.0f);
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_nc.ncExecLineNumber = 7;
  g_nc.cornerSubMove = 1;
  StampAt(10.0, 10.0, 3.0);
  EXPECT_EQ(lines[At(10, 10)], -7);
  g_nc.ncExecLineNumber = 8;
  g_nc.cornerSubMove = 0;
  StampAt(10.0, 10.0, 2.0);
  EXPECT_EQ(lines[At(10, 10)], 8);
  EXPECT_EQ(lines[At(0, 0)], 0);
  // No line-number layer: nothing is written there.
  SetCutKernelGrid(heights.data(), attributes.data(), nullptr, 21, 21, 20, 20, 1.0);
  g_nc.ncExecLineNumber = 9;
  StampAt(10.0, 10.0, 1.0);
  EXPECT_EQ(lines[At(10, 10)], 8);
  SetCutKernelGrid(heights.data(), attributes.data(), lines.data(), 21, 21, 20, 20, 1.0);

  // The stop cell: once per NC line.
  g_stopCell = static_cast<int64_t>(At(10, 10));
  g_nc.ncLineNumber = 5;
  StampAt(10.0, 10.0, 0.0);
  EXPECT_EQ(g_watchedCellCut, 1u);
  EXPECT_EQ(g_watchedCellLine, 5);
  g_watchedCellCut = 0;
  StampAt(10.0, 10.0, -1.0);
  EXPECT_EQ(g_watchedCellCut, 0u);
  g_nc.ncLineNumber = 6;
  StampAt(10.0, 10.0, -2.0);
  EXPECT_EQ(g_watchedCellCut, 1u);
  EXPECT_EQ(g_watchedCellLine, 6);
  // Exact Z: only while the cell still has its picked height.
  g_watchedCellCut = 0;
  g_watchCellExactZ = 1;
  g_stopCellZ = 1.0f;
  g_nc.ncLineNumber = 7;
  StampAt(10.0, 10.0, -3.0);
  EXPECT_EQ(g_watchedCellCut, 0u);
}

// Screen positions no projection gives: a node still holding it was not
// projected.
constexpr int16_t UNPROJECTED = 12345;

int32_t ProjectedNodes(const std::vector<int16_t>& screen) {
  int32_t count = 0;
  for (size_t i = 0; i < screen.size() / 2; ++i) count += screen[i] != UNPROJECTED;
  return count;
}

TEST_F(CutStampTest, MinimisedWritesHeightsOnly) {
  MakeWork(21, 21, 1.0, 5.0f);
  std::vector<int16_t> screen(2 * heights.size(), UNPROJECTED);
  g_workScreenXY = screen.data();
  UseTool(TOOL_KIND_FLAT, {4.0f});
  g_stopCell = static_cast<int64_t>(At(10, 10));
  g_nc.ncLineNumber = 3;

  g_minimized = 1;
  StampAt(10.0, 10.0, 3.0);
  EXPECT_EQ(heights[At(10, 10)], 3.0f);
  EXPECT_EQ(ProjectedNodes(screen), 0);
  EXPECT_EQ(g_watchedCellCut, 0u);
  EXPECT_EQ(g_dirtyMinX, DIRTY_MIN_RESET);

  // Shown: every cut node projected; the rectangle holds old and new places.
  g_minimized = 0;
  StampAt(10.0, 10.0, 2.0);
  EXPECT_EQ(ProjectedNodes(screen), 9);
  EXPECT_EQ(g_watchedCellCut, 1u);
  EXPECT_EQ(g_dirtyMaxX, UNPROJECTED);
  EXPECT_LE(g_dirtyMinX, screen[At(10, 10)]);
  // Run mode 3: no projection.
  g_runMode = 3;
  std::fill(screen.begin(), screen.end(), UNPROJECTED);
  StampAt(10.0, 10.0, 1.0, 0, 0, 0, 0);
  EXPECT_EQ(heights[At(10, 10)], 1.0f);
  EXPECT_EQ(ProjectedNodes(screen), 0);
  g_workScreenXY = nullptr;
}

TEST_F(CutStampTest, ChecksOfFluteLengthAndChip) {
  // HEIGHT CHECK stop level: work above the flutes is reported.
  MakeWork(21, 21, 1.0, 5.0f);
  g_heightCheck = 3;
  UseTool(TOOL_KIND_FLAT, {4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 3.0f});
  StampAt(10.0, 10.0, 1.0);
  EXPECT_EQ(g_overLengthInterfered, 1u);
  EXPECT_EQ(g_paintMarkState, 2);
  // OUTPUT measures the needed flute length instead.
  MakeWork(21, 21, 1.0, 5.0f);
  g_heightCheck = 1;
  g_paintMarkState = 0;
  StampAt(10.0, 10.0, 1.0);
  EXPECT_EQ(g_overLengthInterfered, 0u);
  EXPECT_DOUBLE_EQ(g_checkNeededFluteLength, 4.0);
  // A VERTICAL tool cutting with its centre: OVER CHIP.
  g_heightCheck = 0;
  g_chipCheckMode = 3;
  MakeWork(21, 21, 1.0, 5.0f);
  UseTool(TOOL_KIND_VERTICAL, {4.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 10.0f});
  StampAt(10.0, 10.0, 1.0);
  EXPECT_EQ(g_chipInterfered, 1u);
  g_chipCheckMode = 1;
  MakeWork(21, 21, 1.0, 5.0f);
  StampAt(10.0, 10.0, 1.0);
  EXPECT_EQ(g_chipInterfered, 0u);
  EXPECT_DOUBLE_EQ(g_checkNeededTipWidth, 2.0);
}

}  // namespace
