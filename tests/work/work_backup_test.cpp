/*
 * Checks that thinning samples the right nodes and that the backup swap behind the C key brings a
 * work back. A test shapes a grid, calls SaveWorkBackup, changes the live work by thinning or by
 * hand, then calls SwapWorkBackup, which exchanges live and saved state. All of this runs through
 * the work-grid globals, so the save must precede the change and expected values must be copied
 * out before the swap.
 */
#include <vector>

#include "work/work_load.h"
#include "work_fixture.h"

namespace {

class WorkBackupTest : public WorkFixture {};

// Gives each node of these grids its own height, since ix stays below 1000, in whole numbers that
// a float holds exactly. A wrong source node therefore shows as a wrong height: node (5, 2) is
// 2005.
double Ramp(int ix, int iy) { return ix + 1000.0 * iy; }

// Everything the backup and the C key move, to compare before and after.
struct WorkSnapshot {
  int32_t nx, ny, lastIx, lastIy, paintMarkState;
  uint64_t cells;
  double pitch, pitchSquared, bottom;
  uint32_t state;
  std::vector<double> geometry;  // origin, grid max, work coordinate origin, tool position
  // Raw addresses, so the defaulted comparison also fails when equal contents sit in the other
  // buffer of the pair.
  float* heights;
  uint8_t* attributes;
  std::vector<float> heightValues;
  std::vector<uint8_t> attributeValues;
  std::vector<double> cellCoord;
  bool operator==(const WorkSnapshot&) const = default;
};

// Reads g_workCellCount cells, so after changing a size call UpdateDerivedWorkGeometry first. Line
// numbers are not captured.
WorkSnapshot Snapshot() {
  WorkSnapshot s{g_workNx, g_workNy, g_workLastIx, g_workLastIy, g_paintMarkState, g_workCellCount,
                 g_workPitch, g_workPitchSquared, g_workBottomZ, g_workState, {},
                 g_workHeights, g_workAttributes,
                 std::vector<float>(g_workHeights, g_workHeights + g_workCellCount),
                 std::vector<uint8_t>(g_workAttributes, g_workAttributes + g_workCellCount),
                 std::vector<double>(g_cellCoord, g_cellCoord + std::max(g_workNx, g_workNy))};
  for (const double* v : {g_workOrigin, g_workGridMax, g_nc.workCoordinateOrigin, g_toolPosition})
    s.geometry.insert(s.geometry.end(), v, v + 3);
  return s;
}

// ---- Thinning -----------------------------------------------------------------------

TEST_F(WorkBackupTest, ThinningSamplesEveryKthNode) {
  // A node is taken at each multiple of k, and the edge add appends one more when the last
  // multiple falls short of the edge: 51 nodes by 4 give 0 to 48, which is 13, or 14 with the add.
  // Two nodes per axis is the minimum, so 3 nodes by 5 give 2 even without it.
  const struct {
    int32_t nx, ny, k, xEdge, yEdge, thinnedNx, thinnedNy;
  } cases[] = {{101, 51, 5, 1, 1, 21, 11}, {101, 51, 4, 0, 0, 26, 13}, {101, 51, 4, 0, 1, 26, 14},
               {101, 51, 4, 1, 1, 26, 14}, {3, 3, 5, 0, 0, 2, 2},      {3, 3, 5, 1, 1, 2, 2},
               {2, 7, 2, 0, 0, 2, 4},      {11, 2, 3, 1, 0, 5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nx << " x " << c.ny << " k " << c.k << " edges "
                                    << c.xEdge << c.yEdge);
    ResetWork();
    g_thinCount = c.k;
    g_thinXEdgeAdd = c.xEdge;
    g_thinYEdgeAdd = c.yEdge;
    MakeShapedWork(c.nx, c.ny, Ramp, 0.5);
    const double top = g_workGridMax[2];
    ThinWork();
    ASSERT_EQ(g_workNx, c.thinnedNx);
    ASSERT_EQ(g_workNy, c.thinnedNy);
    EXPECT_EQ(g_workCellCount, static_cast<uint64_t>(c.thinnedNx * c.thinnedNy));
    EXPECT_EQ(g_workPitch, 0.5 * c.k);
    EXPECT_EQ(g_workGridMax[0], 10.0 + (c.thinnedNx - 1) * 0.5 * c.k);
    // The appended node sits a full step on, so the grid can outgrow its source: 51 nodes at pitch
    // 0.5 end at 45, but 14 nodes at pitch 2 end at 46.
    EXPECT_EQ(g_workGridMax[1], 20.0 + (c.thinnedNy - 1) * 0.5 * c.k);
    EXPECT_EQ(g_workGridMax[2], top);
    EXPECT_EQ(g_workOrigin[2], -5.0);
    EXPECT_EQ(g_workState, 2u);
    for (int32_t j = 0; j < g_workNy; ++j)
      for (int32_t i = 0; i < g_workNx; ++i) {
        // Clamping covers the appended node: for 11 nodes by 3, i = 4 would read node 12 and takes
        // node 10 instead.
        const int sx = std::min(i * c.k, c.nx - 1), sy = std::min(j * c.k, c.ny - 1);
        const uint64_t at = static_cast<uint64_t>(j) * g_workNx + i;
        const uint64_t source = static_cast<uint64_t>(sy) * c.nx + sx;
        ASSERT_EQ(g_workHeights[at], Ramp(sx, sy)) << i << ", " << j;
        ASSERT_EQ(g_workAttributes[at], static_cast<uint8_t>(source));
        ASSERT_EQ(g_workLineNumbers[at], static_cast<int32_t>(source + 1));
      }
  }
}

// ---- The C key ------------------------------------------------------------------------

TEST_F(WorkBackupTest, CAfterThinningRestoresTheWork) {
  MakeShapedWork(101, 51, Ramp);
  g_viewCentreX = 40.0;
  SaveWorkBackup();
  const WorkSnapshot before = Snapshot();
  ThinWork();
  ASSERT_EQ(g_workNx, 21);
  SwapWorkBackup();
  WorkSnapshot after = Snapshot();
  EXPECT_EQ(after.nx, 101);
  EXPECT_EQ(after.ny, 51);
  EXPECT_EQ(after.pitch, 1.0);
  EXPECT_EQ(after.heightValues, before.heightValues);
  EXPECT_EQ(after.cellCoord, before.cellCoord);
  // Without share mode the swap exchanges buffer pointers, so the restored heights are live in the
  // B buffer.
  EXPECT_EQ(after.heights, g_workHeightsB);
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workLineNumbers[i], 0);
  // The displayed lattice follows the restored size.
  EXPECT_EQ((g_view.displayedColumns - 2) * g_displayStep + g_view.lastPartialStepX, 100);
  EXPECT_EQ((g_view.displayedRows - 2) * g_displayStep + g_view.lastPartialStepY, 50);
  EXPECT_EQ(g_viewCentreX, 40.0);  // same origin: the view stays
}

