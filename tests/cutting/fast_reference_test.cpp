// The FAST sweep of level lines against references written apart from it:
// per node the lowest point of the tool's closed-form profile over the whole
// move (the distance to the segment minimised exactly), the grid volume of a
// slot against its closed form, and the stepped kernel at falling move
// pitches along the same move.
#include <cmath>
#include <random>

#include "config/settings.h"
#include "cut_fixture.h"
#include "cutting/fast_sweep.h"

namespace {

constexpr double PI_REF = 3.14159265358979323846;
constexpr double TOLERANCE = 1e-5;
constexpr float TOP = 0.0f;

struct RefTool {
  int32_t kind;  // TOOL_KIND_FLAT, _BULL or _BALL
  double radius;
  double cornerRadius;  // the bull's
};

// Height of the tool's lower profile above its tip at distance r <= R.
double RefProfile(const RefTool& tool, double r) {
  if (tool.kind == TOOL_KIND_BALL) return tool.radius - std::sqrt(tool.radius * tool.radius - r * r);
  const double flat = tool.radius - tool.cornerRadius;
  if (tool.kind == TOOL_KIND_FLAT || r <= flat) return 0.0;
  const double u = r - flat;
  return tool.cornerRadius - std::sqrt(tool.cornerRadius * tool.cornerRadius - u * u);
}

struct Move {
  double from[3], to[3];
};

// Along-move coordinate of node (x, y) from the start, and its distance
// from the segment.
void Locate(const Move& m, double x, double y, double* along, double* distance) {
  const double sx = m.to[0] - m.from[0], sy = m.to[1] - m.from[1];
  const double length = std::hypot(sx, sy);
  *along = ((x - m.from[0]) * sx + (y - m.from[1]) * sy) / length;
  const double t = std::clamp(*along / length, 0.0, 1.0);
  *distance = std::hypot(x - (m.from[0] + t * sx), y - (m.from[1] + t * sy));
}

class FastReferenceTest : public CutTest {
 protected:
  void SetUpTool(const RefTool& tool) {
    DefineTool(1, tool.kind, {static_cast<float>(2 * tool.radius), static_cast<float>(tool.cornerRadius)});
    if (tool.kind == TOOL_KIND_BALL) g_toolDefinitions[1].dims[1] = static_cast<float>(tool.radius);
    SetCurrentTool(1, 0, g_workPitch);
  }

  void SweepFast(const Move& m) {
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = m.from[a];
      g_nc.machinePos[a] = m.to[a];
    }
    g_nc.motionMode = 1;
    g_fastMode = 1;
    ASSERT_EQ(CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                               g_workLastIy, g_workPitch, g_runMode),
              0);
    g_fastMode = 0;
  }

  // The stamp stepped from the start to the end at the move pitch.
  void StepStamped(const Move& m, double movePitch) {
    const double sx = m.to[0] - m.from[0], sy = m.to[1] - m.from[1];
    const int32_t n = std::max(1, static_cast<int32_t>(std::ceil(std::hypot(sx, sy) / movePitch)));
    StampAt(m.from[0], m.from[1], m.from[2]);
    for (int32_t i = 1; i <= n; ++i) {
      StampAt(m.from[0] + sx * i / n, m.from[1] + sy * i / n, m.from[2], sx / n, sy / n, 0.0);
    }
  }

  // Every node ahead of the start cap is at the reference; every node behind
  // it or out of reach is untouched. The band of one pitch around the start
  // cap's boundary is left out.
  void ExpectMatchesReference(const RefTool& tool, const Move& m, const char* what) {
    int32_t bad = 0;
    for (int32_t iy = 0; iy < g_workNy; ++iy)
      for (int32_t ix = 0; ix < g_workNx; ++ix) {
        double along = 0.0, distance = 0.0;
        Locate(m, ix * g_workPitch, iy * g_workPitch, &along, &distance);
        if (std::fabs(along) <= g_workPitch) continue;
        double expected = TOP;
        if (along > 0.0 && distance <= tool.radius) {
          expected = std::min<double>(TOP, m.from[2] + RefProfile(tool, distance));
        }
        if (std::fabs(heights[At(ix, iy)] - expected) > TOLERANCE && bad++ < 5) {
          ADD_FAILURE() << what << " node " << ix << "," << iy << " " << heights[At(ix, iy)] << " expected "
                        << expected;
        }
      }
    EXPECT_EQ(bad, 0) << what;
  }
};

