// The one-pass work edits: Z shift, Z range, crop, rotate and mirror, move.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "config/work_box.h"
#include "offset_fixture.h"
#include "work/view_camera.h"
#include "work/work_edits.h"

namespace {

// Runs the work edits on small grids whose results can be worked out by hand. The edit settings
// are reset on both sides of a test, inside the base set-up and tear-down, so they do not leak
// into the next one.
class WorkEdit : public OffsetFixture {
 protected:
  void SetUp() override {
    OffsetFixture::SetUp();
    ResetWorkEditSettings();
  }
  void TearDown() override {
    ResetWorkEditSettings();
    OffsetFixture::TearDown();
  }

  // A 12 x 9 work at pitch 0.5 from (10, 20), base -5, heights ix + iy / 4,
  // attributes and lines by index; the backup taken as every command does.
  static void MakeEditWork(uint32_t keepBackup = 1) {
    // Set before MakeShapedWork, which allocates the grid. With 0 there is no backup for an edit
    // to read, so it has to work in place. The highest node is (11, 8), at 11 + 8 / 4 = 13.
    g_keepBackupLayers = keepBackup;
    MakeShapedWork(12, 9, [](int ix, int iy) { return ix + iy * 0.25; }, 0.5);
    SaveWorkBackup();
  }

  // What the shell does after a quarter turn: nx and ny exchanged, the
  // maxima from the exchanged sizes.
  static void ExchangeSizes() {
    // The sizes are exchanged first because the derived geometry and both maxima are computed from
    // them: spans of 5.5 and 4 become 4 and 5.5.
    std::swap(g_workNx, g_workNy);
    UpdateDerivedWorkGeometry();
    g_workGridMax[0] = g_workBoxMax[0] = (g_workNx - 1) * g_workPitch + g_workOrigin[0];
    g_workGridMax[1] = g_workBoxMax[1] = (g_workNy - 1) * g_workPitch + g_workOrigin[1];
  }