TEST_F(WorkBackupTest, CTwiceIsTheIdentity) {
  MakeShapedWork(12, 9, Ramp, 0.25);
  g_paintMarkState = 2;
  g_toolPosition[2] = 50.0;
  g_nc.workCoordinateOrigin[0] = 3.0;
  SaveWorkBackup();
  // An edit after the backup: new heights, a moved and smaller grid, other state.
  g_workHeights[3] = -1.0f;
  g_workAttributes[3] = 0x30;
  g_paintMarkState = 0;
  g_toolPosition[2] = 5.0;
  g_nc.workCoordinateOrigin[0] = -3.0;
  // The origin moves from 10 to 12. The view centre is relative to it, so the swap must turn 7
  // into 9 to keep world X 19 in the middle.
  g_workOrigin[0] += 2.0;
  g_workOrigin[2] = g_workBottomZ = -4.0;
  g_workNx = 10;
  UpdateDerivedWorkGeometry();
  const WorkSnapshot edited = Snapshot();
  g_viewCentreX = 7.0;
  SwapWorkBackup();
  EXPECT_EQ(g_workNx, 12);
  EXPECT_EQ(g_toolPosition[2], 50.0);
  EXPECT_EQ(g_nc.workCoordinateOrigin[0], 3.0);
  EXPECT_EQ(g_paintMarkState, 2);
  EXPECT_EQ(g_workBottomZ, -5.0);
  EXPECT_EQ(g_viewCentreX, 9.0);  // the origin moved back by 2: the view stays on its point
  SwapWorkBackup();
  EXPECT_EQ(Snapshot(), edited);
  EXPECT_EQ(g_workBottomZ, -4.0);
  EXPECT_EQ(g_viewCentreX, 7.0);
}

