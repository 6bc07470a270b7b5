#include <cmath>
#include <limits>

#include "app/main_window.h"
#include "tests/view/view_fixture.h"

namespace {

class ViewCamera : public ViewFixture {
 protected:
  // A 41 x 21 work at pitch 1 around a centre at (20, 10, 10).
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_TRUE(MakeSyntheticWork(41, 21, 1.0, [](int32_t ix, int32_t iy) { return 10.0 + ix * 0.1 + iy * 0.2; }));
    g_viewCentreX = 20.0;
    g_viewCentreY = 10.0;
    g_viewCentreZ = 10.0;
    g_view.scale = 2.0;
    g_view.screenOrigin[0] = 80.5;
    g_view.screenOrigin[1] = 60.5;
    g_eyeDistance = 400.0;
  }
  static void Turn(float a, float b) {
    g_angleA = a;
    g_angleB = b;
    UpdateViewRotation();
  }
  static platform::Point Project(double x, double y, double z) {
    platform::Point p;
    ProjectPointToScreen32(x, y, z, &p.x, &p.y);
    return p;
  }
};

TEST_F(ViewCamera, ProjectionTable) {
  const double points[3][3] = {{0, 0, 0}, {35.5, 3.25, 17.0}, {-12.0, 40.0, -3.0}};
  // At the four exact azimuths perspective changes nothing.
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
    for (const auto& p : points) {
      g_perspective = 1;
      Turn(a, 45.0f);
      const platform::Point on = Project(p[0], p[1], p[2]);
      g_perspective = 0;
      Turn(a, 45.0f);
      EXPECT_EQ(on, Project(p[0], p[1], p[2])) << "A " << a;
    }
  }
  // B = 0 ignores z; B = 90 shows z upwards: y = oy - s * dz.
  g_perspective = 1;
  Turn(30.0f, 0.0f);
  EXPECT_EQ(Project(5, 6, -100), Project(5, 6, 100));
  Turn(30.0f, 90.0f);
  EXPECT_EQ(Project(5, 6, 17.0).y, static_cast<int32_t>(60.5 - 2.0 * 7.0));
  // One generic perspective point by the formula.
  Turn(315.0f, 45.0f);
  const double a = 315.0 * M_PI / 180.0, b = 45.0 * M_PI / 180.0;
  const double dx = 35.5 - 20.0, dy = 3.25 - 10.0, dz = 7.0;
  const double u = std::cos(a) * dx - std::sin(a) * dy, w = std::sin(a) * dx + std::cos(a) * dy;
  const double v = std::cos(b) * w + std::sin(b) * dz, d = std::cos(b) * dz - std::sin(b) * w;
  const double f = 400.0 * 2.0 / (400.0 - d);
  const platform::Point expected = {static_cast<int32_t>(80.5 + f * u), static_cast<int32_t>(60.5 - f * v)};
  EXPECT_EQ(Project(35.5, 3.25, 17.0), expected);
}

TEST_F(ViewCamera, SixteenBitFormSaturatesAndBadValuesStayDefined) {
  Turn(0.0f, 0.0f);
  int16_t x, y;
  ProjectPointToScreen16(20.0 + 20000.0, 10.0 - 30000.0, 0.0, &x, &y);  // 40080 px right, below
  EXPECT_EQ(x, 32767);
  EXPECT_EQ(y, 32767);
  ProjectPointToScreen16(20.0 - 1e12, 10.0 + 1e300, 0.0, &x, &y);
  EXPECT_EQ(x, -32768);
  EXPECT_EQ(y, -32768);
  // A NaN height and an eye at or behind the point give saturated values.
  Turn(315.0f, 45.0f);
  ProjectPointToScreen16(5.0, 5.0, std::numeric_limits<double>::quiet_NaN(), &x, &y);
  EXPECT_EQ(x, -32768);
  EXPECT_EQ(y, -32768);
  g_eyeDistance = 1.0;
  int32_t x32, y32;
  ProjectPointToScreen32(20.0, 10.0, 10.0 + 1.0 / std::cos(M_PI / 4), &x32, &y32);  // E - d = 0
  ProjectPointToScreen32(20.0, 10.0, 500.0, &x32, &y32);                            // E - d < 0
  EXPECT_EQ(TruncateToScreen32(std::numeric_limits<double>::infinity()), INT32_MAX);
  EXPECT_EQ(TruncateToScreen32(std::numeric_limits<double>::quiet_NaN()), INT32_MIN);
  EXPECT_EQ(TruncateToScreen32(-2.9), -2);
}

