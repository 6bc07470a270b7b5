#include <cmath>
#include <limits>
#include <vector>

#include "app/main_window.h"
#include "config/cursors_pens.h"
#include "config/tool_records.h"
#include "config/tool_assembly.h"
#include "platform/canvas.h"
#include "stl_fixture.h"
#include "view/view_state.h"
#include "view/stl_wireframe.h"
#include "work/stl_import.h"
#include "work/work_load.h"

namespace {

class StlImportTest : public StlFixture {
 protected:
  // Loads path as the work at pitch 1 (fixed).
  StlLoadResult Load(const std::string& path, StlKind kind = -1) {
    g_workPitchSetting = 1.0;
    return LoadStlWork(platform::kNoWindow, kind < 0 ? DetectStlKind(path.c_str()) : kind, path.c_str());
  }
  static float H(int ix, int iy) { return g_workHeights[static_cast<uint64_t>(iy) * g_workNx + ix]; }
};

// A 4 x 4 square at height z over (x0, y0) as two up-facing triangles.
std::vector<StlFacet> Square(float x0, float y0, float size, float z) {
  return {UpFacet(x0, y0, z, x0 + size, y0, z, x0, y0 + size, z),
          UpFacet(x0 + size, y0 + size, z, x0, y0 + size, z, x0 + size, y0, z)};
}

// ---- Detection ------------------------------------------------------------------

TEST_F(StlImportTest, DetectionTable) {
  const std::vector<StlFacet> two = Square(0, 0, 4, 1);
  std::string facetHeader = "facets.stl";
  const std::string be = BinaryStl(two, true);
  std::string beShortByThree = be.substr(0, be.size() - 3);
  const struct {
    const char* name;
    std::string bytes;
    StlKind kind;
  } cases[] = {
      {"text", "solid x\n  facet normal 0 0 1\n", STL_TEXT},
      {"text in capitals late in the head", std::string(240, ' ') + "FACET", STL_TEXT},
      {"facet beyond position 249", std::string(250, ' ') + "facet normal", STL_BINARY_LE},
      {"little-endian", BinaryStl(two), STL_BINARY_LE},
      {"big-endian, exact size", be, STL_BINARY_BE},
      {"big-endian, three bytes over", be + "xyz", STL_BINARY_BE},
      {"big-endian, three bytes short", beShortByThree, STL_BINARY_LE},
      {"facet in a binary header (LE)", BinaryStl(two, false, facetHeader), STL_BINARY_LE},
      {"facet in a binary header (BE)", BinaryStl(two, true, facetHeader), STL_BINARY_BE},
      {"facet in a header whose count lies", BinaryStl(two, false, facetHeader, 7), STL_TEXT},
      {"shorter than 84 bytes", std::string(40, 'x'), STL_BINARY_LE},
      {"shorter than 84 bytes with facet", "facet", STL_TEXT},
      {"a cut facet at a short file's end", "solid fac", STL_BINARY_LE},
      {"shorter than 256 bytes", std::string(100, 'z') + "facet", STL_TEXT},
      {"empty", "", STL_BINARY_LE},
  };
  for (const auto& c : cases) {
    const std::string path = Write("detect.stl", c.bytes);
    EXPECT_EQ(DetectStlKind(path.c_str()), c.kind) << c.name;
  }
  EXPECT_EQ(DetectStlKind(Path("missing.stl").c_str()), STL_BINARY_LE);
}

// ---- The text reader ------------------------------------------------------------

TEST_F(StlImportTest, TextFixtures) {
  // Each fixture's triangle is (0, 0, 2), (4, 0, 2), (0, 4, 4) with the plane
  // z = 2 + 0.5 y, unless a vertex reads otherwise.
  const struct {
    const char* file;
    double boxMax[3];  // the box minimum is (0, 0, base Z) for every fixture
    double baseZ;
    float raised;      // the height of node (1, 1), inside the triangle
    float atC;         // the height of node (0, 4), at vertex C
  } cases[] = {
      {"prefix_keywords.stl", {4, 4, 4}, 2, 2.5f, 4.0f},  // the triangle after "End Solid" is not read
      {"crlf_lines.stl", {4, 4, 4}, 2, 2.5f, 4.0f},
      {"four_vertex_loop.stl", {8, 8, 4}, 2, 2.5f, 4.0f},  // the fourth vertex only widens the box
      // Vertex A without Z, and A on an over-long line, read as (0, 0, 0):
      // the plane through A gives z = 0.5 y.
      {"missing_number.stl", {4, 4, 4}, 0, 0.5f, 2.0f},
      {"long_line.stl", {4, 4, 4}, 0, 0.5f, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = StlFixturePath(c.file);
    EXPECT_EQ(DetectStlKind(path.c_str()), STL_TEXT);
    ASSERT_EQ(Load(path), StlLoadResult::Loaded);
    EXPECT_EQ(g_workOrigin[0], 0.0);
    EXPECT_EQ(g_workOrigin[1], 0.0);
    EXPECT_EQ(g_workOrigin[2], c.baseZ);
    EXPECT_EQ(g_workGridMax[0], c.boxMax[0]);
    EXPECT_EQ(g_workGridMax[1], c.boxMax[1]);
    EXPECT_EQ(g_workGridMax[2], c.boxMax[2]);
    EXPECT_EQ(g_workNx, static_cast<int32_t>(c.boxMax[0]) + 1);
    EXPECT_EQ(g_workState, 2u);
    EXPECT_EQ(g_workBottomZ, c.baseZ);
    EXPECT_FLOAT_EQ(H(1, 1), c.raised);
    EXPECT_FLOAT_EQ(H(0, 4), c.atC);
    EXPECT_FLOAT_EQ(H(3, 3), static_cast<float>(c.baseZ));      // outside the triangle
  }
}

TEST_F(StlImportTest, TextLoopWithoutThreeVerticesMakesNoTriangle) {
  const std::string path = Write("two.stl",
                                 "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 9 9 5\nendloop\n"
                                 "endfacet\nfacet normal 0 0 1\nouter loop\nvertex 2 2 1\nendloop\nendsolid\n");
  ASSERT_EQ(Load(path), StlLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 10);
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workHeights[i], 0.0f) << i;
}

// ---- The rasteriser -----------------------------------------------------------

class StlImportRasterTest : public StlImportTest {
 protected:
  // An 11 x 11 grid at pitch 1 from (0, 0), base Z 0.
  void SetUp() override {
    StlImportTest::SetUp();
    ASSERT_EQ(AllocateGrid(11, 11), 1);
    g_workOrigin[0] = g_workOrigin[1] = g_workOrigin[2] = 0.0;
  }
  void Rasterize(const std::vector<StlFacet>& facets, double initialZ = 0.0) {
    const std::string path = Write("raster.stl", BinaryStl(facets));
    ASSERT_EQ(RasterizeStlIntoGrid(platform::kNoWindow, STL_BINARY_LE, path.c_str(), g_workHeights, initialZ), 1);
  }
};

TEST_F(StlImportRasterTest, OverlappingTrianglesKeepTheHigherSurface) {
  for (bool highFirst : {false, true}) {
    std::vector<StlFacet> low = Square(0, 0, 6, 2.0f), high = Square(3, 3, 6, 5.0f), facets;
    for (const auto& f : highFirst ? high : low) facets.push_back(f);
    for (const auto& f : highFirst ? low : high) facets.push_back(f);
    ASSERT_NO_FATAL_FAILURE(Rasterize(facets));
    EXPECT_EQ(H(1, 1), 2.0f);
    EXPECT_EQ(H(4, 4), 5.0f);  // both cover it
    EXPECT_EQ(H(8, 8), 5.0f);
    EXPECT_EQ(H(10, 10), 0.0f);
  }
}

TEST_F(StlImportRasterTest, NodesOnVerticesAndEdgesAreRaised) {
  ASSERT_NO_FATAL_FAILURE(Rasterize({UpFacet(0, 0, 3, 4, 0, 3, 0, 4, 3)}));
  EXPECT_EQ(H(0, 0), 3.0f);  // vertex
  EXPECT_EQ(H(4, 0), 3.0f);  // vertex
  EXPECT_EQ(H(2, 0), 3.0f);  // edge along X
  EXPECT_EQ(H(0, 2), 3.0f);  // edge along Y
  EXPECT_EQ(H(2, 2), 3.0f);  // on the hypotenuse
  EXPECT_EQ(H(1, 1), 3.0f);  // inside
  EXPECT_EQ(H(3, 2), 0.0f);  // just outside
  EXPECT_EQ(H(5, 0), 0.0f);
}

TEST_F(StlImportRasterTest, StoredNormalFarRuleAndClamp) {
  // Vertices level at Z 8 with a stored normal tilted by 45 degrees in X:
  // the plane through A falls (or rises) by 1 per mm. Up to 5.0 beyond the
  // triangle's Z range it is clamped to the range, further off it becomes the
  // base Z (-1, above the initial -2).
  g_workOrigin[2] = -1.0;
  const float n = static_cast<float>(1.0 / std::sqrt(2.0));
  for (float sign : {1.0f, -1.0f}) {
    SCOPED_TRACE(sign);
    ASSERT_NO_FATAL_FAILURE(Rasterize({StlFacet{{sign * n, 0, n}, {{0, 0, 8}, {10, 0, 8}, {0, 10, 8}}}}, -2.0));
    EXPECT_EQ(H(0, 0), 8.0f);   // the plane passes through A
    EXPECT_EQ(H(4, 0), 8.0f);   // 4.0 off: clamped
    EXPECT_EQ(H(5, 0), 8.0f);   // exactly 5.0 off: clamped
    EXPECT_EQ(H(6, 0), -1.0f);  // 6.0 off: the base Z
    EXPECT_EQ(H(6, 3), -1.0f);
    EXPECT_EQ(H(7, 7), -2.0f);  // outside
  }
}

TEST_F(StlImportRasterTest, ZeroNormalLeavesTheGridUnchanged) {
  ASSERT_NO_FATAL_FAILURE(Rasterize({StlFacet{{0, 0, 0}, {{0, 0, 3}, {4, 0, 3}, {0, 4, 3}}},
             StlFacet{{0, 0, std::numeric_limits<float>::quiet_NaN()}, {{0, 0, 3}, {4, 0, 3}, {0, 4, 3}}},
             StlFacet{{1, 0, 1e-9f}, {{0, 0, 3}, {4, 0, 3}, {0, 4, 3}}}},
            0.5));
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workHeights[i], 0.5f) << i;
}

