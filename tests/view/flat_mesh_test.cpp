/*
 * Checks what drawing an uncut block sends to the back buffer, both as shaded faces and as a line
 * mesh. The fixture builds a flat 13 x 9 work, and the tests fit a view and record the canvas
 * calls of RenderFlatBlock without drawing them. Expected outlines are not written as pixel
 * numbers but read back from the projected node layer and the bottom corners. The projection must
 * therefore be up to date before anything is recorded or compared, which is why a changed scale is
 * followed by ProjectWorkGrid.
 */
#include <string>
#include <vector>

#include "tests/view/overlay_pens.h"
#include "tests/view/view_fixture.h"
#include "view/flat_block.h"
#include "view/work_mesh_render.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::Point;
using Points = std::vector<Point>;

class FlatMesh : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    CreateOverlayPens();
    ASSERT_TRUE(MakeSyntheticWork(13, 9, 1.0, [](int32_t, int32_t) { return 10.0; }));
    g_workState = 1;  // a block never cut
  }
  void TearDown() override {
    // The stock null pen replaces whatever pen the last render left selected, so no overlay pen is
    // still in use in the back buffer when the pens are deleted.
    platform::SelectPen(g_backBufferDc, platform::StockPen(platform::StockPenKind::Null));
    DeleteOverlayPens();
    ViewFixture::TearDown();
  }
  static std::vector<CanvasCall> Record() {
    platform::StartRecording(g_backBufferDc, false);
    RenderFlatBlock();
    return platform::StopRecording(g_backBufferDc);
  }
  static Point N(int32_t ix, int32_t iy) {
    // The layer holds the x values of the nodes first and their y values g_workCellCount entries
    // later. On the 13 x 9 work node (12, 8) has index 8 * 13 + 12 = 116.
    const int64_t n = int64_t{iy} * g_workNx + ix;
    return {g_workScreenXY[n], g_workScreenXY[g_workCellCount + n]};
  }
  // Bottom corner below node (ix, iy) of a corner.
  static Point B(int32_t ix, int32_t iy) {
    // The far end in x adds 2 and the far end in y adds 1, so (0, 0) is entry 0, (0, ly) is 1,
    // (lx, 0) is 2 and (lx, ly) is 3. Any non-zero index counts as the far end, so pass corner
    // nodes only.
    const ScreenPoint16& c = g_view.bottomCorners[(ix != 0 ? 2 : 0) + (iy != 0 ? 1 : 0)];
    return {c.x, c.y};
  }
};

TEST_F(FlatMesh, FacesTowardsTheViewerByOctant) {
  const int32_t lx = g_workLastIx, ly = g_workLastIy;
  // The order of the letters is the expected drawing order, and the point lists are compared
  // element by element, so a face's starting corner and direction count too.
  const auto faces = [&](const std::string& names) {
    std::vector<Points> out;
    for (char f : names) {
      if (f == 'y') out.push_back({N(0, 0), B(0, 0), B(lx, 0), N(lx, 0)});
      if (f == 'Y') out.push_back({N(0, ly), N(lx, ly), B(lx, ly), B(0, ly)});
      if (f == 'x') out.push_back({N(0, 0), N(0, ly), B(0, ly), B(0, 0)});
      if (f == 'X') out.push_back({N(lx, 0), B(lx, 0), B(lx, ly), N(lx, ly)});
    }
    return out;
  };
  // (A, octant, faces after the top: lower case -Y / -X, upper case +Y / +X)
  const struct {
    float a;
    int32_t octant;
    const char* faces;
  } cases[] = {{0, 0, "y"},    {30, 1, "yx"},  {60, 2, "yx"},   {90, 3, "x"},
               {120, 4, "Yx"}, {150, 5, "Yx"}, {180, 6, "Y"},   {200, 7, "YX"},
               {250, 8, "YX"}, {270, 9, "X"},  {290, 10, "yX"}, {330, 11, "yX"}};
  // At A = 30, for example, "yx" expects the -Y face and then the -X face; at the exact quarter
  // turns a single side face is left.
  for (const auto& c : cases) {
    FitSyntheticView(c.a, 30.0f);
    ASSERT_EQ(g_view.octant, c.octant);
    const std::vector<CanvasCall> calls = Record();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].op, CanvasOp::FillRect);
    // The top repeats its first node as a fifth point, while the side faces have four points.
    EXPECT_EQ(calls[1].points, (Points{N(0, 0), N(lx, 0), N(lx, ly), N(0, ly), N(0, 0)})) << "top";
    std::vector<Points> drawn;
    for (size_t i = 2; i < calls.size(); ++i) {
      EXPECT_EQ(calls[i].op, CanvasOp::Polygon);
      EXPECT_TRUE(calls[i].clipped);
      drawn.push_back(calls[i].points);
    }
    EXPECT_EQ(drawn, faces(c.faces)) << "A = " << c.a;
  }
}