TEST_F(ViewCamera, OctantAndDrawOrder) {
  struct Case {
    float a;
    int32_t octant, columnDirection, rowDirection;
  };
  const Case cases[] = {{0, 0, -1, -1},   {44.9f, 1, -1, -1}, {45, 2, -1, -1},
                        {90, 3, -1, +1},  {135, 5, -1, +1},  {180, 6, -1, +1},
                        {200, 7, +1, +1}, {270, 9, +1, +1},  {315, 11, +1, -1}};
  SetDisplayStep(0);
  for (const Case& c : cases) {
    Turn(c.a, 45.0f);
    EXPECT_EQ(g_view.octant, c.octant) << c.a;
    const DrawOrder& o = g_view.drawOrder;
    EXPECT_EQ(o.columns.direction, c.columnDirection) << c.a;
    EXPECT_EQ(o.rows.direction, c.rowDirection) << c.a;
    // The last cell is the front edge; the traversal starts at the far one.
    EXPECT_EQ(o.columns.lastCell, c.columnDirection < 0 ? 0 : 40) << c.a;
    EXPECT_EQ(o.rows.firstQuad, c.rowDirection < 0 ? 19 : 0) << c.a;
  }
  // Without a work neither the octant nor the draw order changes.
  g_workState = 0;
  Turn(200.0f, 45.0f);
  EXPECT_EQ(g_view.octant, 11);
}

TEST_F(ViewCamera, DisplayStepTable) {
  struct Case {
    int32_t nx, ny;
    double scale;
    int32_t optimise, optimizeDrawing;
    int32_t step, columns, lastPartialX;
  };
  const Case cases[] = {
      {41, 21, 2.0, 0, 1, 1, 41, 1},    // full detail
      {41, 21, 0.3, 1, 1, 9, 6, 4},     // 3 / (0.3 / 0.9) + 0.5 -> 9; 40 = 4 * 9 + 4
      {41, 21, 0.675, 1, 1, 4, 11, 4},  // 3 / 0.75 + 0.5 -> 4; 40 = 10 * 4: the step
      {41, 21, 10.0, 1, 1, 1, 41, 1},   // a computed 0 becomes 1
      {41, 21, 0.1, 1, 0, 9, 6, 4},     // OPTIMIZE off: 1 / (0.1 / 0.9) + 0.5 -> 9
      {3, 100, 0.01, 1, 1, 2, 2, 2},    // 3 x 100: never above the last column index 2
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(MakeSyntheticWork(c.nx, c.ny, 1.0, [](int32_t, int32_t) { return 1.0; }));
    g_view.scale = c.scale;
    g_optimizeDrawing = c.optimizeDrawing;
    SetDisplayStep(c.optimise);
    EXPECT_EQ(g_displayStep, c.step) << c.nx << " " << c.scale;
    EXPECT_EQ(g_view.displayedColumns, c.columns) << c.scale;
    EXPECT_EQ(g_view.lastPartialStepX, c.lastPartialX) << c.scale;
    EXPECT_EQ(g_view.outlineCountX, c.columns + 2);
  }
}