TEST_F(StlImportTest, WidthsSnapDownToTheGrid) {
  for (float width : {100.0f, 100.5f}) {
    SCOPED_TRACE(width);
    const std::string path = Write("wide.stl", BinaryStl(Square(0, 0, width, 1)));
    ASSERT_EQ(ScanStlBounds(platform::kNoWindow, STL_BINARY_LE, path.c_str()), StlScanResult::Scanned);
    EXPECT_EQ(g_workNx, 101);
    EXPECT_EQ(g_workNy, 101);
    EXPECT_EQ(g_workGridMax[0], 100.0);
    EXPECT_EQ(g_workBoxMax[1], 100.0);
    EXPECT_EQ(g_workCellCount, 101u * 101u);
    EXPECT_EQ(g_workLastIx, 100);
    EXPECT_EQ(g_workPitchSquared, 1.0);
  }
}

// ---- Classification and the swing ----------------------------------------------

TEST(StlImportGeometry, ClassifyPointInTriangleXY) {
  const double t[9] = {0, 0, 0, 10, 0, 0, 0, 10, 0};
  const struct {
    double x, y;
    int32_t expected;
  } cases[] = {{0, 0, 1},     {10.005, 0, 1}, {5, 0, 2},  {0, 5, 2},   {5, 5, 2},   {2, 2, 3},
               {9, 0.5, 3},   {6, 6, 0},      {-1, 5, 0}, {5, -0.5, 0}, {20, 0, 0}};
  for (const auto& c : cases) {
    const double point[2] = {c.x, c.y};
    EXPECT_EQ(ClassifyPointInTriangleXY(t, point), c.expected) << c.x << ", " << c.y;
  }
  // Either winding.
  const double reversed[9] = {0, 0, 0, 0, 10, 0, 10, 0, 0};
  const double inside[2] = {2, 2};
  EXPECT_EQ(ClassifyPointInTriangleXY(reversed, inside), 3);
}