  static float HeightAt(int ix, int iy) { return g_workHeights[iy * g_workNx + ix]; }
};

TEST_F(WorkEdit, ZShiftUpKeepsBaseAndDownFollowsTheLowestNode) {
  MakeEditWork();
  g_paintMarkState = 2;
  g_offsetValue = 2.0f;
  ASSERT_EQ(ShiftWorkZ(), 1);
  EXPECT_EQ(HeightAt(3, 4), 3.0f + 1.0f + 2.0f);
  EXPECT_EQ(g_workGridMax[2], 11.0 + 2.0 + 2.0);
  // The lowest node rises from 0 to 2 and stays above -5, so the base does not move. The second
  // shift takes it from 2 to -7, below the base, which then follows.
  EXPECT_EQ(g_workOrigin[2], -5.0);
  EXPECT_EQ(g_workBottomZ, -5.0);
  EXPECT_EQ(g_paintMarkState, 0);
  EXPECT_EQ(g_workAttributes[7], 0);
  EXPECT_EQ(g_workLineNumbers[7], 0);

  SaveWorkBackup();
  g_offsetValue = -9.0f;
  ASSERT_EQ(ShiftWorkZ(), 1);
  EXPECT_EQ(HeightAt(0, 0), 2.0f - 9.0f);
  EXPECT_EQ(g_workGridMax[2], 15.0 - 9.0);
  EXPECT_EQ(g_workOrigin[2], -7.0);
  EXPECT_EQ(g_workBottomZ, -7.0);
}

TEST_F(WorkEdit, PaintedZShiftMovesOnlyPaintedNodes) {
  MakeEditWork();
  // Even indices are painted and odd ones are not. The highest node has index 8 * 12 + 11 = 107,
  // which is odd, so the top stays at 13. The backup is taken again afterwards so that it holds
  // these marks.
  for (uint64_t i = 0; i < g_workCellCount; ++i) g_workAttributes[i] = i % 2 == 0 ? PENKI_MARK | 0x04 : 0x04;
  SaveWorkBackup();
  g_offsetValue = -20.0f;
  ASSERT_EQ(ShiftPaintedCellsZ(), 1);
  EXPECT_EQ(HeightAt(0, 0), -20.0f);
  EXPECT_EQ(g_workAttributes[0], 0);
  EXPECT_EQ(g_workLineNumbers[0], 0);
  EXPECT_EQ(HeightAt(1, 0), 1.0f);
  EXPECT_EQ(g_workAttributes[1], 0x04);
  EXPECT_EQ(g_workLineNumbers[1], 2);
  EXPECT_EQ(g_workGridMax[2], 11.0 + 2.0);  // the highest node is unpainted
  EXPECT_EQ(g_workBottomZ, -20.0);
}

// One case of the rule table. In these cases the top becomes the larger of Z-Cut and Z-Min, even
// when no node reaches it, and the base becomes Z-Min.
struct ZRangeCase {
  const char* name;
  float zCut, zMin;
  int32_t toBottom, bottomToMinimum;
  std::vector<std::pair<float, float>> heights;  // before, after
  double top, base;
  int32_t paintState;  // 1 becomes 2, or 0 when no node stayed unchanged
};

// Nodes of one row at pitch 0.5, base -5; what the Z range makes of them.
TEST_F(WorkEdit, ZRangeRuleTable) {
  const std::vector<ZRangeCase> cases = {
      {"clamp to Z-Cut", 3.0f, -5.0f, 0, 0, {{1.0f, 1.0f}, {3.0f, 3.0f}, {4.0f, 3.0f}}, 3.0, -5.0, 2},
      {"cut part falls to the base", 3.0f, -5.0f, 1, 0, {{1.0f, 1.0f}, {3.0f, -5.0f}, {4.0f, -5.0f}}, 3.0, -5.0, 2},
      {"bottom part to Z-Min", 9.0f, -2.0f, 0, 1, {{-5.0f, -2.0f}, {-3.0f, -2.0f}, {1.0f, 1.0f}}, 9.0, -2.0, 2},
      // Z-Min above the old base: a node fallen to the base stops at Z-Min.
      {"fallen node stops at Z-Min", 3.0f, -1.0f, 1, 0, {{1.0f, 1.0f}, {4.0f, -1.0f}, {-3.0f, -1.0f}}, 3.0, -1.0, 2},
      // Z-Min above Z-Cut: clamped nodes end at Z-Min, which is the top.
      {"Z-Min above Z-Cut", 2.0f, 3.0f, 0, 0, {{1.0f, 3.0f}, {4.0f, 3.0f}, {2.5f, 3.0f}}, 3.0, 3.0, 0},
  };
  for (const ZRangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The number of pairs gives the width, and both rows hold the same heights. The checks read
    // row 1, where attributes start at 3 or more, so a 0 there shows that the edit cleared it.
    MakeShapedWork(static_cast<int32_t>(c.heights.size()), 2, [&](int ix, int) { return c.heights[ix].first; }, 0.5);
    g_xyzCutZValue = c.zCut;
    g_xyzCutZMin = c.zMin;
    g_xyzCutToBottom = c.toBottom;
    g_xyzCutBottomToMinimum = c.bottomToMinimum;
    g_paintMarkState = 1;
    ASSERT_EQ(CutWorkByZRange(), 1);
    for (size_t ix = 0; ix < c.heights.size(); ++ix) {
      EXPECT_EQ(HeightAt(static_cast<int>(ix), 1), c.heights[ix].second) << ix;
      const bool changed = c.heights[ix].first != c.heights[ix].second;
      if (changed) {
        EXPECT_EQ(g_workAttributes[g_workNx + ix], 0) << ix;
      }
    }
    EXPECT_EQ(g_workGridMax[2], c.top);
    EXPECT_EQ(g_workOrigin[2], c.base);
    EXPECT_EQ(g_workBottomZ, c.base);
    EXPECT_EQ(g_paintMarkState, c.paintState);
  }
}

TEST_F(WorkEdit, ZRangeAboveTheWorkChangesNothingAndKeepsThePaintState) {
  MakeEditWork();
  const Layers before = Current();
  g_paintMarkState = 1;
  g_xyzCutZValue = 50.0f;
  g_xyzCutZMin = -5.0f;
  // Z-Cut 50 is above the top of 13 and Z-Min equals the base, so no node changes: the paint state
  // stays 1 instead of turning 2, and the top must not become 50.
  ASSERT_EQ(CutWorkByZRange(), 1);
  EXPECT_EQ(Current().heights, before.heights);
  EXPECT_EQ(Current().attributes, before.attributes);
  EXPECT_EQ(g_paintMarkState, 1);
  ASSERT_EQ(CropWork(10.0, 20.0, g_workGridMax[0], g_workGridMax[1]), 1);
  EXPECT_EQ(Current().heights, before.heights);
  EXPECT_EQ(g_workGridMax[2], before.top);  // the crop's Z step was skipped
}

TEST_F(WorkEdit, ZRangeChangingEveryNodeClearsThePaintState) {
  MakeEditWork();
  g_paintMarkState = 1;
  g_xyzCutZValue = -10.0f;
  g_xyzCutZMin = -20.0f;
  ASSERT_EQ(CutWorkByZRange(), 1);
  EXPECT_EQ(g_paintMarkState, 0);
}

TEST_F(WorkEdit, CropToTheWholeGridKeepsGridAndView) {
  MakeEditWork();
  g_xyzCutZValue = 50.0f;
  g_xyzCutZMin = -5.0f;
  g_viewCentreX = 3.0;
  g_viewCentreY = 2.0;
  const Layers before = Current();
  ASSERT_EQ(CropWork(10.0, 20.0, 15.5, 24.0), 1);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(g_workNx, 12);
  EXPECT_EQ(g_workNy, 9);
  EXPECT_EQ(g_viewCentreX, 3.0);
  EXPECT_EQ(g_viewCentreY, 2.0);
}

TEST_F(WorkEdit, CropAwayTenColumnsMovesTheViewByTheirWidth) {
  g_keepBackupLayers = 1;
  MakeShapedWork(30, 6, [](int ix, int iy) { return ix * 0.1 + iy; }, 0.5);
  SaveWorkBackup();
  g_xyzCutZValue = 50.0f;
  g_xyzCutZMin = -5.0f;
  g_viewCentreX = 7.0;
  ASSERT_EQ(CropWork(15.0, 20.0, 24.5, 22.5), 1);
  // The view centre is relative to the origin: 10 + 7 and 15 + 2 are both world X 17.
  EXPECT_EQ(g_viewCentreX, 7.0 - 10 * 0.5);
  EXPECT_EQ(g_workNx, 20);
  EXPECT_EQ(g_workNy, 6);
  EXPECT_EQ(g_workOrigin[0], 15.0);
  EXPECT_EQ(g_workBoxMin[0], 15.0);
  EXPECT_EQ(g_workGridMax[0], 24.5);
  EXPECT_EQ(HeightAt(0, 3), static_cast<float>(10 * 0.1 + 3));
  // Line numbers move with their nodes: new node (0, 3), index 60, was node (10, 3), index 100,
  // and carries 101.
  EXPECT_EQ(g_workLineNumbers[3 * 20 + 0], 3 * 30 + 10 + 1);
  EXPECT_EQ(g_workGridMax[2], static_cast<double>(HeightAt(19, 5)));
}

TEST_F(WorkEdit, CropInPlaceEqualsCropFromTheBackup) {
  std::vector<Layers> results;
  // Columns 2 to 9 and rows 2 to 7 remain. In place, new index 0 comes from old 26 and new 47 from
  // old 93, so copying in rising order reads a node before it is overwritten.
  for (const uint32_t keepBackup : {1u, 0u}) {
    MakeEditWork(keepBackup);
    g_xyzCutZValue = 8.0f;
    g_xyzCutZMin = 0.5f;
    ASSERT_EQ(CropWork(11.0, 21.0, 14.5, 23.5), 1);
    EXPECT_EQ(g_workNx, 8);
    EXPECT_EQ(g_workNy, 6);
    results.push_back(Current());
    FreeWorkGrid();
  }
  EXPECT_EQ(results[0], results[1]);
  EXPECT_EQ(results[0].heights.size(), 8u * 6u);
}

TEST_F(WorkEdit, CropRectanglePastTheGridIsClamped) {
  MakeEditWork();
  g_xyzCutZValue = 50.0f;
  g_xyzCutZMin = -5.0f;
  ASSERT_EQ(CropWork(-100.0, 22.0, 1000.0, 1000.0), 1);
  EXPECT_EQ(g_workNx, 12);
  EXPECT_EQ(g_workNy, 5);
  EXPECT_EQ(g_workOrigin[0], 10.0);
  EXPECT_EQ(g_workGridMax[0], 15.5);
  EXPECT_EQ(g_workGridMax[1], 24.0);
  EXPECT_EQ(HeightAt(0, 0), 1.0f);
  // Fewer than 2 x 2 nodes: nothing changes.
  const Layers before = Current();
  // The first rectangle is one column wide and the second lies wholly past the grid.
  EXPECT_EQ(CropWork(12.0, 22.0, 12.0, 24.0), 0);
  EXPECT_EQ(CropWork(5000.0, 22.0, 6000.0, 24.0), 0);
  EXPECT_EQ(Current(), before);
}

// Each rotation or mirror repeated until it returns gives every layer, the
// origin and the grid maximum back exactly; a marked node lands at the
// table's world position after one step.
TEST_F(WorkEdit, RotationsAndMirrorsReturnExactly) {
  struct Case {
    int32_t mode;
    int repeats;
    double markX, markY;  // world XY of the node first at (13, 21)
  };
  for (const uint32_t keepBackup : {1u, 0u}) {
    // The turns and mirrors are about the world origin: mode 1 maps (x, y) to (-y, x), 2 to (-x,
    // -y), 3 to (y, -x), 4 to (-x, y) and 5 to (x, -y). Quarter turns need four steps to return,
    // the others two. Coordinates are multiples of 0.5, so exact comparison works.
    for (const Case c : {Case{1, 4, -21.0, 13.0}, Case{2, 2, -13.0, -21.0}, Case{3, 4, 21.0, -13.0},
                         Case{4, 2, -13.0, 21.0}, Case{5, 2, 13.0, -21.0}}) {
      SCOPED_TRACE(testing::Message() << "mode " << c.mode << " backup " << keepBackup);
      MakeEditWork(keepBackup);
      // Rotating zeroes the line numbers, so they are zeroed before the reference copy; otherwise
      // the final comparison could not match.
      ClearCellLineNumbers();
      const uint64_t marked = 2 * 12 + 6;  // (13, 21) at pitch 0.5 from (10, 20)
      // The other attributes are at most 107, the highest index, so the search below finds this
      // node.
      g_workAttributes[marked] = 0xFF;
      const Layers before = Current();
      const double origin[2] = {g_workOrigin[0], g_workOrigin[1]};
      const double gridMax[2] = {g_workGridMax[0], g_workGridMax[1]};
      g_rotateMirrorMode = c.mode;
      for (int k = 0; k < c.repeats; ++k) {
        SaveWorkBackup();
        ASSERT_EQ(RotateOrMirrorWork(), 1);
        // Must precede the position check, which splits the index by the new width. After mode 1
        // the mark is at index 60, column 6 and row 6 of a grid 9 wide with origin (-24, 10),
        // giving (-21, 13).
        if (c.mode == 1 || c.mode == 3) ExchangeSizes();
        if (k != 0) continue;
        const uint8_t* hit = std::find(g_workAttributes, g_workAttributes + g_workCellCount, 0xFF);
        const int64_t index = hit - g_workAttributes;
        EXPECT_EQ(g_workOrigin[0] + (index % g_workNx) * g_workPitch, c.markX);
        EXPECT_EQ(g_workOrigin[1] + (index / g_workNx) * g_workPitch, c.markY);
      }
      EXPECT_EQ(Current(), before);
      EXPECT_EQ(g_workOrigin[0], origin[0]);
      EXPECT_EQ(g_workOrigin[1], origin[1]);
      EXPECT_EQ(g_workGridMax[0], gridMax[0]);
      EXPECT_EQ(g_workGridMax[1], gridMax[1]);
      FreeWorkGrid();
    }
  }
}

TEST_F(WorkEdit, RotationClearsLineNumbersAndRefusesUnknownModes) {
  MakeEditWork();
  g_rotateMirrorMode = 6;
  EXPECT_EQ(RotateOrMirrorWork(), 0);
  // Still index + 1: a refused mode leaves the line numbers alone.
  EXPECT_EQ(g_workLineNumbers[5], 6);
  g_rotateMirrorMode = 2;
  EXPECT_EQ(RotateOrMirrorWork(), 1);
  EXPECT_EQ(std::count(g_workLineNumbers, g_workLineNumbers + g_workCellCount, 0),
            static_cast<int64_t>(g_workCellCount));
}

TEST_F(WorkEdit, MoveToACornerKeepsHeightsAboveTheBottom) {
  MakeEditWork();
  const Layers before = Current();
  g_moveMode = 2;
  g_moveTarget[0] = -3.0;
  g_moveTarget[1] = 4.0;
  g_moveTarget[2] = 100.0;
  ASSERT_EQ(MoveWork(), 1);
  EXPECT_EQ(g_workOrigin[0], -3.0);
  EXPECT_EQ(g_workOrigin[1], 4.0);
  EXPECT_EQ(g_workOrigin[2], 100.0);
  EXPECT_EQ(g_workBottomZ, 100.0);
  EXPECT_EQ(g_workGridMax[0], -3.0 + 11 * 0.5);
  EXPECT_EQ(g_workGridMax[1], 4.0 + 8 * 0.5);
  EXPECT_EQ(g_workGridMax[2], before.top + 105.0);
  // The bottom goes from -5 to 100, so each node rises by 105. Attributes and line numbers
  // survive, unlike in a Z shift.
  for (uint64_t i = 0; i < g_workCellCount; ++i) EXPECT_EQ(g_workHeights[i], before.heights[i] + 105.0f);
  EXPECT_EQ(Current().attributes, before.attributes);
  EXPECT_EQ(Current().lines, before.lines);

  SaveWorkBackup();
  // Mode 1 adds a shift where mode 2 sets the origin: X becomes -3 + 1 = -2, the bottom 100 - 0.5,
  // and the heights end 105 - 0.5 = 104.5 above their first values.
  g_moveMode = 1;
  g_moveShift[0] = 1.0;
  g_moveShift[2] = -0.5;
  ASSERT_EQ(MoveWork(), 1);
  EXPECT_EQ(g_workOrigin[0], -2.0);
  EXPECT_EQ(g_workBottomZ, 99.5);
  EXPECT_EQ(g_workOrigin[2], 99.5);
  EXPECT_EQ(HeightAt(0, 0), before.heights[0] + 104.5f);
}

}  // namespace