TEST_F(ViewCamera, FitKeepsTheScaleOfAnEmptyViewAndFitsATargetArea) {
  Turn(315.0f, 45.0f);
  g_view.scale = 3.5;
  g_viewRect = {140, 15, 140, 300};  // no width
  FitZoomToWindow();
  EXPECT_EQ(g_view.scale, 3.5);

  // A target area far outside the work is fitted and centred all the same.
  g_viewRect = {0, 0, kWidth, kHeight};
  g_targetArea = 1;
  const double area[6] = {500, 600, 0, 540, 620, 10};
  for (int i = 0; i < 6; ++i) g_targetAreaValues[i] = area[i];
  SetRotationCentreAtWorkCentre();
  EXPECT_EQ(g_viewCentreX, 520.0);
  EXPECT_EQ(g_viewCentreY, 610.0);
  EXPECT_EQ(g_viewCentreZ, 5.0);
  FitZoomToWindow();
  // The area's corners span 90% of the narrower side.
  int32_t minX = INT32_MAX, maxX = INT32_MIN, minY = INT32_MAX, maxY = INT32_MIN;
  for (int corner = 0; corner < 8; ++corner) {
    const platform::Point p = Project(corner & 1 ? 540 : 500, corner & 2 ? 620 : 600, corner & 4 ? 10 : 0);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(std::max((maxX - minX) / (0.9 * kWidth), (maxY - minY) / (0.9 * kHeight)), 1.0, 0.08);
  EXPECT_NEAR((minX + maxX) / 2.0, 80.0, 2.0);
  EXPECT_NEAR((minY + maxY) / 2.0, 60.0, 2.0);
}

TEST_F(ViewCamera, ZoomedRangeRoundTripsThroughTheSteps) {
  Turn(315.0f, 45.0f);
  SetRotationCentreAtWorkCentre();
  g_view.scale = 0.9;  // step 3 at OPTIMIZE DOTS 3
  SetDisplayStep(1);
  ASSERT_EQ(g_displayStep, 3);
  g_view.scale = 12.0;  // zoomed in: the view sees the middle only
  ProjectWorkGrid();
  EXPECT_GT(g_visibleCells, 0);
  EXPECT_LT(g_visibleCellsLastColumn, 40);
  const ViewState zoomed = g_view;
  // The detail display goes to step 1 and back.
  SetDisplayStep(0);
  UpdateVisibleRangeInSteps();
  EXPECT_NE(g_view.endQuadColumn, zoomed.endQuadColumn);
  g_view.scale = 0.9;
  SetDisplayStep(1);
  UpdateVisibleRangeInSteps();
  EXPECT_EQ(g_view.startQuadColumn, zoomed.startQuadColumn);
  EXPECT_EQ(g_view.endQuadColumn, zoomed.endQuadColumn);
  EXPECT_EQ(g_view.startQuadRow, zoomed.startQuadRow);
  EXPECT_EQ(g_view.endQuadRow, zoomed.endQuadRow);
}

TEST_F(ViewCamera, ProjectWorkGridFindsTheVisibleRangeAndTheOutlines) {
  FitSyntheticView(315.0f, 45.0f);
  EXPECT_EQ(g_visibleCells, 0);
  EXPECT_EQ(g_visibleCellsLastColumn, 40);
  EXPECT_EQ(g_visibleCellsFirstRow, 0);
  EXPECT_EQ(g_visibleCellsLastRow, 20);
  // The node layer holds the 16-bit projection of every displayed node.
  SetDisplayStep(0);
  ProjectWorkGrid();
  int16_t x, y;
  ProjectPointToScreen16(7.0, 3.0, g_workHeights[3 * 41 + 7], &x, &y);
  EXPECT_EQ(g_workScreenXY[3 * 41 + 7], x);
  EXPECT_EQ(g_workScreenXY[g_workCellCount + 3 * 41 + 7], y);
  // At A = 315 the front row is row 0: its outline ends below the last and first column.
  platform::Point p;
  ProjectPointToScreen32(40.0, 0.0, 0.0, &p.x, &p.y);
  EXPECT_EQ(g_workSidePointsX[41], p);
  ProjectPointToScreen32(0.0, 0.0, 0.0, &p.x, &p.y);
  EXPECT_EQ(g_workSidePointsX[42], p);
  // A view that sees nothing gives the range 0..0.
  g_viewCentreX = 100000.0;
  ProjectWorkGrid();
  EXPECT_EQ(g_visibleCells, 0);
  EXPECT_EQ(g_visibleCellsLastColumn, 0);
  EXPECT_EQ(g_visibleCellsLastRow, 0);
}

TEST_F(ViewCamera, ApplyViewChangeOffTheWorkKeepsTheCentre) {
  Turn(315.0f, 45.0f);
  g_angleA = 330.0f;
  ApplyViewChange(platform::kNoWindow);  // no cell under the cursor
  EXPECT_EQ(g_viewCentreX, 20.0);
  EXPECT_EQ(g_viewCentreY, 10.0);
  EXPECT_EQ(g_view.appliedA, 330.0);
  EXPECT_EQ(g_redrawOverlays, 1);
  g_redrawOverlays = 0;
  SetRotationCentreAtCell(50, -3);  // unclamped x, y; z from the clamped node (40, 0)
  EXPECT_EQ(g_viewCentreX, 50.0);
  EXPECT_EQ(g_viewCentreY, -3.0);
  EXPECT_EQ(g_viewCentreZ, g_workHeights[40]);
}

TEST_F(ViewCamera, LightDirectionFromAnglesAndDrag) {
  g_lightAzimuth = 90.0;
  g_lightPolarAngle = 90.0;
  UpdateLightDirection(1);
  EXPECT_NEAR(g_lightVector[0], 0.0, 1e-12);
  EXPECT_NEAR(g_lightVector[1], 1.0, 1e-12);
  EXPECT_NEAR(g_lightVector[2], 0.0, 1e-12);
  g_view.lightDrag = {0.0, 0.0, 1.0, -45.0};  // turned about the X axis towards -Y
  UpdateLightDirection(2);
  EXPECT_NEAR(g_lightVector[1], -std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(g_lightAzimuth, 270.0, 1e-9);
  EXPECT_NEAR(g_lightPolarAngle, 45.0, 1e-9);
}

}  // namespace