// Random level moves, axis-parallel and in general directions, for flat,
// bull and ball tools.
TEST_F(FastReferenceTest, RandomLevelLinesMatchTheReference) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double angles[] = {0.0, PI_REF / 2, PI_REF, 1.5 * PI_REF, -1.0, -1.0, -1.0, -1.0};
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_BALL}) {
    for (double angle : angles) {
      MakeWork(161, 161, 0.05, TOP);
      const double radius = 0.6 + 0.6 * unit(random);
      const RefTool tool{kind, radius, kind == TOOL_KIND_BULL ? 0.4 * radius : 0.0};
      SetUpTool(tool);
      const double a = angle < 0.0 ? 2.0 * PI_REF * unit(random) : angle;
      const double length = 1.0 + unit(random);
      Move m{{3.5 + unit(random), 3.5 + unit(random), -0.2 - unit(random)}, {}};
      m.to[0] = m.from[0] + length * std::cos(a);
      m.to[1] = m.from[1] + length * std::sin(a);
      m.to[2] = m.from[2];
      if (angle == 0.0 || angle == PI_REF) m.to[1] = m.from[1];
      if (angle == PI_REF / 2 || angle == 1.5 * PI_REF) m.to[0] = m.from[0];
      SweepFast(m);
      const std::string what = "kind " + std::to_string(kind) + " angle " + std::to_string(a);
      ExpectMatchesReference(tool, m, what.c_str());
    }
  }
}

// XY arcs of random radius, start angle and sweep (G02 and G03) with flat
// and bull tools: every node ahead of the start cap at the lowest point of
// the profile over the arc (its distance from the arc: from the circle
// within the swept angles, from the nearer end beyond them); the band of one
// pitch about the start radius is left out.
TEST_F(FastReferenceTest, RandomXYArcsMatchTheReference) {
  std::mt19937 random(3);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BULL}) {
    for (int32_t trial = 0; trial < 6; ++trial) {
      MakeWork(161, 161, 0.05, TOP);
      const RefTool tool{kind, 0.6 + 0.4 * unit(random), kind == TOOL_KIND_BULL ? 0.25 : 0.0};
      SetUpTool(tool);
      const int32_t motion = trial % 2 == 0 ? 2 : 3;
      const double r = trial == 5 ? 0.4 * tool.radius : 1.0 + 2.0 * unit(random);
      const double a0 = 2.0 * PI_REF * unit(random), sweep = 0.3 + 5.5 * unit(random);
      const double sign = motion == 3 ? 1.0 : -1.0, a1 = a0 + sign * sweep;
      const double c[2] = {4.0 + 0.1 * unit(random), 4.0 + 0.1 * unit(random)};
      const double z = -0.2 - 0.5 * unit(random);
      g_nc.planeNormalAxis = 2;
      g_nc.arcStartRadius = g_nc.arcEndRadius = r;
      g_nc.arcSweep = sweep;
      g_nc.arcStartDirection[0] = std::cos(a0);
      g_nc.arcStartDirection[1] = std::sin(a0);
      g_nc.arcEndDirection[0] = std::cos(a1);
      g_nc.arcEndDirection[1] = std::sin(a1);
      g_moveArcCentre[0] = c[0];
      g_moveArcCentre[1] = c[1];
      g_moveArcCentre[2] = z;
      const double from[3] = {c[0] + r * std::cos(a0), c[1] + r * std::sin(a0), z};
      const double to[3] = {c[0] + r * std::cos(a1), c[1] + r * std::sin(a1), z};
      for (int32_t a = 0; a < 3; ++a) {
        g_nc.prevMachinePos[a] = from[a];
        g_nc.machinePos[a] = to[a];
      }
      g_nc.motionMode = motion;
      ASSERT_EQ(CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy,
                                 g_workLastIx, g_workLastIy, g_workPitch, 3),
                0);
      int32_t bad = 0;
      for (int32_t iy = 0; iy < g_workNy; ++iy)
        for (int32_t ix = 0; ix < g_workNx; ++ix) {
          const double x = ix * g_workPitch - c[0], y = iy * g_workPitch - c[1];
          const double d = std::hypot(x, y);
          // The angle from the start in the direction of motion.
          double angle = sign * (std::atan2(y, x) - a0);
          angle = std::fmod(std::fmod(angle, 2.0 * PI_REF) + 2.0 * PI_REF, 2.0 * PI_REF);
          // Distance from the start radius line (the start cap's boundary)
          // near the start point.
          const double across = std::fabs(x * std::sin(a0) - y * std::cos(a0));
          const double alongStart = x * std::cos(a0) + y * std::sin(a0);
          if (across <= g_workPitch && alongStart > 0.0) continue;
          double distance = 1e9;
          if (angle <= sweep) {
            distance = std::fabs(d - r);
          } else if (angle - sweep <= 2.0 * PI_REF - angle) {
            distance = std::hypot(ix * g_workPitch - to[0], iy * g_workPitch - to[1]);
          }
          double expected = TOP;
          if (distance <= tool.radius) expected = std::min<double>(TOP, z + RefProfile(tool, distance));
          if (std::fabs(heights[At(ix, iy)] - expected) > TOLERANCE && bad++ < 5) {
            ADD_FAILURE() << "kind " << kind << " trial " << trial << " node " << ix << "," << iy << " "
                          << heights[At(ix, iy)] << " expected " << expected;
          }
        }
      EXPECT_EQ(bad, 0) << "kind " << kind << " trial " << trial << " r " << r << " a0 " << a0 << " sweep " << sweep << " R " << tool.radius << " motion " << motion;
    }
  }
}