TEST_F(StlImportTest, SwingRotatesVerticesAboutTheCentreAndNormalsAboutTheOrigin) {
  g_swingCentre[0] = 1;
  g_swingCentre[1] = 2;
  g_swingCentre[2] = 3;
  g_swingSin = 1.0;  // 90 degrees
  g_swingCos = 0.0;
  const struct {
    int32_t axis;
    double expected[3];
  } cases[] = {{0, {2, -2, 5}}, {1, {5, 4, 2}}, {2, {-1, 3, 7}}};
  for (const auto& c : cases) {
    g_swingAxis = c.axis;
    double p[3] = {2, 4, 7};
    RotateModelPoint(p);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[i], c.expected[i], 1e-12) << c.axis << " " << i;
  }
  // A tilted load: a triangle standing in the plane Y 2 with the normal +Y,
  // swung by 90 degrees about X (through the origin), lies flat at Z 2 facing
  // up; its normal turns with it, or the triangle would be skipped as vertical.
  g_openForSwing = 1;
  g_swingAxis = 0;
  for (double& c : g_swingCentre) c = 0.0;
  const std::string path = Write("standing.stl", BinaryStl({StlFacet{{0, 1, 0}, {{0, 2, 0}, {4, 2, 0}, {0, 2, -4}}},
                                                            StlFacet{{0, 0, -1}, {{0, 0, -6}, {1, 0, -6}, {0, 1, -6}}}}));
  ASSERT_EQ(Load(path), StlLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 5);
  EXPECT_EQ(g_workNy, 7);  // Y from 0 to 6
  EXPECT_EQ(g_workOrigin[2], 0.0);
  EXPECT_EQ(g_workGridMax[2], 2.0);
  EXPECT_EQ(H(1, 1), 2.0f);
  EXPECT_EQ(H(4, 4), 0.0f);
}

