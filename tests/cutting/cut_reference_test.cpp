// The stamp against a plain reference written apart from the kernel: the
// tool profiles from their closed forms, every node of the grid visited for
// every position (no box, no rejection, no half-rows), in f64 with an f32
// store. Axis-parallel level steps in the XY plane are the continuous step
// of the tool between the two positions.
#include <cmath>
#include <random>

#include "cut_fixture.h"
#include "nc/nc_state.h"

namespace {

constexpr double PI_REF = 3.14159265358979323846;

struct RefTool {
  int32_t kind;  // TOOL_KIND_BALL, _FLAT, _BULL or _RADIUS
  double radius;
  double cornerRadius;  // the bull's and the RADIUS ring's
  double bottomRadius = 0.0;  // RADIUS: the recess's radius
  double centreHeight = 0.0;  // and its height above the tip
};

// The radius of the RADIUS ring's lowest circle.
double RingCircle(const RefTool& tool) { return tool.radius - tool.cornerRadius; }

// Height of the tool's lower profile above its tip at distance r <= R.
double RefProfile(const RefTool& tool, double r) {
  switch (tool.kind) {
    case TOOL_KIND_BALL:
      return tool.radius - std::sqrt(tool.radius * tool.radius - r * r);
    case TOOL_KIND_FLAT:
      return 0.0;
    case TOOL_KIND_RADIUS: {
      if (r < tool.bottomRadius) return tool.centreHeight;
      const double u = RingCircle(tool) - r;
      return tool.cornerRadius - std::sqrt(std::max(0.0, tool.cornerRadius * tool.cornerRadius - u * u));
    }
    default: {
      const double flat = tool.radius - tool.cornerRadius;
      if (r <= flat) return 0.0;
      const double u = r - flat;
      return tool.cornerRadius - std::sqrt(tool.cornerRadius * tool.cornerRadius - u * u);
    }
  }
}

struct RefGrid {
  int32_t nx, ny;
  double pitch;
  std::vector<float> heights;
};

// Lowers every node the tool reaches between tip positions a and b (a == b:
// one position); the tip Z is b's (the reference takes only level segments).
// A RADIUS ring dips lower along the segment than at its nearest point for a
// node within the ring's lowest circle across the segment: such a node takes
// the end position only, as the stamps do.
void RefCutSegment(RefGrid& grid, const RefTool& tool, const double a[3], const double b[3]) {
  const double sx = b[0] - a[0], sy = b[1] - a[1];
  const double length2 = sx * sx + sy * sy;
  for (int32_t iy = 0; iy < grid.ny; ++iy)
    for (int32_t ix = 0; ix < grid.nx; ++ix) {
      const double x = ix * grid.pitch, y = iy * grid.pitch;
      double t = length2 > 0.0 ? ((x - a[0]) * sx + (y - a[1]) * sy) / length2 : 1.0;
      const double across = length2 > 0.0 ? std::fabs((x - a[0]) * sy - (y - a[1]) * sx) / std::sqrt(length2) : 0.0;
      if (tool.kind == TOOL_KIND_RADIUS && across < RingCircle(tool)) t = 1.0;
      t = std::clamp(t, 0.0, 1.0);
      const double r = std::hypot(x - (a[0] + t * sx), y - (a[1] + t * sy));
      if (!(r < tool.radius * (1.0 - 1e-9))) continue;  // the rim is only grazed
      const double z = b[2] + RefProfile(tool, r);
      float& h = grid.heights[static_cast<size_t>(iy) * grid.nx + ix];
      if (z < h) h = static_cast<float>(z);
    }
}

class CutReferenceTest : public CutTest {
 protected:
  RefGrid grid_;
  RefTool tool_{};
  double volume_ = 0.0;  // Σ g_cutVolume of the kernel
  double position_[3] = {0, 0, 0};
  bool withReference_ = true;  // the volume test needs only the kernel

  void SetUpWork(const RefTool& tool, double pitch, double extent, double (*top)(double, double)) {
    const int32_t n = static_cast<int32_t>(std::lround(extent / pitch)) + 1;
    MakeWork(n, n, pitch, 0.0f);
    float highest = -1e30f;
    for (int32_t iy = 0; iy < n; ++iy)
      for (int32_t ix = 0; ix < n; ++ix) {
        heights[At(ix, iy)] = static_cast<float>(top(ix * pitch, iy * pitch));
        highest = std::max(highest, heights[At(ix, iy)]);
      }
    g_workGridMax[2] = highest;
    grid_ = RefGrid{n, n, pitch, heights};
    tool_ = tool;
    DefineTool(1, tool.kind, {static_cast<float>(2 * tool.radius), static_cast<float>(tool.cornerRadius),
                              static_cast<float>(tool.bottomRadius), static_cast<float>(tool.centreHeight)});
    if (tool.kind == TOOL_KIND_BALL) g_toolDefinitions[1].dims[1] = static_cast<float>(tool.radius);
    g_toolLimits[1].type = TOOL_LIMIT_LIMIT;
    SetCurrentTool(1, 0, pitch);
    volume_ = 0.0;
  }