TEST_F(FlatMesh, TopColourOfTheFirstNode) {
  FitSyntheticView(315.0f, 45.0f);
  // The heights are all equal, so the straight-up normal gives the shade expected for the top.
  const float up[3] = {0.0f, 0.0f, 1.0f};
  int32_t shade = 0;
  ShadeLevelFromNormal(up, &shade);
  // Each use renders again, so a changed attribute or band shows up without a new projection. Call
  // 0 is the background and call 1 the top.
  const auto topColour = [] { return Record().at(1).brushColor; };
  EXPECT_EQ(topColour(), ShadeColor(shade)) << "work colour";
  g_workAttributes[0] = PENKI_MARK;
  EXPECT_EQ(topColour(), ShadeColor(shade + PENKI_COLOR_BASE)) << "the paint mark alone";
  // With the pen bits added the plain work colour is expected again, so the paint colour depends
  // on the whole attribute, not just on its paint bit.
  g_workAttributes[0] = PENKI_MARK | PEN_CODE_TABLE[1];  // 3: paint and a pen mark
  EXPECT_EQ(topColour(), ShadeColor(shade)) << "pens play no part";
  g_discolorBandCount = 2;
  // The node's height of 10 lies outside 0..5 but inside 8..12, so the second band must win, hence
  // the + 1 in the colour group.
  g_discolorLower[0] = 0.0f, g_discolorUpper[0] = 5.0f;
  g_discolorLower[1] = 8.0f, g_discolorUpper[1] = 12.0f;
  EXPECT_EQ(topColour(), ShadeColor(shade + SHADES_PER_GROUP * (BAND_GROUP_BASE + 1))) << "band of node (0,0)";
}

TEST_F(FlatMesh, MeshRowsColumnsOutlineAndEdges) {
  g_meshMode = 1;
  FitSyntheticView(315.0f, 45.0f);
  const int32_t lx = g_workLastIx, ly = g_workLastIy;
  std::vector<CanvasCall> calls = Record();
  // Background, 9 rows, 13 columns, the bottom outline, 4 corner edges.
  ASSERT_EQ(calls.size(), 1u + 9 + 13 + 1 + 4);
  // Calls 1 to 9 are the rows with 13 points each, 10 to 22 the columns with 9 points each, 23 the
  // outline and 24 to 27 the corner edges.
  EXPECT_EQ(calls[1].points.size(), 13u);
  EXPECT_EQ(calls[1].penColor, WORK_LINE);
  EXPECT_EQ(calls[10].points.size(), 9u);
  EXPECT_EQ(calls[23].points, (Points{B(0, 0), B(lx, 0), B(lx, ly), B(0, ly), B(0, 0)}));
  EXPECT_EQ(calls[24].points, (Points{N(0, 0), B(0, 0)}));
  EXPECT_EQ(calls[27].points, (Points{N(lx, ly), B(lx, ly)}));

  // One visible column: no row line (one point each), one column line.
  g_visibleCells = g_visibleCellsLastColumn = 4;
  // Recording does not project again, so the range 4..4 set by hand still holds here.
  calls = Record();
  ASSERT_EQ(calls.size(), 3u) << "background, column 4, the outline; no corner in view";
  EXPECT_EQ(calls[1].points.size(), 9u);
  EXPECT_EQ(calls[1].points[0], N(4, 0));
  EXPECT_EQ(calls[2].points.size(), 5u);
}

TEST_F(FlatMesh, ZoomOnTheMiddleKeepsOnlyTheBottomOutline) {
  TearDownSyntheticView();
  SetUpSyntheticView(kWidth, kHeight);  // the pens stay
  ASSERT_TRUE(MakeSyntheticWork(61, 41, 1.0, [](int32_t, int32_t) { return 10.0; }));
  g_workState = 1;
  g_meshMode = 1;
  FitSyntheticView(315.0f, 45.0f);
  g_view.scale *= 6.0;
  // The fitted range is stale after the scale change and must be computed again. The assertions
  // below make sure that it stops short of the work on all four sides, so no corner node is in
  // view.
  ProjectWorkGrid();
  ASSERT_GT(g_visibleCells, 0);
  ASSERT_LT(g_visibleCellsLastColumn, g_workLastIx);
  ASSERT_GT(g_visibleCellsFirstRow, 0);
  ASSERT_LT(g_visibleCellsLastRow, g_workLastIy);
  const std::vector<CanvasCall> calls = Record();
  const int32_t lx = g_workLastIx, ly = g_workLastIy;
  int32_t outlines = 0;
  for (const CanvasCall& c : calls) {
    if (c.op != CanvasOp::Polyline) continue;
    EXPECT_NE(c.points.size(), 2u) << "no corner edge";
    if (c.points == Points{B(0, 0), B(lx, 0), B(lx, ly), B(0, ly), B(0, 0)}) ++outlines;
  }
  EXPECT_EQ(outlines, 1);
  // The ranges include both ends, hence + 1 for the rows and for the columns; the other two calls
  // are the background and the outline.
  EXPECT_EQ(calls.size(), 1u + (g_visibleCellsLastRow - g_visibleCellsFirstRow + 1) +
                              (g_visibleCellsLastColumn - g_visibleCells + 1) + 1);
}

}  // namespace