// ---- The filter -----------------------------------------------------------------

TEST_F(StlImportTest, FilterFillsSingleHolesOnly) {
  MakeShapedWork(6, 3, [](int, int) { return -5.0; });  // base Z -5
  const auto set = [](int ix, int iy, float h) { g_workHeights[iy * g_workNx + ix] = h; };
  // Row 1: a single hole at column 1 between 2.0 and 3.0; two adjacent holes
  // at columns 3 and 4 between 2.0 (column 2) and 4.0 (column 5).
  set(0, 1, 2.0f);
  set(1, 1, -5.00005f);
  set(2, 1, 3.0f);
  set(5, 1, 4.0f);
  FilterStlHoles();
  EXPECT_EQ(H(1, 1), 2.5f);
  EXPECT_EQ(H(3, 1), -5.0f);
  EXPECT_EQ(H(4, 1), -5.0f);
  // A row of holes: the row pass fills none, the column pass all of them.
  MakeShapedWork(3, 5, [](int, int iy) { return iy == 2 ? -5.0 : iy == 1 ? 1.0 : 2.0; });
  FilterStlHoles();
  for (int ix = 0; ix < 3; ++ix) EXPECT_EQ(H(ix, 2), 1.5f) << ix;
}

// ---- Failures -------------------------------------------------------------------

class StlImportFailureTest : public StlImportTest {
 protected:
  void SetUp() override {
    StlImportTest::SetUp();
    SetBox(0, 0, 0, 20, 10, 5);
    ASSERT_EQ(DefineBlockWork(), 1);
    g_workAllocationHook = CountingAllocationHook;
  }
  // The block of SetUp, untouched.
  void ExpectWorkUnchanged() {
    EXPECT_EQ(g_workNx, 21);
    EXPECT_EQ(g_workNy, 11);
    EXPECT_EQ(g_workPitch, 1.0);
    EXPECT_EQ(g_workPitchSetting, 1.0);
    EXPECT_EQ(g_workOrigin[2], 0.0);
    EXPECT_EQ(g_workGridMax[2], 5.0);
    EXPECT_EQ(g_workBoxMax[0], 20.0);
    EXPECT_EQ(g_workState, 1u);
    EXPECT_EQ(g_workGridAllocated, 1u);
    EXPECT_EQ(g_workHeights[0], 5.0f);
    EXPECT_EQ(g_allocationLog.Total(), 0);
  }
};