// Σ pitch²·Δh of a level slot along +X against its closed form (band plus
// the end half-disc or half-ball), within 1 % at R/p = 100 and closer there
// than at R/p = 10.
TEST_F(FastReferenceTest, SlotVolumeMeetsTheClosedForm) {
  const double radius = 1.0, length = 3.0, depth = 0.5;
  const double segment = radius * radius * std::acos((radius - depth) / radius) -
                         (radius - depth) * std::sqrt(2.0 * radius * depth - depth * depth);
  struct Case {
    int32_t kind;
    double expected;
  };
  const Case cases[] = {
      {TOOL_KIND_FLAT, depth * (2.0 * radius * length + PI_REF * radius * radius / 2.0)},
      {TOOL_KIND_BALL, segment * length + PI_REF * depth * depth * (3.0 * radius - depth) / 6.0},
  };
  for (const Case& c : cases) {
    double previous = 1.0;
    for (double pitch : {0.1, 0.01}) {
      const int32_t n = static_cast<int32_t>(std::lround(6.0 / pitch)) + 1;
      MakeWork(n, n, pitch, TOP);
      SetUpTool({c.kind, radius, 0.0});
      SweepFast({{1.5, 3.0, -depth}, {1.5 + length, 3.0, -depth}});
      double volume = 0.0;
      for (float h : heights) volume += (TOP - h) * pitch * pitch;
      const double error = std::fabs(volume - c.expected) / c.expected;
      if (pitch == 0.01) {
        EXPECT_LT(error, 0.01) << c.kind;
      }
      EXPECT_LT(error, previous) << c.kind << " pitch " << pitch;
      previous = error;
    }
  }
}

// The stepped stamp along the same move at move pitches p, p/2, p/4 is
// nowhere deeper than the sweep outside the start cap, its excess over the
// sweep shrinks as the move pitch halves, and on node-aligned axis-parallel
// lines the two agree.
TEST_F(FastReferenceTest, SteppedKernelBoundsTheSweep) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  const double pitch = 0.05;
  for (int32_t kind : {TOOL_KIND_FLAT, TOOL_KIND_BULL, TOOL_KIND_BALL}) {
    for (int32_t trial = 0; trial < 3; ++trial) {
      const RefTool tool{kind, 1.0, kind == TOOL_KIND_BULL ? 0.4 : 0.0};
      const bool axis = trial == 0;
      const double a = axis ? PI_REF / 2 : 2.0 * PI_REF * unit(random);
      Move m{{4.0, 4.0, -0.7}, {}};
      m.to[0] = axis ? 4.0 : 4.0 + 2.0 * std::cos(a);
      m.to[1] = axis ? 6.0 : 4.0 + 2.0 * std::sin(a);
      m.to[2] = m.from[2];
      MakeWork(161, 161, pitch, TOP);
      SetUpTool(tool);
      SweepFast(m);
      const std::vector<float> fast = heights;
      double previousExcess = 1.0;
      for (double movePitch : {pitch, pitch / 2, pitch / 4}) {
        MakeWork(161, 161, pitch, TOP);
        SetUpTool(tool);
        StepStamped(m, movePitch);
        double excess = 0.0, deeper = 0.0;
        for (int32_t iy = 0; iy < g_workNy; ++iy)
          for (int32_t ix = 0; ix < g_workNx; ++ix) {
            double along = 0.0, distance = 0.0;
            Locate(m, ix * pitch, iy * pitch, &along, &distance);
            if (along <= pitch) continue;
            const double diff = heights[At(ix, iy)] - fast[At(ix, iy)];
            excess = std::max(excess, diff);
            deeper = std::max(deeper, -diff);
          }
        const std::string what = "kind " + std::to_string(kind) + " angle " + std::to_string(a) + " move pitch " +
                                 std::to_string(movePitch);
        EXPECT_LE(deeper, TOLERANCE) << what;
        if (axis) {
          EXPECT_LE(excess, TOLERANCE) << what;
        } else if (previousExcess > TOLERANCE) {
          EXPECT_LT(excess, previousExcess) << what;
        } else {
          EXPECT_LE(excess, TOLERANCE) << what;
        }
        previousExcess = excess;
      }
    }
  }
}

}  // namespace