  // Both cut from the current position to `to` (motion code 1, or 2 for arc
  // steps): the kernel one stamp, the reference the continuous step for an
  // axis-parallel level step, else one position.
  void StepTo(const double to[3], int32_t motion = 1) {
    const double d[3] = {to[0] - position_[0], to[1] - position_[1], to[2] - position_[2]};
    g_nc.motionMode = motion;
    StampAt(to[0], to[1], to[2], d[0], d[1], d[2]);
    volume_ += g_cutVolume;
    const bool swept = motion < 2 && d[2] == 0.0 && (d[0] == 0.0) != (d[1] == 0.0);
    if (withReference_) RefCutSegment(grid_, tool_, swept ? position_ : to, to);
    for (int32_t a = 0; a < 3; ++a) position_[a] = to[a];
  }

  void PlungeAt(double x, double y, double z) {
    position_[0] = x;
    position_[1] = y;
    position_[2] = z + 1.0;
    const double to[3] = {x, y, z};
    StepTo(to);
  }

  // A line in n equal steps.
  void LineTo(double x, double y, double z, int32_t n) {
    const double from[3] = {position_[0], position_[1], position_[2]};
    for (int32_t i = 1; i <= n; ++i) {
      const double t = static_cast<double>(i) / n;
      double to[3] = {from[0] + t * (x - from[0]), from[1] + t * (y - from[1]), from[2] + t * (z - from[2])};
      // An axis-parallel line keeps its other coordinates exactly.
      if (x == from[0]) to[0] = from[0];
      if (y == from[1]) to[1] = from[1];
      if (z == from[2]) to[2] = from[2];
      StepTo(to);
    }
  }

  // A level XY arc around (cx, cy) from the current position over `sweep` radians.
  void ArcAround(double cx, double cy, double sweep, int32_t n) {
    const double r = std::hypot(position_[0] - cx, position_[1] - cy);
    const double start = std::atan2(position_[1] - cy, position_[0] - cx);
    for (int32_t i = 1; i <= n; ++i) {
      const double angle = start + sweep * i / n;
      const double to[3] = {cx + r * std::cos(angle), cy + r * std::sin(angle), position_[2]};
      StepTo(to, sweep > 0 ? 3 : 2);
    }
  }

  // Plunge, level lines along ±X and ±Y, a diagonal, sloped lines and XY
  // arcs, of random lengths in tool radii, over the curved top.
  void CutRandomProgram(double radius, std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto at = [&](double lo, double hi) { return radius * (lo + (hi - lo) * unit(random)); };
    const double depth = 78.5 + 1.5 * unit(random);
    PlungeAt(at(2.5, 3.5), at(2.5, 3.5), depth);
    LineTo(position_[0] + at(1.0, 2.0), position_[1], depth, 9);     // +X level
    LineTo(position_[0], position_[1] + at(1.0, 2.0), depth, 7);     // +Y level
    LineTo(position_[0] - at(0.5, 1.5), position_[1], depth, 5);     // -X level
    LineTo(position_[0] + at(0.5, 1.0), position_[1] + at(0.5, 1.0), depth, 6);  // diagonal
    LineTo(position_[0], position_[1] - at(1.0, 2.0), depth, 8);     // -Y level
    LineTo(position_[0] - at(0.5, 1.0), position_[1], depth - 0.7, 6);  // sloped along X
    LineTo(position_[0] + at(0.3, 0.8), position_[1] - at(0.3, 0.8), depth + 0.4, 5);  // sloped diagonal
    ArcAround(position_[0] - radius, position_[1], PI_REF / 2, 12);  // XY arc, CCW
    ArcAround(position_[0], position_[1] + radius, -PI_REF / 3, 8);  // and CW
  }

  // Every node within 1e-5 mm of the reference; Σ volume = Σ w·(before − after).
  void ExpectMatchesReference(const std::vector<float>& before, const char* what) {
    double worst = 0.0;
    size_t worstAt = 0;
    double removed = 0.0;
    for (size_t i = 0; i < heights.size(); ++i) {
      const double error = std::fabs(static_cast<double>(heights[i]) - grid_.heights[i]);
      if (error > worst) {
        worst = error;
        worstAt = i;
      }
      const int32_t ix = static_cast<int32_t>(i % g_workNx), iy = static_cast<int32_t>(i / g_workNx);
      double w = g_workPitchSquared;
      if (ix == 0 || ix == g_workLastIx) w *= 0.5;
      if (iy == 0 || iy == g_workLastIy) w *= 0.5;
      removed += w * (static_cast<double>(before[i]) - heights[i]);
    }
    EXPECT_LE(worst, 1e-5) << what << " at node " << worstAt % g_workNx << "," << worstAt / g_workNx;
    EXPECT_GT(removed, 0.0) << what;
    EXPECT_NEAR(volume_, removed, 1e-6 * removed) << what;
  }
};

double CurvedTop(double x, double y) { return 80.0 + 1.5 * std::sin(0.21 * x) * std::cos(0.17 * y) + 0.02 * x; }
double FlatTop(double, double) { return 90.0; }

TEST_F(CutReferenceTest, RandomMovesMatchTheReference) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int32_t kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT, TOOL_KIND_BULL}) {
    for (double ratio : {5.0, 20.0, 50.0}) {
      const double radius = 1.0 + 2.0 * unit(random);
      const double pitch = radius / ratio;
      const RefTool tool{kind, radius, kind == TOOL_KIND_BULL ? 0.4 * radius : 0.0};
      SetUpWork(tool, pitch, 8.0 * radius, CurvedTop);
      const std::vector<float> before = heights;
      CutRandomProgram(radius, random);
      const std::string what = std::to_string(kind) + " R/p " + std::to_string(ratio);
      ExpectMatchesReference(before, what.c_str());
    }
  }
}