TEST_F(StlImportFailureTest, RefusedFilesLeaveTheWork) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    std::string bytes;  // empty name: the file is not written
    StlKind kind;
    StlLoadResult result;
  } cases[] = {
      {"", "", STL_TEXT, StlLoadResult::NotOpened},
      {"empty.stl", "", STL_TEXT, StlLoadResult::NoVertices},
      {"empty binary.stl", "", STL_BINARY_LE, StlLoadResult::NoVertices},
      {"garbage.stl", "solid\n\x01\x02 garbage\n\xff\xfe junk lines\nouter\nendloop\n", STL_TEXT,
       StlLoadResult::NoVertices},
      {"head only.stl", BinaryStl({}), STL_BINARY_LE, StlLoadResult::NoVertices},
      {"cut head.stl", BinaryStl({}).substr(0, 60), STL_BINARY_LE, StlLoadResult::NoVertices},
      {"count without records.stl", BinaryStl({}, false, "", 1000000000), STL_BINARY_LE, StlLoadResult::FileCut},
      {"cut after ten records.stl", BinaryStl(std::vector<StlFacet>(10, UpFacet(0, 0, 0, 4, 0, 1, 0, 4, 1)), false,
                                              "", 10000000), STL_BINARY_LE, StlLoadResult::FileCut},
      {"cut record.stl", BinaryStl(Square(0, 0, 4, 2.0f), false, "", 3) + std::string(30, '\x7f'), STL_BINARY_LE,
       StlLoadResult::FileCut},
      {"cut dme.dme", BinaryStl(Square(0, 0, 4, 2.0f), false, "", 3), STL_DME, StlLoadResult::FileCut},
      {"nan.stl", BinaryStl({UpFacet(0, 0, 0, nan, 1, 1, 0, 1, 1)}), STL_BINARY_LE, StlLoadResult::BadCoordinates},
      {"infinite.stl", BinaryStl({UpFacet(0, 0, 0, 1, 1, inf, 0, 1, 1)}, true), STL_BINARY_BE,
       StlLoadResult::BadCoordinates},
      {"huge.stl", BinaryStl({UpFacet(-3e38f, 0, 0, 3e38f, 1, 1, 0, 1, 1)}), STL_BINARY_LE, StlLoadResult::TooLarge},
      {"wide.stl", BinaryStl({UpFacet(0, 0, 0, 3e9f, 1, 1, 0, 1, 1)}), STL_BINARY_LE, StlLoadResult::TooLarge},
      {"beyond memory.stl", BinaryStl({UpFacet(0, 0, 0, 1e9f, 0, 1, 0, 1e9f, 1)}), STL_BINARY_LE,
       StlLoadResult::TooLarge},
      {"huge text.stl",
       "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1e300 0 0\nvertex 0 1 0\nendsolid\n", STL_TEXT,
       StlLoadResult::TooLarge},
      // A text file cut anywhere before its last line.
      {"cut in a facet.stl", "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 4 0 0\nvert", STL_TEXT,
       StlLoadResult::TextCut},
      {"cut after a facet.stl",
       "solid\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 4 0 0\nvertex 0 4 0\nendloop\nendfacet\n",
       STL_TEXT, StlLoadResult::TextCut},
  };
  g_autoWorkPitch = 1;  // the automatic pitch finds no pitch for these boxes either
  g_workPitchSetting = 1.0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = c.name[0] == '\0' ? Path("missing.stl") : Write(c.name, c.bytes);
    EXPECT_EQ(LoadStlWork(platform::kNoWindow, c.kind, path.c_str()), c.result);
    ExpectWorkUnchanged();
  }
}

TEST_F(StlImportTest, BinaryCountBelowTheRecordsUsesTheFirstOnes) {
  std::vector<StlFacet> facets = Square(0, 0, 4, 2.0f);
  facets.push_back(UpFacet(0, 0, 0, 10, 0, 0, 0, 10, 0));  // the floor, defining the box
  const std::string path = Write("short count.stl", BinaryStl({facets[2], facets[0]}, false, "", 1));
  ASSERT_EQ(Load(path, STL_BINARY_LE), StlLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 11);
  EXPECT_EQ(H(1, 1), 0.0f);
  EXPECT_EQ(H(6, 6), 0.0f);
}

// A grid beyond the memory available now is refused before the work is
// released, whatever the machine's total memory.
TEST_F(StlImportFailureTest, GridBeyondTheAvailableMemoryLeavesTheWork) {
  // 1001 x 1001 nodes of 18 bytes: about 18 MB with every layer kept.
  const std::string path = Write("wide.stl", BinaryStl({UpFacet(0, 0, 0, 1000, 0, 1, 0, 1000, 1)}));
  platform::SetAvailableMemoryKbForTests(16 * 1024);
  EXPECT_EQ(LoadStlWork(platform::kNoWindow, STL_BINARY_LE, path.c_str()), StlLoadResult::TooLarge);
  ExpectWorkUnchanged();
  platform::SetAvailableMemoryKbForTests(20 * 1024);
  EXPECT_EQ(LoadStlWork(platform::kNoWindow, STL_BINARY_LE, path.c_str()), StlLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 1001);
}