TEST_F(WorkBackupTest, ShareModeSwapsContentsAndStaysOnTheMappings) {
  g_shareMode = 1;
  MakeShapedWork(8, 8, Ramp);
  SaveWorkBackup();
  ThinWork();  // 8 x 8 by 5 with edge adds: 3 x 3 over the first nodes
  // Copied by value because the live pointer stays on the A buffer, whose contents the next swap
  // replaces.
  const std::vector<float> thinned(g_workHeights, g_workHeights + 9);
  SwapWorkBackup();
  EXPECT_EQ(g_workHeights, g_workHeightsA);
  EXPECT_EQ(g_workAttributes, g_workAttributesA);
  for (int32_t iy = 0; iy < 8; ++iy)
    for (int32_t ix = 0; ix < 8; ++ix) ASSERT_EQ(g_workHeights[iy * 8 + ix], Ramp(ix, iy));
  SwapWorkBackup();
  EXPECT_EQ(g_workNx, 3);
  EXPECT_EQ(std::vector<float>(g_workHeights, g_workHeights + 9), thinned);
}

TEST_F(WorkBackupTest, SwapThatResizesReleasesTheBasicModel) {
  MakeShapedWork(12, 9, Ramp);
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  SaveWorkBackup();
  SwapWorkBackup();  // same size: the model stays
  EXPECT_NE(g_basicModelHeights, nullptr);
  ThinWork();
  SwapWorkBackup();
  EXPECT_EQ(g_basicModelHeights, nullptr);
}

TEST_F(WorkBackupTest, BackupInReallocatedBuffersIsVoid) {
  MakeShapedWork(6, 6, Ramp);
  SwapWorkBackup();  // before any backup
  EXPECT_EQ(g_workHeights, g_workHeightsA);
  SaveWorkBackup();
  ASSERT_EQ(AllocateGrid(20, 20), 1);  // a larger work: new B buffers
  g_workState = 2;
  const WorkSnapshot now = Snapshot();
  SwapWorkBackup();
  EXPECT_EQ(Snapshot(), now);
  // A backup of a larger grid than the buffers now hold is void too.
  SaveWorkBackup();
  // 40 x 20 is 800 cells against the 400 allocated, so swapping it in would run past the buffers.
  g_workBackup.nx = 40;
  SwapWorkBackup();
  EXPECT_EQ(Snapshot(), now);
  EXPECT_EQ(g_workBackupValid, 0);
}

TEST_F(WorkBackupTest, NothingWithoutTheBackupPair) {
  for (int dataLevel : {3, 4}) {
    ResetWork();
    // Covers the work with and without the line number layer. The flags are set before
    // MakeShapedWork because that call allocates the grid.
    g_keepLineNumberLayer = dataLevel == 3;
    g_keepBackupLayers = 0;
    MakeShapedWork(6, 6, Ramp);
    SaveWorkBackup();
    ThinWork();
    const WorkSnapshot thinned = Snapshot();
    SwapWorkBackup();
    EXPECT_EQ(Snapshot(), thinned);
  }
}

}  // namespace