// The RADIUS ring and recess, the recess's radius below and above the
// ring's inner edge rho - Rc, and a centre that reaches the work (CHIP-W
// CHECK off: the recess cuts).
TEST_F(CutReferenceTest, RadiusMillMatchesTheReference) {
  std::mt19937 random(11);
  for (double ratio : {5.0, 20.0, 50.0}) {
    for (double bottom : {0.35, 1.3}) {  // in ring radii: rho - Rc is 1.0
      const double radius = 2.0;
      const double ring = 0.5;  // rho 1.5
      const RefTool tool{TOOL_KIND_RADIUS, radius, ring, bottom, 0.3};
      SetUpWork(tool, radius / ratio, 8.0 * radius, CurvedTop);
      const std::vector<float> before = heights;
      CutRandomProgram(radius, random);
      const std::string what = "RADIUS recess " + std::to_string(bottom) + " R/p " + std::to_string(ratio);
      ExpectMatchesReference(before, what.c_str());
    }
  }
}

// A G17 slot: the section across the slot is the tool's own profile.
TEST_F(CutReferenceTest, SlotSectionMeetsTheClosedForms) {
  for (int32_t kind : {TOOL_KIND_BALL, TOOL_KIND_FLAT, TOOL_KIND_BULL}) {
    const RefTool tool{kind, 2.0, kind == TOOL_KIND_BULL ? 0.75 : 0.0};
    SetUpWork(tool, 0.05, 12.0, FlatTop);
    const double z0 = 88.5;
    PlungeAt(3.0, 6.0, z0);
    LineTo(9.0, 6.0, z0, 37);
    const int32_t column = static_cast<int32_t>(std::lround(6.0 / 0.05));
    for (int32_t iy = 0; iy < g_workNy; ++iy) {
      const double y = iy * 0.05 - 6.0;
      double expected = 90.0;
      if (std::fabs(y) < 2.0) expected = std::min(90.0, z0 + RefProfile(tool, std::fabs(y)));
      EXPECT_NEAR(heights[At(column, iy)], expected, 1e-5) << kind << " y " << y;
    }
  }
}

// The grid volume of a plunge and a slot against the solid's volume.
TEST_F(CutReferenceTest, PlungeAndSlotVolume) {
  const double radius = 2.0, depth = 1.2, length = 6.0;
  withReference_ = false;
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BALL}) {
    double exact = 0.0;
    if (kind == TOOL_KIND_FLAT) {
      exact = depth * (2 * radius * length + PI_REF * radius * radius);
    } else {
      const double section = radius * radius * std::acos((radius - depth) / radius) -
                             (radius - depth) * std::sqrt(2 * radius * depth - depth * depth);
      exact = section * length + PI_REF * depth * depth * (3 * radius - depth) / 3;
    }
    double previousError = 1e9;
    for (double ratio : {25.0, 50.0, 100.0}) {
      const RefTool tool{kind, radius, 0.0};
      SetUpWork(tool, radius / ratio, 12.0, FlatTop);
      const std::vector<float> before = heights;
      PlungeAt(3.0, 6.0, 90.0 - depth);
      LineTo(3.0 + length, 6.0, 90.0 - depth, 60);
      double removed = 0.0;
      for (size_t i = 0; i < heights.size(); ++i) removed += g_workPitchSquared * (before[i] - heights[i]);
      const double error = std::fabs(removed - exact) / exact;
      if (ratio == 100.0) {
        EXPECT_LT(error, 0.01) << kind;
      }
      EXPECT_LT(error, previousError) << kind << " R/p " << ratio;
      previousError = error;
      // The same program again removes nothing.
      const std::vector<float> cut = heights;
      PlungeAt(3.0, 6.0, 90.0 - depth);
      LineTo(3.0 + length, 6.0, 90.0 - depth, 60);
      EXPECT_EQ(heights, cut) << kind;
    }
  }
}

}  // namespace