TEST_F(StlImportTest, ModelsStartAtNoDataOrAtTheBaseZ) {
  SetBox(0, 0, -3, 10, 10, 5);
  ASSERT_EQ(DefineBlockWork(), 1);
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  RecordProgress();
  const std::string path = Write("model.stl", BinaryStl(Square(0, 0, 4, 2.0f)));
  const uint64_t fileSize = ReadBytes(path).size();
  ASSERT_EQ(ComputeModelZFromStl(platform::kNoWindow, g_basicModelHeights, STL_BINARY_LE, path.c_str()), 1);
  EXPECT_EQ(g_basicModelHeights[1 * 11 + 1], 2.0f);
  EXPECT_EQ(g_basicModelHeights[8 * 11 + 8], NO_DATA_HEIGHT);
  // The progress ran over the file's size and ended.
  EXPECT_EQ(g_progress.caption, "Calculating Basic Z-");  // cut to 20 bytes
  EXPECT_EQ(g_progress.total, fileSize);
  EXPECT_EQ(GetProgress(), fileSize);
  EXPECT_TRUE(g_progress.titleText.empty());
  g_openForMerge = 1;
  ASSERT_EQ(ComputeModelZFromStl(platform::kNoWindow, g_basicModelHeights, STL_BINARY_LE, path.c_str()), 1);
  EXPECT_EQ(g_basicModelHeights[1 * 11 + 1], 2.0f);
  EXPECT_EQ(g_basicModelHeights[8 * 11 + 8], -3.0f);
  EXPECT_EQ(g_progress.caption, "Calculating Merge Z-");
  EXPECT_TRUE(g_progress.titleText.empty());
  EXPECT_EQ(ComputeModelZFromStl(platform::kNoWindow, g_basicModelHeights, STL_BINARY_LE, Path("none").c_str()), 0);
}

// ---- Progress and keep-alive ------------------------------------------------------

TEST_F(StlImportTest, ProgressCountsTheFileAndKeepAliveRunsPerStep) {
  RecordProgress();
  const std::string binary = Write("two.stl", BinaryStl(Square(0, 0, 4, 1)));
  g_keepAliveEnabled = 1;
  ASSERT_EQ(Load(binary, STL_BINARY_LE), StlLoadResult::Loaded);
  // The second pass's progress: the header and both triangles, over the file's size.
  EXPECT_EQ(g_progress.caption, "Calculating Z-Value");
  EXPECT_EQ(g_progress.total, ReadBytes(binary).size());
  EXPECT_EQ(GetProgress(), 84u + 50u + 50u);
  EXPECT_TRUE(g_progress.titleText.empty());
  // Four keep-alives, and the start of each of the two passes reads the clock.
  EXPECT_EQ(g_progressLog.keepAlives, 4 + 2);

  g_progressLog = ProgressLog{};
  const std::string text = StlFixturePath("crlf_lines.stl");
  ASSERT_EQ(Load(text, STL_TEXT), StlLoadResult::Loaded);
  // Every line once in the pass: the file's bytes, the CRs included.
  EXPECT_EQ(GetProgress(), ReadBytes(text).size());
  EXPECT_EQ(g_progressLog.keepAlives, 2 * 9 + 2);

  g_progressLog = ProgressLog{};
  g_keepAliveEnabled = 0;
  g_progressBar = 0;
  g_progress.caption.clear();
  g_progress.counter.store(0);
  ASSERT_EQ(Load(text, STL_TEXT), StlLoadResult::Loaded);
  EXPECT_TRUE(g_progress.caption.empty());
  EXPECT_EQ(GetProgress(), 0u);
  EXPECT_EQ(g_progressLog.keepAlives, 0);
}

