/*
 * Checks how a cursor position becomes a grid node and what a pick of that node leaves behind. The
 * cases build a small work, put the cursor on a node's screen projection and run one pick. They
 * then read the results from global state: the picked-point list, measured values, stop cell and
 * line number. What the pick shows or plays is read from recorded canvas calls, status bar texts,
 * sound records and message box records. Because that state is global, the fixtures set it up
 * before each case and detach their buffers afterwards.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "config/cell_attributes.h"
#include "config/language.h"
#include "config/sounds.h"
#include "platform/message_box.h"
#include "tests/cutting/run_fixture.h"
#include "tests/view/mouse_fixture.h"
#include "view/panel_drawing.h"
#include "work/dmf_file.h"

namespace {

using platform::CanvasCall;
using platform::CanvasOp;
using platform::Point;
using platform::Rect;

// Base fixture that owns the memory behind the picked-point list. g_pickedPoints and
// g_pickedPointLinks only borrow the two vectors, so TearDown clears the pointers before the
// vectors go away.
class Picking : public MouseFixture {
 protected:
  void SetUp() override {
    MouseFixture::SetUp();
    // The fill values -1 and 7 are markers: a slot that still holds them was not written. A stored
    // pick has link 1.
    points_.assign(PICKED_POINT_LIMIT * 3, -1.0f);
    links_.assign(PICKED_POINT_LIMIT, 7);
    // The flat vector is viewed as rows of three floats, so point i starts at points_[3 * i].
    g_pickedPoints = reinterpret_cast<float(*)[3]>(points_.data());
    g_pickedPointLinks = links_.data();
  }
  void TearDown() override {
    g_pickedPoints = nullptr;
    g_pickedPointLinks = nullptr;
    FreeBasicModelBuffer();
    g_basicModelPath[0] = '\0';
    g_watchedCellLine = 0;
    g_soundTouch = g_soundWorkSet = nullptr;
    MouseFixture::TearDown();
  }

  // Index of a node, row by row. It is widened before the multiplication, so a large grid does not
  // overflow 32 bits. With 21 columns, node (3, 4) is 4 * 21 + 3 = 87.
  static int64_t Node(int32_t ix, int32_t iy) { return int64_t{iy} * g_workNx + ix; }
  static void SetScreen(int32_t ix, int32_t iy, int32_t x, int32_t y) {
    // The screen coordinates lie in two blocks, first every x and then every y. In a grid 4 wide,
    // node (2, 1) has its x at index 6 and its y at g_workCellCount + 6.
    g_workScreenXY[Node(ix, iy)] = static_cast<int16_t>(x);
    g_workScreenXY[g_workCellCount + Node(ix, iy)] = static_cast<int16_t>(y);
  }
  static Point ScreenOf(int32_t ix, int32_t iy) {
    return {g_workScreenXY[Node(ix, iy)], g_workScreenXY[g_workCellCount + Node(ix, iy)]};
  }
  static void WholeRangeVisible() {
    g_view.startQuadColumn = 0;
    g_view.endQuadColumn = g_view.lastQuadColumn;
    g_view.startQuadRow = 0;
    g_view.endQuadRow = g_view.lastQuadRow;
  }
  // The cursor on the node's projection, then one pick.
  static void PickNode(int32_t ix, int32_t iy) {
    // The asserts make sure that the pick hit the intended node and not one drawn in front of it.
    // A failed assert leaves only this helper; the calling case goes on.
    const Point p = ScreenOf(ix, iy);
    MoveCursor(p.x, p.y);
    PickWorkPoint(g_mainWindow);
    ASSERT_EQ(g_mouseCellX, ix);
    ASSERT_EQ(g_mouseCellY, iy);
  }
  static void PickOffWork() {
    // Five pixels inside the view's corner: within the view, yet beside the work. A cell x of -1
    // means no node.
    MoveCursor(kLeft + 5, kTop + 5);
    PickWorkPoint(g_mainWindow);
    ASSERT_EQ(g_mouseCellX, -1);
  }
  static std::vector<CanvasCall> RecordPick(int32_t ix, int32_t iy) {
    // The pick draws through g_paintStruct, so that must name the context being recorded.
    // Recording is stopped even when PickNode fails, since its asserts return only from PickNode.
    g_paintStruct.dc = g_backBufferDc;
    platform::StartRecording(g_backBufferDc, false);
    PickNode(ix, iy);
    return platform::StopRecording(g_backBufferDc);
  }
  // The panel value cells (by row) a recording drew.
  static std::vector<int32_t> ValueRowsDrawn(const std::vector<CanvasCall>& calls) {
    // A cell is recognised by its exact rectangle. Rows come out in drawing order, and a row drawn
    // twice is listed twice, so comparing with a list also checks order and repeats.
    std::vector<int32_t> rows;
    for (const CanvasCall& c : calls)
      for (int32_t row = 0; row < 12; ++row)
        if (c.op == CanvasOp::StatusText && c.rect == g_measuredDataValueCells[row]) rows.push_back(row);
    return rows;
  }
  // Text of the first drawing of a value row. The fallback text keeps a row that was not drawn
  // apart from one drawn empty.
  static std::string ValueText(const std::vector<CanvasCall>& calls, int32_t row) {
    for (const CanvasCall& c : calls)
      if (c.op == CanvasOp::StatusText && c.rect == g_measuredDataValueCells[row]) return c.text;
    return "(not drawn)";
  }
  static std::vector<CanvasCall> Lines(const std::vector<CanvasCall>& calls) {
    std::vector<CanvasCall> lines;
    for (const CanvasCall& c : calls)
      if (c.op == CanvasOp::LineTo) lines.push_back(c);
    return lines;
  }

  std::vector<float> points_;
  std::vector<uint8_t> links_;
};

// ---- The node under a point -------------------------------------------------

// A 4 x 3 grid whose nodes the case places on the screen: node (ix, iy) at
// (100 + 100 ix, 700 - 100 iy), so quads are 100-pixel squares, row 0 at
// the bottom.
class PickingSyntheticProjection : public Picking {
 protected:
  void SetUp() override {
    Picking::SetUp();
    // The projection is overwritten by hand below, so the work must exist and the display step be
    // set first. Node (0, 0) ends at (100, 700) and node (3, 2) at (400, 500).
    ASSERT_TRUE(MakeSyntheticWork(4, 3, 1.0, [](int32_t, int32_t) { return 0.0; }));
    g_view.appliedA = 315.0;
    SetDisplayStep(0);
    WholeRangeVisible();
    for (int32_t iy = 0; iy < 3; ++iy)
      for (int32_t ix = 0; ix < 4; ++ix) SetScreen(ix, iy, 100 + 100 * ix, 700 - 100 * iy);
  }
  static Point CellAt(int32_t x, int32_t y) {
    // No node of the grid has index 99, so an output that was left unwritten shows up in the
    // comparison.
    int32_t ix = 99, iy = 99;
    ScreenPointToCell(x, y, &ix, &iy);
    return {ix, iy};
  }
};

TEST_F(PickingSyntheticProjection, NearestCornerAndTheViewEdges) {
  struct Case {
    const char* name;
    Point at;
    Point cell;
  };
  // A miss is {-1, 0}, and a point exactly on the view's border is a miss. Point (150, 650) is the
  // centre of quad (0, 0), so its four corners are equally far and c00 wins. At (190, 650) nodes
  // (1, 0) and (1, 1) tie, each 10 across and 50 down or up, and the one in the lower row wins. At
  // (195, 605) node (1, 1) at (200, 600) is plainly nearest.
  const Case cases[] = {
      {"on the view's left edge", {kLeft, 650}, {-1, 0}},
      {"just inside it", {kLeft + 1, 650}, {0, 0}},
      {"on the top edge", {350, kTop}, {-1, 0}},
      {"on the right edge", {kRight, 650}, {-1, 0}},
      {"on the bottom edge", {350, kBottom}, {-1, 0}},
      {"over no quad", {700, 650}, {-1, 0}},
      {"all four tie: the first corner", {150, 650}, {0, 0}},
      {"c10 before c11", {190, 650}, {1, 0}},
      {"c01 before c11", {150, 610}, {0, 1}},
      {"the nearest corner", {195, 605}, {1, 1}},
      {"on the far edge of the last quad", {400, 500}, {3, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(CellAt(c.at.x, c.at.y), c.cell) << c.name;
}

TEST_F(PickingSyntheticProjection, OfTwoOverlappingQuadsTheNearerWins) {
  // Node (3, 0) raised on the screen: quad (2, 0) now reaches over quad
  // (2, 1). The point is nearest to (3, 0) in the first and to (3, 2) in
  // the second.
  SetScreen(3, 0, 400, 450);
  EXPECT_EQ(CellAt(390, 510), (Point{3, 0})) << "A 315: row 0 is in front";
  g_view.appliedA = 135.0;
  // The draw order is derived from the angle, so it has to be set again after appliedA changes.
  SetDrawOrderFromViewAngle();
  EXPECT_EQ(CellAt(390, 510), (Point{3, 2})) << "A 135: the last row is in front";
}

TEST_F(PickingSyntheticProjection, LastPartialColumnNamesANodeOnTheGrid) {
  // At display step 2 the 4 columns show as quads 0-2 and 2-3.
  g_view.scale = 1.35;
  // Three quads across do not divide by step 2, so the last one is a single column wide. Counting
  // it as a full step would name column 4, which the grid does not have.
  SetDisplayStep(1);
  ASSERT_EQ(g_displayStep, 2);
  ASSERT_EQ(g_view.lastPartialStepX, 1);
  // The visible range counts display quads, and their number has changed with the step.
  WholeRangeVisible();
  // The second quad spans x 300 to 400 and all three rows, y 700 to 500. Its corners are therefore
  // nodes (2, 0), (3, 0), (2, 2) and (3, 2).
  EXPECT_EQ(CellAt(390, 690), (Point{3, 0}));
  EXPECT_EQ(CellAt(390, 510), (Point{3, 2}));
  EXPECT_EQ(CellAt(310, 690), (Point{2, 0}));
}

TEST_F(Picking, ScreenToViewPlaneInvertsTheParallelProjection) {
  MakeFittedWork(21, 11, [](int32_t, int32_t) { return 10.0; });
  g_perspective = 0;
  // The angles include B = 0 and B = 90, the two ends of the tilt.
  const float angles[][2] = {{315.0f, 45.0f}, {30.0f, 70.0f}, {200.0f, 0.0f}, {100.0f, 90.0f}, {0.0f, 20.0f}};
  const Point screen[] = {{200, 100}, {640, 515}, {1100, 900}, {141, 1014}};
  for (const auto& a : angles) {
    g_angleA = a[0];
    g_angleB = a[1];
    UpdateViewRotation();
    for (const Point& p : screen) {
      double world[3];
      ScreenToViewPlane(p.x, p.y, world);
      int32_t x = 0, y = 0;
      ProjectPointToScreen32(world[0], world[1], world[2], &x, &y);
      EXPECT_EQ((Point{x, y}), p) << a[0] << "/" << a[1];
      // A pixel stands for a whole line of sight, so the inverse needs one more condition to give
      // a single point. The dot product is that point's depth from the rotation centre along the
      // view vector, and it has to be zero.
      const double along = (world[0] - g_viewCentreX) * g_view.viewVector[0] +
                           (world[1] - g_viewCentreY) * g_view.viewVector[1] +
                           (world[2] - g_viewCentreZ) * g_view.viewVector[2];
      EXPECT_NEAR(along, 0.0, 1e-9) << "on the plane through the rotation centre";
    }
  }
}

TEST_F(Picking, UpdateCellUnderMouseFollowsTheCursorAndHonoursTheOneShot) {
  MakeFittedWork(21, 11, [](int32_t, int32_t) { return 10.0; });
  const Point node = ScreenOf(7, 3);
  // The first update gives the second one a known previous position, checked below as
  // g_prevMousePos.
  MoveCursor(300, 300);
  int32_t ix = 0, iy = 0;
  UpdateCellUnderMouse(g_mainWindow, &ix, &iy);
  MoveCursor(node.x, node.y);
  UpdateCellUnderMouse(g_mainWindow, &ix, &iy);
  EXPECT_EQ((Point{ix, iy}), (Point{7, 3}));
  EXPECT_EQ((Point{g_mouseCellX, g_mouseCellY}), (Point{7, 3}));
  EXPECT_EQ(g_prevMousePos, (Point{300, 300}));
  EXPECT_EQ(g_mousePos, node);
  double plane[3];
  ScreenToViewPlane(node.x, node.y, plane);
  // Compared exactly: the stored point has to be the very result of ScreenToViewPlane for this
  // cursor position.
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(g_mouseWorldPoint[k], plane[k]);

  // The flag makes the next update report a miss although the cursor still lies on the node. That
  // update clears the flag, so the one after it finds (7, 3) again.
  g_skipNextCellPick = 1;
  UpdateCellUnderMouse(g_mainWindow, &ix, &iy);
  EXPECT_EQ((Point{ix, iy}), (Point{-1, 0}));
  EXPECT_EQ(g_mouseCellX, -1);
  EXPECT_EQ(g_skipNextCellPick, 0) << "one shot";
  UpdateCellUnderMouse(g_mainWindow, &ix, &iy);
  EXPECT_EQ((Point{ix, iy}), (Point{7, 3}));
}

// ---- Radii ----------------------------------------------------------------

double Bowl(double d) { return 60.0 - std::sqrt(2500.0 - d * d); }  // radius 50, centre above
// Both profiles are defined for |d| up to 50 only. At d = 0 the bowl has its lowest point, 10, and
// the dome its highest, 20. A bowl counts as a positive radius and a dome as a negative one.
double Dome(double d) { return std::sqrt(2500.0 - d * d) - 30.0; }   // radius 50, centre below

TEST_F(Picking, CurvatureRadiusTable) {
  struct Case {
    const char* name;
    int32_t nx, ny;
    double (*height)(int32_t ix, int32_t iy);
    int32_t ix, iy;
    double radiusX, radiusY;
  };
  // 10000 stands for flat, and also for a direction with fewer than three nodes. In the edge cases
  // only the three nodes next to the edge lie on the circle. For column 0, Bowl(ix - 1) covers
  // columns 0 to 2 and 40 * ix the rest, so using column 3 would not give 50.
  const Case cases[] = {
      {"plane", 21, 11, [](int32_t, int32_t) { return 10.0; }, 10, 5, 10000.0, 10000.0},
      {"straight slope", 21, 11, [](int32_t ix, int32_t iy) { return 0.5 * ix + 0.25 * iy; }, 10, 5, 10000.0, 10000.0},
      {"bowl", 21, 11, [](int32_t ix, int32_t iy) { return Bowl(std::hypot(ix - 10.0, iy - 5.0)); }, 10, 5, 50.0, 50.0},
      {"dome", 21, 11, [](int32_t ix, int32_t iy) { return Dome(std::hypot(ix - 10.0, iy - 5.0)); }, 10, 5, -50.0, -50.0},
      {"column 0 uses columns 0, 1, 2", 21, 11,
       [](int32_t ix, int32_t) { return ix <= 2 ? Bowl(ix - 1.0) : 40.0 * ix; }, 0, 5, 50.0, 10000.0},
      {"the last column uses the last three", 21, 11,
       [](int32_t ix, int32_t) { return ix >= 18 ? Dome(ix - 19.0) : 3.0 * ix * ix; }, 20, 5, -50.0, 10000.0},
      {"row 0 uses rows 0, 1, 2", 21, 11,
       [](int32_t, int32_t iy) { return iy <= 2 ? Bowl(iy - 1.0) : 40.0 * iy; }, 4, 0, 10000.0, 50.0},
      {"two columns: flat along X", 2, 7, [](int32_t ix, int32_t iy) { return Bowl(iy - 3.0) + ix; }, 1, 3, 10000.0, 50.0},
      {"two columns, last row", 2, 7, [](int32_t ix, int32_t iy) { return Bowl(iy - 3.0) + ix; }, 0, 6, 10000.0, 50.0},
      {"two rows: flat along Y", 7, 2, [](int32_t ix, int32_t iy) { return Dome(ix - 3.0) + 5.0 * iy; }, 3, 1, -50.0, 10000.0},
      {"two by two", 2, 2, [](int32_t ix, int32_t iy) { return 1.0 * ix * iy; }, 1, 1, 10000.0, 10000.0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MakeSyntheticWork(c.nx, c.ny, 1.0, c.height)) << c.name;
    double rx = 0.0, ry = 0.0;
    ComputeCurvatureRadii(c.ix, c.iy, &rx, &ry);
    EXPECT_NEAR(rx, c.radiusX, 0.1) << c.name;
    EXPECT_NEAR(ry, c.radiusY, 0.1) << c.name;
    // Ten times the radius has to be a whole number, so the result is rounded to one decimal.
    EXPECT_NEAR(rx * 10.0, std::round(rx * 10.0), 1e-6) << c.name << ": one decimal";
  }
}

TEST_F(Picking, RadiusThroughThreePoints) {
  // s is 5 / sqrt(2), so (s, 0, s) lies at distance 5 from the origin and the tilted circle has
  // radius 5.
  const double s = std::sqrt(0.5) * 5.0;
  struct Case {
    const char* name;
    float a[3], b[3];
    double c[3];
    double radius;
  };
  // The circle in XY has its centre at (1, 2, 3): each of its points is 7 away from it. Points on
  // a line or coinciding define no circle and give 100000, not the 10000 of the curvature radii.
  const Case cases[] = {
      {"circle in XY", {8, 2, 3}, {1, 9, 3}, {-6, 2, 3}, 7.0},
      {"circle in YZ", {0, 7, 0}, {0, 0, 7}, {0, -7, 0}, 7.0},
      {"circle in ZX", {5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, 5.0},
      {"tilted circle", {static_cast<float>(s), 0, static_cast<float>(s)}, {0, 5, 0}, {-s, 0, -s}, 5.0},
      {"on a line", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 100000.0},
      {"two coincide", {1, 2, 3}, {1, 2, 3}, {4, 5, 7}, 100000.0},
      {"all coincide", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, 100000.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ComputeRadiusThroughThreePoints(c.a, c.b, c.c), c.radius, 1e-4) << c.name;
}

// ---- Picks and the picked-point list -----------------------------------------

class PickingList : public Picking {
 protected:
  void SetUp() override {
    Picking::SetUp();
    // The surface rises by 0.25 per column, so a move along X also changes Z.
    MakeFittedWork(21, 11, [](int32_t ix, int32_t) { return 10.0 + 0.25 * ix; }, 315.0f, 45.0f, 1);
    ASSERT_NE(g_workLineNumbers, nullptr);
    // Each node gets its own line number, so the number reported by a pick identifies the node.
    // Node (3, 4) has 100 + 87 = 187.
    for (uint64_t n = 0; n < g_workCellCount; ++n) g_workLineNumbers[n] = static_cast<int32_t>(100 + n);
    g_workOrigin[0] = 5.0;
    g_workOrigin[1] = 7.0;
    g_nc.workCoordinateOrigin[0] = 1.0;
    g_nc.workCoordinateOrigin[1] = 2.0;
    g_nc.workCoordinateOrigin[2] = 3.0;
  }
  // The picked point of node (ix, iy) in control coordinates.
  static std::vector<double> Expected(int32_t ix, int32_t iy) {
    // Grid position plus work origin, less the origin of the work coordinates; the height has only
    // the latter taken off. Node (3, 4) becomes 3 + 5 - 1 = 7, 4 + 7 - 2 = 9 and 10.75 - 3 = 7.75.
    return {ix + 5.0 - 1.0, iy + 7.0 - 2.0, g_workHeights[Node(ix, iy)] - 3.0};
  }
  static std::vector<double> LastPick() { return {g_lastPickPoint[0], g_lastPickPoint[1], g_lastPickPoint[2]}; }
  // Reads the fixture's own vector, the same memory that g_pickedPoints refers to.
  std::vector<double> Slot(int32_t i) const {
    return {points_[3 * i], points_[3 * i + 1], points_[3 * i + 2]};
  }
  static void ExpectNear(const std::vector<double>& got, const std::vector<double>& want, const char* what) {
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-5) << what << " [" << k << "]";
  }
};

TEST_F(PickingList, MeasureModeCountsPointsAndMeasures) {
  g_mouseMode = 1;
  PickNode(3, 4);
  EXPECT_EQ(g_pickedPointCount, 1);
  ExpectNear(LastPick(), Expected(3, 4), "last pick");
  ExpectNear(Slot(0), Expected(3, 4), "slot 0");
  EXPECT_EQ(links_[0], 1);
  EXPECT_EQ(g_pickedCellLine, 100 + Node(3, 4));
  EXPECT_EQ((Point{g_strokeLastIx, g_strokeLastIy}), (Point{3, 4}));
  EXPECT_EQ(g_measuredDistance, 0.0) << "no previous point";
  EXPECT_EQ(g_measuredRadius3Pt, 0.0);
  EXPECT_EQ(g_measuredRadiusX, 10000.0) << "a slope is flat";
  // The cell count plus one is an index that no cell has, and so means that no stop cell is set.
  EXPECT_EQ(g_stopCell, static_cast<int64_t>(g_workCellCount) + 1) << "no stop cell in mode 1";

  const std::vector<CanvasCall> again = RecordPick(3, 4);
  EXPECT_TRUE(again.empty()) << "the same node twice adds and shows nothing";
  EXPECT_EQ(g_pickedPointCount, 1);

  PickNode(6, 4);
  EXPECT_EQ(g_pickedPointCount, 2);
  // Three columns further on the slope is 3 * 0.25 = 0.75 higher, which makes the distance about
  // 3.09.
  EXPECT_NEAR(g_measuredDelta[0], 3.0, 1e-5);
  EXPECT_NEAR(g_measuredDelta[1], 0.0, 1e-5);
  EXPECT_NEAR(g_measuredDelta[2], 0.75, 1e-5);
  EXPECT_NEAR(g_measuredDistance, std::hypot(3.0, 0.75), 1e-5);
  EXPECT_EQ(g_measuredRadius3Pt, 0.0) << "two points only";

  PickNode(6, 8);
  EXPECT_EQ(g_pickedPointCount, 3);
  // A right angle at the middle point: the circle's diameter joins the others.
  const std::vector<double> a = Expected(3, 4), c = Expected(6, 8);
  // The first leg runs along X and Z and the second along Y, so they meet at a right angle. The
  // first and third points then span the diameter: (3, 4, 0.75) is about 5.056 long, a radius of
  // about 2.528.
  EXPECT_NEAR(g_measuredRadius3Pt, std::hypot(c[0] - a[0], c[1] - a[1], c[2] - a[2]) / 2.0, 1e-4);
}

TEST_F(PickingList, OtherModesOverwriteTheNextSlot) {
  // In these modes the slot behind the counted points serves as a scratch place. It is written
  // without raising the count, so the next pick lands in it again.
  for (const int32_t mode : {5, 6}) {
    g_mouseMode = 1;
    g_pickedPointCount = 0;
    PickNode(1, 1);
    PickNode(2, 1);
    g_mouseMode = mode;
    PickNode(8, 2);
    EXPECT_EQ(g_pickedPointCount, 2) << mode;
    ExpectNear(Slot(2), Expected(8, 2), "slot 2");
    EXPECT_EQ(links_[2], 1) << mode;
    // The second pick of mode 1 had measured about 1.03, so this zero shows that the old values
    // are cleared and not just left alone.
    EXPECT_EQ(g_measuredDistance, 0.0) << mode << ": no deltas outside mode 1";
    EXPECT_EQ(g_measuredDelta[0], 0.0) << mode;
    PickNode(9, 3);
    EXPECT_EQ(g_pickedPointCount, 2) << mode;
    ExpectNear(Slot(2), Expected(9, 3), "slot 2 overwritten");
    ExpectNear(Slot(1), Expected(2, 1), "the counted points stay");
    EXPECT_EQ((Point{g_strokeLastIx, g_strokeLastIy}), (Point{9, 3})) << mode;
  }
}

TEST_F(PickingList, WatchCellModesSetAndClearTheStopCell) {
  // In these modes a pick sets the stop cell and its height instead of adding a point.
  for (const int32_t mode : {8, 9}) {
    g_mouseMode = mode;
    g_pickedPointCount = 0;
    PickNode(4, 5);
    EXPECT_EQ(g_stopCell, Node(4, 5)) << mode;
    EXPECT_EQ(g_stopCellZ, g_workHeights[Node(4, 5)]) << mode;
    EXPECT_EQ(g_pickedPointCount, 0) << mode;
    EXPECT_EQ(points_[0], -1.0f) << mode << ": the list is not written";
    EXPECT_EQ(g_pickedCellLine, 100 + Node(4, 5));
    // A value other than zero, so that the clearing by the pick off the work can be seen.
    g_watchedCellLine = 77;
    PickOffWork();
    EXPECT_EQ(g_stopCell, static_cast<int64_t>(g_workCellCount) + 1) << mode;
    EXPECT_EQ(g_watchedCellLine, 0) << mode;
    EXPECT_EQ(g_pickedCellLine, -99999999) << mode;
  }
  g_mouseMode = 1;
  PickNode(4, 5);
  // Set by hand, since mode 1 does not set a stop cell itself.
  g_stopCell = Node(1, 1);
  PickOffWork();
  EXPECT_EQ(g_stopCell, Node(1, 1)) << "off the work in mode 1 keeps the stop cell";
  EXPECT_EQ(g_pickedCellLine, -99999999);
}

TEST_F(PickingList, AFullListIsEmptiedAndThePickNotAdded) {
  g_mouseMode = 1;
  g_pickedPointCount = PICKED_POINT_LIMIT;
  // Any value but -1 will do here; it makes the reset of the stroke position visible.
  g_strokeLastIx = g_strokeLastIy = 3;
  PickNode(2, 2);
  EXPECT_EQ(g_pickedPointCount, 0);
  EXPECT_EQ((Point{g_strokeLastIx, g_strokeLastIy}), (Point{-1, -1}));
  EXPECT_EQ(points_[0], -1.0f) << "the 10001st pick is not stored";
  // This is the same node as before. It counts only because emptying the list also reset the
  // stroke position; otherwise it would be ignored as a repeated pick.
  PickNode(2, 2);
  EXPECT_EQ(g_pickedPointCount, 1) << "the next pick becomes point 1";
  ExpectNear(Slot(0), Expected(2, 2), "slot 0");
}

TEST_F(PickingList, PanelFieldsAndTheCrossHair) {
  for (const int32_t mode : {1, 6, 8}) {
    g_mouseMode = mode;
    // Gives columns 6, 11 and 13, a new node for each mode, because a repeated node draws nothing.
    const int32_t ix = 5 + mode;
    const std::vector<CanvasCall> calls = RecordPick(ix, 6);
    const std::vector<int32_t> rows = ValueRowsDrawn(calls);
    // Rows 1 to 4 are drawn in each of the three modes, the measuring rows 5 to 11 only in mode 1,
    // and row 0 in none.
    const std::vector<int32_t> expected =
        mode == 1 ? std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} : std::vector<int32_t>{1, 2, 3, 4};
    EXPECT_EQ(rows, expected) << mode;
    const std::vector<CanvasCall> lines = Lines(calls);
    ASSERT_EQ(lines.size(), 2u) << mode;
    const Point at = ScreenOf(ix, 6);
    // The cross-hair is a horizontal and then a vertical line, each reaching two pixels to both
    // sides of the node.
    EXPECT_EQ(lines[0].points, (std::vector<Point>{{at.x - 2, at.y}, {at.x + 2, at.y}}));
    EXPECT_EQ(lines[1].points, (std::vector<Point>{{at.x, at.y - 2}, {at.x, at.y + 2}}));
    for (const CanvasCall& line : lines) {
      EXPECT_EQ(line.penColor, RED);
      EXPECT_EQ(line.penStyle, platform::PenStyle::Solid);
      EXPECT_EQ(line.penWidth, 1);
    }
  }
  EXPECT_EQ(g_pickedPointCount, 1) << "only mode 1 counted";
}

TEST_F(PickingList, SoundsOfTheNcSearchAndTheMeasuringDrag) {
  // The two waves differ in size, because the sound records are told apart by their byte count
  // alone.
  SoundBlock touch = run_test::MakeWave(11), workSet = run_test::MakeWave(23);
  g_soundTouch = &touch;
  g_soundWorkSet = &workSet;
  g_soundOn = 1;
  const auto played = [] {
    std::vector<size_t> sizes;
    for (const auto& r : platform::headless::SoundRecords()) sizes.push_back(r.bytes);
    return sizes;
  };
  g_mouseMode = 5;
  PickNode(3, 3);
  EXPECT_EQ(played(), (std::vector<size_t>{touch.bytes.size()}));
  // The records pile up, so they are cleared before the next step is checked.
  platform::headless::ClearRecords();
  g_mouseMode = 1;
  PickNode(4, 3);
  EXPECT_TRUE(played().empty()) << "a click of mode 1";
  // With the measuring button held, a pick of a new node counts as part of a drag and plays the
  // other sound.
  g_measureButtonDown = 1;
  PickNode(5, 3);
  EXPECT_EQ(played(), (std::vector<size_t>{workSet.bytes.size()}));
  platform::headless::ClearRecords();
  PickNode(5, 3);
  EXPECT_TRUE(played().empty()) << "the same node again";
  g_soundOn = 0;
}

// ---- The NC search pick: cell attributes and the difference --------------------

TEST_F(PickingList, NcSearchShowsTheDifferenceToTheBasicModel) {
  g_mouseMode = 5;
  // With the buffer allocated, the pick compares with the model in memory and needs no file.
  // TearDown frees it.
  ASSERT_EQ(AllocateBasicModelBuffer(), 1);
  struct Case {
    const char* name;
    float offset;  // model = work - offset; NaN: no data at the node
    const char* texts;
    platform::Color pen;
  };
  const Case cases[] = {
      {"work above the model", 0.5f, "plus", PLUS},
      {"work below the model", -0.5f, "minus", MINUS},
      {"work on the model", 0.0f, "zero", 0},
      {"model without data", NAN, "\tnone", 0},
  };
  int32_t ix = 2;
  for (const Case& c : cases) {
    // The model is rebuilt for each case. An offset of 0.5 puts it 0.5 below the work, so the
    // difference shown is positive. NaN in the table is only a marker that becomes NO_DATA_HEIGHT
    // here.
    for (uint64_t n = 0; n < g_workCellCount; ++n)
      g_basicModelHeights[n] = std::isnan(c.offset) ? NO_DATA_HEIGHT : g_workHeights[n] - c.offset;
    const std::vector<CanvasCall> calls = RecordPick(++ix, 4);
    const std::vector<CanvasCall> lines = Lines(calls);
    // A pen of 0 in the table means that no difference line is expected.
    if (c.pen == 0) {
      EXPECT_EQ(lines.size(), 2u) << c.name << ": the cross-hair only";
    } else {
      ASSERT_EQ(lines.size(), 4u) << c.name;
      const Point from = ScreenOf(ix, 4);
      // The difference line joins the node with the point at the model's height above the same
      // grid position. It is drawn twice, after the two lines of the cross-hair.
      const Point model = Project(ix, 4, g_workHeights[Node(ix, 4)] - c.offset);
      for (int32_t k = 2; k < 4; ++k) {
        EXPECT_EQ(lines[k].penColor, c.pen) << c.name;
        EXPECT_EQ(lines[k].points, (std::vector<Point>{from, model})) << c.name;
      }
    }
    const std::string expected = std::isnan(c.offset) ? std::string("\tnone") : FormatPanelDifference(c.offset);
    EXPECT_EQ(ValueText(calls, 7), expected) << c.name;
    EXPECT_EQ(ValueText(calls, 8), expected) << c.name;
  }
}

TEST_F(PickingList, NcSearchWithoutTheModelInMemoryReadsItsFile) {
  g_mouseMode = 5;
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", "missing-model.dmf");
  std::vector<CanvasCall> calls = RecordPick(3, 3);
  EXPECT_EQ(ValueText(calls, 7), "\t-") << "the file cannot be opened";
  EXPECT_EQ(ValueText(calls, 8), "\t-");
  // A model of another size answers a code the panel does not show.
  const std::string path = testing::TempDir() + "picking_model.dmf";
  // The file is written from the 21 x 11 work. The work made next has 23 columns, so the file can
  // be opened but its size does not match.
  ASSERT_EQ(WriteWorkDmf(path.c_str()), 1u);
  std::snprintf(g_basicModelPath, sizeof g_basicModelPath, "%s", path.c_str());
  MakeFittedWork(23, 11, [](int32_t, int32_t) { return 10.0; });
  g_workOrigin[0] = 5.0;
  g_workOrigin[1] = 7.0;
  calls = RecordPick(3, 3);
  EXPECT_EQ(ValueText(calls, 7), "(not drawn)");
  EXPECT_EQ(ValueText(calls, 8), "(not drawn)");
  EXPECT_EQ(Lines(calls).size(), 2u) << "the cross-hair only";
  std::remove(path.c_str());
}

TEST_F(Picking, CellAttributesInTheStatusBar) {
  // Parts 3 to 6 hold, in this order, the pen number, the cutting direction, the user mark and the
  // paint mark.
  const auto parts = [] {
    std::vector<std::string> texts;
    for (int32_t part = 3; part <= 6; ++part) texts.push_back(platform::GetStatusBarText(g_mainWindow, part));
    return texts;
  };
  for (int32_t pen = 1; pen <= 15; ++pen) {
    // The attribute byte holds a code from the table, not the pen number itself. The other three
    // parts stay empty for each pen, so these codes leave the bits of the other attributes unset.
    ShowCellAttributes(PEN_CODE_TABLE[pen]);
    EXPECT_EQ(parts(), (std::vector<std::string>{"ペン番号:" + std::to_string(pen), "", "", ""})) << pen;
  }
  const char* const directions[4] = {"", "アップカット部", "ダウンカット部", "垂直加工部"};
  for (uint8_t d = 0; d < 4; ++d) {
    // The direction takes bits 4 and 5: 0x10 is up-cut, 0x20 down-cut and 0x30 vertical.
    ShowCellAttributes(static_cast<uint8_t>(d << 4));
    EXPECT_EQ(parts(), (std::vector<std::string>{"", directions[d], "", ""})) << int{d};
  }
  ShowCellAttributes(0x80);
  EXPECT_EQ(parts(), (std::vector<std::string>{"", "", "ユーザー特定部", ""}));
  ShowCellAttributes(0x01);
  EXPECT_EQ(parts(), (std::vector<std::string>{"", "", "", "ペンキ"}));
  g_languageEnglish = 1;
  // The attributes use separate bits, so they can be combined: pen 12, down-cut 0x20, user mark
  // 0x80 and paint 0x01.
  ShowCellAttributes(static_cast<uint8_t>(PEN_CODE_TABLE[12] | 0x20 | 0x81));
  EXPECT_EQ(parts(), (std::vector<std::string>{"ペン番号:12", "ダウンカット部", "ユーザー特定部", "ペンキ"}))
      << "Japanese in both languages";
  g_languageEnglish = 0;
}

TEST_F(Picking, NcSearchPickShowsTheCellAttributes) {
  MakeFittedWork(21, 11, [](int32_t, int32_t) { return 10.0; });
  // Pen 3 with the up-cut bit, at the picked node only.
  g_workAttributes[Node(4, 4)] = static_cast<uint8_t>(PEN_CODE_TABLE[3] | 0x10);
  g_mouseMode = 5;
  PickNode(4, 4);
  EXPECT_EQ(platform::GetStatusBarText(g_mainWindow, 3), "ペン番号:3");
  EXPECT_EQ(platform::GetStatusBarText(g_mainWindow, 4), "アップカット部");
}

TEST_F(Picking, AskDetailDisplayByTheGuidanceSetting) {
  using platform::headless::ModalRecords;
  // Setting 2 answers yes and setting 0 answers no without a box. Only setting 1 asks.
  g_displayGuidance = 2;
  EXPECT_EQ(AskDetailDisplay(g_mainWindow), 1);
  g_displayGuidance = 0;
  EXPECT_EQ(AskDetailDisplay(g_mainWindow), 0);
  EXPECT_TRUE(ModalRecords().empty()) << "DETAIL and NO do not ask";

  g_displayGuidance = 1;
  struct Case {
    int32_t english;
    int answer;
    int32_t result;
  };
  for (const Case& c : {Case{1, platform::AnswerYes, 1}, Case{1, platform::AnswerNo, 0}, Case{0, platform::AnswerYes, 1}}) {
    // Each pass expects exactly one box, so the records of the pass before must go. The answer has
    // to be scripted before the call that opens the box.
    platform::headless::ClearRecords();
    g_languageEnglish = c.english;
    platform::headless::BoxScript script;
    script.answer = c.answer;
    platform::headless::ScriptMessageBox(script);
    EXPECT_EQ(AskDetailDisplay(g_mainWindow), c.result);
    const auto records = ModalRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, c.english ? "Detail Display?" : "精度を上げても良いですか？");
    EXPECT_EQ(records[0].caption, c.english ? "Skip Displaying" : "現在表示が間引かれています");
    EXPECT_EQ(records[0].flags, platform::BoxYesNo | platform::BoxIconQuestion | platform::BoxTopMost);
  }
  // No script is waiting now, so the box answers with its default and its record says that it was
  // not scripted.
  platform::headless::ClearRecords();
  EXPECT_EQ(AskDetailDisplay(g_mainWindow), 1) << "unanswered: the box's default, Yes";
  EXPECT_FALSE(ModalRecords().at(0).scripted);
  // The language and guidance settings are global and would carry over into later cases.
  g_languageEnglish = 0;
  g_displayGuidance = 2;
}

}  // namespace