TEST_F(StlImportTest, LoadFiltersWithStlFilterAndSetsTheTool) {
  // A floor with a one-node slit: the node at (2, 1) lies on no triangle.
  std::vector<StlFacet> facets = {UpFacet(0, 0, 0, 4, 0, 0, 0, 2, 0)};
  for (const auto& f : Square(0, 0, 1.9f, 3.0f)) facets.push_back(f);
  for (const auto& f : Square(2.1f, 0, 1.9f, 3.0f)) facets.push_back(f);
  const std::string path = Write("slit.stl", BinaryStl(facets));
  // The tool in use is made current for the new pitch: its holder widened.
  g_maxMagazine = 5;
  AllocateToolArrays();
  g_toolDefinitions[3] = ToolDefinition{1, TOOL_KIND_FLAT, {10.0f, 0, 0, 0, 0, 0, 0, 30.0f}, {}};
  g_toolLengths[3] = ToolLength{TOOL_LENGTH_LENGTH2, {50.0f, 20.0f, 5.0f, 0, 0, 20.0f}};
  g_arborClearance = 2;
  g_arborClearanceValue = 1.0;
  g_activeToolNo = 3;
  g_currentTool = ToolDefinition{};
  g_workPitchSetting = 0.5;
  ASSERT_EQ(LoadStlWork(platform::kNoWindow, STL_BINARY_LE, path.c_str()), StlLoadResult::Loaded);
  EXPECT_EQ(g_currentTool.dims[0], 10.0f);
  EXPECT_EQ(g_currentToolLength.values[5], 22.0f);
  g_arborClearance = 0;
  FreeToolArrays();
  EXPECT_EQ(H(4, 1), 0.0f);  // x 2.0 lies in the slit
  EXPECT_EQ(H(3, 1), 3.0f);
  g_stlFilter = 1;
  ASSERT_EQ(LoadStlWork(platform::kNoWindow, STL_BINARY_LE, path.c_str()), StlLoadResult::Loaded);
  EXPECT_EQ(H(4, 1), 3.0f);
}

// ---- The wireframe -------------------------------------------------------------

TEST_F(StlImportTest, WireframeDrawsEveryTriangleWithTheRedPen) {
  ASSERT_EQ(Load(StlFixturePath("four_vertex_loop.stl")), StlLoadResult::Loaded);
  platform::Surface* surface = platform::CreateSurface(64, 64);
  g_paintStruct.dc = platform::CreateDeviceContext(surface);
  platform::Pen* const savedRed = g_redPen;
  g_redPen = platform::CreatePen(platform::PenStyle::Solid, 1, platform::Rgb(255, 0, 0));
  // Looking straight down at 2 px/mm: x = trunc(0.5 + 2 x), y = trunc(40.5 - 2 y).
  const ViewState savedView = g_view;
  g_angleA = g_angleB = 0.0f;
  UpdateViewRotation();
  g_view.scale = 2.0;
  g_view.screenOrigin[0] = 0.5;
  g_view.screenOrigin[1] = 40.5;
  g_viewCentreX = g_viewCentreY = g_viewCentreZ = 0.0;
  platform::StartRecording(g_paintStruct.dc, false);
  DrawStlWireframe(STL_TEXT, StlFixturePath("four_vertex_loop.stl").c_str());
  const std::string binary = Write("two.stl", BinaryStl(Square(1, 1, 2, 1)));
  DrawStlWireframe(STL_BINARY_LE, binary.c_str());
  const std::vector<platform::CanvasCall> calls = platform::StopRecording(g_paintStruct.dc);
  ASSERT_EQ(calls.size(), 3u);
  const std::vector<platform::Point> first = {{0, 40}, {8, 40}, {0, 32}, {0, 40}};
  EXPECT_EQ(calls[0].points, first);
  const std::vector<platform::Point> second = {{2, 38}, {6, 38}, {2, 34}, {2, 38}};
  EXPECT_EQ(calls[1].points, second);
  for (const auto& call : calls) {
    EXPECT_EQ(call.op, platform::CanvasOp::Polyline);
    EXPECT_EQ(call.penColor, platform::Rgb(255, 0, 0));
  }
  // The context's own pen is back, and without a context nothing is drawn.
  platform::Pen* red = g_redPen;
  EXPECT_NE(platform::SelectPen(g_paintStruct.dc, platform::StockPen(platform::StockPenKind::Black)), red);
  platform::DeleteDeviceContext(g_paintStruct.dc);
  g_paintStruct.dc = nullptr;
  DrawStlWireframe(STL_BINARY_LE, binary.c_str());
  platform::DeletePen(red);
  g_redPen = savedRed;
  g_view = savedView;
  platform::DeleteSurface(surface);
}

}  // namespace
