// The FAST sweep against references written apart from it: per node the
// lowest point of the tool's closed-form profile over the whole move (level
// lines and XY arcs by their exact distance; ball sloped lines and ZX/YZ arcs
// by a sampled search refined until it settles), the grid volume against
// closed forms, and the stepped kernel at falling move pitches along the same
// moves.
#include <cmath>
#include <random>
#include <string>
#include <vector>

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

// A move of the tool tip: a line from `from` to `to`, or, with normal >= 0,
// an arc about centre in the plane of that normal axis from startAngle
// through the signed sweep. Angles run from the plane's first axis toward its
// second: XY from x to y, ZX from x to z, YZ from y to z.
struct RefMove {
  double from[3], to[3];
  int32_t normal = -1;
  double centre[3] = {0.0, 0.0, 0.0};
  double radius = 0.0, startAngle = 0.0, sweep = 0.0;
};

void PlaneAxes(int32_t normal, int32_t* u, int32_t* w) {
  *u = normal == 0 ? 1 : 0;
  *w = normal == 2 ? 1 : 2;
}

void PointAt(const RefMove& m, double t, double p[3]) {
  if (m.normal < 0) {
    for (int32_t a = 0; a < 3; ++a) p[a] = m.from[a] + (m.to[a] - m.from[a]) * t;
    return;
  }
  int32_t u = 0, w = 0;
  PlaneAxes(m.normal, &u, &w);
  for (int32_t a = 0; a < 3; ++a) p[a] = m.centre[a];
  const double angle = m.startAngle + m.sweep * t;
  p[u] += m.radius * std::cos(angle);
  p[w] += m.radius * std::sin(angle);
}

RefMove LineMove(double x0, double y0, double z0, double x1, double y1, double z1) {
  return RefMove{{x0, y0, z0}, {x1, y1, z1}};
}

RefMove ArcMove(int32_t normal, double cx, double cy, double cz, double radius, double startAngle, double sweep) {
  RefMove m{{}, {}, normal, {cx, cy, cz}, radius, startAngle, sweep};
  PointAt(m, 0.0, m.from);
  PointAt(m, 1.0, m.to);
  return m;
}

// Lines and XY arcs leave the part behind their start uncut; ZX and YZ arcs
// cut both end balls.
bool LeavesStartCap(const RefMove& m) { return m.normal < 0 || m.normal == 2; }

double PathLength(const RefMove& m) {
  if (m.normal >= 0) return m.radius * std::fabs(m.sweep);
  return std::hypot(m.to[0] - m.from[0], m.to[1] - m.from[1], m.to[2] - m.from[2]);
}

// The lowest point of the tool over the move above one node and the move
// parameter t in [0, 1] where it is reached.
struct Lowest {
  bool reached;
  double z, t;
};

// The tool's profile above (x, y) with the tip at t: its height (infinite out
// of reach) and the squared distance from the axis.
struct ProfileSample {
  double z, d2;
};

// Lower first; heights within 1e-12 count as equal and the nearer position
// wins, so a flat bottom takes the position closest to the node.
bool Lower(const ProfileSample& a, const ProfileSample& b) {
  return a.z < b.z - 1e-12 || (a.z <= b.z + 1e-12 && a.d2 < b.d2);
}

ProfileSample SampleProfile(const RefTool& tool, const RefMove& m, double x, double y, double t) {
  double p[3];
  PointAt(m, t, p);
  const double d2 = (x - p[0]) * (x - p[0]) + (y - p[1]) * (y - p[1]);
  // A node on the rim is only grazed.
  if (!(d2 < tool.radius * tool.radius * (1.0 - 1e-9))) return {INFINITY, d2};
  return {p[2] + RefProfile(tool, std::sqrt(d2)), d2};
}

// The best of n + 1 even samples refined by golden-section search in the
// bracket of its neighbours.
Lowest SearchLowest(const RefTool& tool, const RefMove& m, double x, double y, int32_t n) {
  auto at = [&](double t) { return SampleProfile(tool, m, x, y, t); };
  int32_t best = 0;
  ProfileSample bestSample = at(0.0);
  for (int32_t i = 1; i <= n; ++i) {
    const ProfileSample s = at(static_cast<double>(i) / n);
    if (Lower(s, bestSample)) {
      best = i;
      bestSample = s;
    }
  }
  double lo = std::max(0.0, (best - 1.0) / n), hi = std::min(1.0, (best + 1.0) / n);
  const double g = 0.6180339887498949;
  while (hi - lo > 1e-13) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (Lower(at(a), at(b))) {
      hi = b;
    } else {
      lo = a;
    }
  }
  const double refined = (lo + hi) / 2;
  const ProfileSample r = at(refined);
  if (Lower(r, bestSample)) return {std::isfinite(r.z), r.z, refined};
  return {std::isfinite(bestSample.z), bestSample.z, static_cast<double>(best) / n};
}

// The lowest point over the move, the sampling doubled until the result
// moves by less than 1e-8 mm.
Lowest LowestOverMove(const RefTool& tool, const RefMove& m, double x, double y) {
  Lowest previous = SearchLowest(tool, m, x, y, 64);
  for (int32_t n = 128; n <= 8192; n *= 2) {
    const Lowest next = SearchLowest(tool, m, x, y, n);
    if (next.reached == previous.reached && (!next.reached || std::fabs(next.z - previous.z) < 1e-8)) return next;
    previous = next;
  }
  ADD_FAILURE() << "the reference did not settle at " << x << "," << y;
  return previous;
}

// What a node of the reference grid is: out of the tool's reach over the
// move, in the start cap (lowest at the start, left uncut by the sweep),
// swept, or within one pitch of the start cap's boundary (not checked).
enum NodeClass : uint8_t { NODE_OUTSIDE, NODE_START_CAP, NODE_SWEPT, NODE_BAND };

struct Reference {
  std::vector<double> z;
  std::vector<uint8_t> kind;
};

// The reference of a move over an nx x ny grid at the pitch. With
// startCapUncut the nodes lowest at the start form the start cap.
Reference ComputeReference(const RefTool& tool, const RefMove& m, bool startCapUncut, int32_t nx, int32_t ny,
                           double pitch) {
  double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
  for (int32_t i = 0; i <= 1024; ++i) {
    double p[3];
    PointAt(m, i / 1024.0, p);
    for (int32_t a = 0; a < 2; ++a) {
      low[a] = std::min(low[a], p[a] - tool.radius - 0.01);
      high[a] = std::max(high[a], p[a] + tool.radius + 0.01);
    }
  }
  Reference ref{std::vector<double>(static_cast<size_t>(nx) * ny, TOP),
                std::vector<uint8_t>(static_cast<size_t>(nx) * ny, NODE_OUTSIDE)};
  for (int32_t iy = 0; iy < ny; ++iy)
    for (int32_t ix = 0; ix < nx; ++ix) {
      const double x = ix * pitch, y = iy * pitch;
      if (x < low[0] || x > high[0] || y < low[1] || y > high[1]) continue;
      const Lowest lowest = LowestOverMove(tool, m, x, y);
      if (!lowest.reached) continue;
      const size_t i = static_cast<size_t>(iy) * nx + ix;
      ref.z[i] = std::min<double>(TOP, lowest.z);
      ref.kind[i] = startCapUncut && lowest.t <= 1e-9 ? NODE_START_CAP : NODE_SWEPT;
    }
  std::vector<uint8_t> kind = ref.kind;
  for (int32_t iy = 0; iy < ny; ++iy)
    for (int32_t ix = 0; ix < nx; ++ix) {
      const size_t i = static_cast<size_t>(iy) * nx + ix;
      if (ref.kind[i] == NODE_OUTSIDE) continue;
      for (int32_t jy = std::max(iy - 1, 0); jy <= std::min(iy + 1, ny - 1); ++jy)
        for (int32_t jx = std::max(ix - 1, 0); jx <= std::min(ix + 1, nx - 1); ++jx) {
          const uint8_t other = ref.kind[static_cast<size_t>(jy) * nx + jx];
          if (other != NODE_OUTSIDE && other != ref.kind[i]) kind[i] = NODE_BAND;
        }
    }
  ref.kind = std::move(kind);
  return ref;
}

// Along-move coordinate of node (x, y) from the start, and its distance
// from the segment.
void Locate(const RefMove& m, double x, double y, double* along, double* distance) {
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

  // The move set up as the run loop leaves it: end points, motion code and,
  // for an arc, its plane, radii, sweep, directions and centre.
  static void SetUpMove(const RefMove& m) {
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.prevMachinePos[a] = m.from[a];
      g_nc.machinePos[a] = m.to[a];
    }
    g_nc.motionMode = 1;
    g_nc.planeNormalAxis = 2;
    if (m.normal < 0) return;
    int32_t u = 0, w = 0;
    PlaneAxes(m.normal, &u, &w);
    g_nc.planeNormalAxis = m.normal;
    g_nc.planeAxis1 = m.normal == 1 ? 2 : u;
    g_nc.planeAxis2 = m.normal == 1 ? 0 : w;
    // Counter-clockwise runs from the plane's first axis to its second: Z to
    // X in the ZX plane, against the angles here.
    const bool counterClockwise = m.normal == 1 ? m.sweep < 0.0 : m.sweep > 0.0;
    g_nc.motionMode = counterClockwise ? 3 : 2;
    g_nc.arcStartRadius = g_nc.arcEndRadius = m.radius;
    g_nc.arcSweep = std::fabs(m.sweep);
    const double endAngle = m.startAngle + m.sweep;
    for (int32_t a = 0; a < 3; ++a) {
      g_nc.arcStartDirection[a] = g_nc.arcEndDirection[a] = 0.0;
      g_moveArcCentre[a] = m.centre[a];
    }
    g_nc.arcStartDirection[u] = std::cos(m.startAngle);
    g_nc.arcStartDirection[w] = std::sin(m.startAngle);
    g_nc.arcEndDirection[u] = std::cos(endAngle);
    g_nc.arcEndDirection[w] = std::sin(endAngle);
  }

  void SweepFast(const RefMove& m) {
    SetUpMove(m);
    g_fastMode = 1;
    ASSERT_EQ(CutAlongMoveFast(heights.data(), attributes.data(), lines.data(), g_workNx, g_workNy, g_workLastIx,
                               g_workLastIy, g_workPitch, g_runMode),
              0);
    g_fastMode = 0;
  }

  // The stamp at the start and then at every step of the move pitch.
  void StepAlong(const RefMove& m, double movePitch) {
    SetUpMove(m);
    const int32_t n = std::max(1, static_cast<int32_t>(std::ceil(PathLength(m) / movePitch)));
    double previous[3];
    PointAt(m, 0.0, previous);
    StampAt(previous[0], previous[1], previous[2]);
    for (int32_t i = 1; i <= n; ++i) {
      double p[3];
      PointAt(m, static_cast<double>(i) / n, p);
      StampAt(p[0], p[1], p[2], p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]);
      std::copy(p, p + 3, previous);
    }
  }

  Reference ReferenceOf(const RefTool& tool, const RefMove& m, bool startCapUncut) const {
    return ComputeReference(tool, m, startCapUncut, g_workNx, g_workNy, g_workPitch);
  }

  // Swept nodes within 1e-5 mm of the reference, nodes out of reach or in the
  // start cap untouched; the band is left out.
  void ExpectHeightsMatch(const Reference& ref, const std::string& what) {
    int32_t bad = 0;
    for (size_t i = 0; i < heights.size(); ++i) {
      const uint8_t kind = ref.kind[i];
      if (kind == NODE_BAND) continue;
      const bool wrong = kind == NODE_SWEPT ? std::fabs(heights[i] - ref.z[i]) > TOLERANCE : heights[i] != TOP;
      if (wrong && bad++ < 5) {
        ADD_FAILURE() << what << " node " << i % g_workNx << "," << i / g_workNx << " class " << int(kind) << " "
                      << heights[i] << " expected " << ref.z[i];
      }
    }
    EXPECT_EQ(bad, 0) << what;
  }

  // Σ pitch² · Δh below the top.
  double GridVolume() const {
    double volume = 0.0;
    for (float h : heights) volume += (TOP - h) * g_workPitch * g_workPitch;
    return volume;
  }

  // Every node ahead of the start cap is at the reference; every node behind
  // it or out of reach is untouched. The band of one pitch around the start
  // cap's boundary is left out.
  void ExpectMatchesReference(const RefTool& tool, const RefMove& m, const char* what) {
    int32_t bad = 0;
    for (int32_t iy = 0; iy < g_workNy; ++iy)
      for (int32_t ix = 0; ix < g_workNx; ++ix) {
        double along = 0.0, distance = 0.0;
        Locate(m, ix * g_workPitch, iy * g_workPitch, &along, &distance);
        if (std::fabs(along) <= g_workPitch) continue;
        double expected = TOP;
        if (along > 0.0 && distance < tool.radius) {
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
      RefMove m{{3.5 + unit(random), 3.5 + unit(random), -0.2 - unit(random)}, {}};
      m.to[0] = m.from[0] + length * std::cos(a);
      m.to[1] = m.from[1] + length * std::sin(a);
      m.to[2] = m.from[2];
      if (angle == 0.0 || angle == PI_REF) m.to[1] = m.from[1];
      if (angle == PI_REF / 2 || angle == 1.5 * PI_REF) m.to[0] = m.from[0];
      ASSERT_NO_FATAL_FAILURE(SweepFast(m));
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
      const double sign = motion == 3 ? 1.0 : -1.0;
      const double c[2] = {4.0 + 0.1 * unit(random), 4.0 + 0.1 * unit(random)};
      const double z = -0.2 - 0.5 * unit(random);
      const RefMove m = ArcMove(2, c[0], c[1], z, r, a0, sign * sweep);
      const double* to = m.to;
      ASSERT_NO_FATAL_FAILURE(SweepFast(m));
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
          if (distance < tool.radius) expected = std::min<double>(TOP, z + RefProfile(tool, distance));
          if (std::fabs(heights[At(ix, iy)] - expected) > TOLERANCE && bad++ < 5) {
            ADD_FAILURE() << "kind " << kind << " trial " << trial << " node " << ix << "," << iy << " "
                          << heights[At(ix, iy)] << " expected " << expected;
          }
        }
      EXPECT_EQ(bad, 0) << "kind " << kind << " trial " << trial << " r " << r << " a0 " << a0 << " sweep " << sweep << " R " << tool.radius << " motion " << motion;
    }
  }
}

// Ball sloped lines (both axis forms and the general form, rising and
// descending, a pure Z move and steep moves) and ball arcs in the ZX and YZ
// planes (below and above their centres), every node against the reference:
// the lines leave their start cap uncut, the arcs cut both end balls.
TEST_F(FastReferenceTest, BallSlopedLinesAndVerticalArcsMatchTheReference) {
  struct Case {
    const char* what;
    RefMove move;
  };
  const Case cases[] = {
      {"along +X descending", LineMove(1.5, 4.03, -0.3, 6.5, 4.03, -1.4)},
      {"along -X rising", LineMove(6.5, 3.98, -1.4, 1.5, 3.98, -0.2)},
      {"along -Y descending", LineMove(4.07, 6.5, -0.2, 4.07, 1.5, -1.1)},
      {"along +Y rising", LineMove(3.96, 1.5, -1.3, 3.96, 6.5, -0.4)},
      {"along +X rising", LineMove(1.5, 4.03, -1.4, 6.5, 4.03, -0.3)},
      {"along -X descending", LineMove(6.5, 3.98, -0.2, 1.5, 3.98, -1.4)},
      {"along +Y descending", LineMove(3.96, 1.5, -0.4, 3.96, 6.5, -1.3)},
      {"along -Y rising", LineMove(4.07, 6.5, -1.1, 4.07, 1.5, -0.2)},
      {"pure Z down", LineMove(4.03, 3.97, 0.5, 4.03, 3.97, -1.2)},
      {"steep along X", LineMove(3.51, 4.02, -0.1, 4.3, 4.02, -2.6)},
      {"general descending", LineMove(1.6, 2.1, -0.3, 6.3, 5.7, -1.5)},
      {"general rising", LineMove(6.3, 5.7, -1.5, 1.6, 2.1, -0.3)},
      {"general steep descending", LineMove(3.8, 3.7, -0.2, 4.3, 4.1, -2.9)},
      {"general steep rising", LineMove(3.8, 3.7, -2.9, 4.2, 4.4, -0.2)},
      {"ZX below, +X", ArcMove(1, 4.0, 4.03, 0.9, 2.2, PI_REF, PI_REF)},
      {"ZX below, -X quarter", ArcMove(1, 3.0, 3.97, 0.4, 1.9, 0.0, -PI_REF / 2)},
      {"ZX above", ArcMove(1, 4.0, 4.03, -2.5, 2.3, PI_REF, -PI_REF)},
      {"YZ below, -Y", ArcMove(0, 4.02, 4.0, 0.8, 2.1, 0.0, -PI_REF)},
      {"YZ below, +Y", ArcMove(0, 3.98, 4.0, 0.7, 2.1, PI_REF, PI_REF)},
      {"YZ above quarter", ArcMove(0, 3.97, 3.0, -2.4, 2.4, PI_REF / 2, -PI_REF / 2)},
  };
  const RefTool ball{TOOL_KIND_BALL, 1.0, 0.0};
  for (const Case& c : cases) {
    MakeWork(161, 161, 0.05, TOP);
    SetUpTool(ball);
    ASSERT_NO_FATAL_FAILURE(SweepFast(c.move));
    ExpectHeightsMatch(ReferenceOf(ball, c.move, LeavesStartCap(c.move)), c.what);
  }
}

// Σ pitch² · Δh against the closed forms: a flat slot d(2RL + πR²/2), a flat
// XY arc d(2θ·ra·R + πR²/2) with ra >= R, a level ball slot A·L + πd²(3R - d)/6
// (A the circular segment of depth d); within 1 % at R/p = 100 and closer
// there than at R/p = 10.
TEST_F(FastReferenceTest, GridVolumeMeetsTheClosedForms) {
  const double radius = 1.0, length = 3.0, depth = 0.5, arcRadius = 1.6, theta = 2.2;
  const double segment = radius * radius * std::acos((radius - depth) / radius) -
                         (radius - depth) * std::sqrt(2.0 * radius * depth - depth * depth);
  struct Case {
    const char* what;
    int32_t kind;
    RefMove move;
    double expected;
  };
  const Case cases[] = {
      {"flat slot", TOOL_KIND_FLAT, LineMove(1.5, 3.0, -depth, 1.5 + length, 3.0, -depth),
       depth * (2.0 * radius * length + PI_REF * radius * radius / 2.0)},
      {"flat XY arc", TOOL_KIND_FLAT, ArcMove(2, 3.0, 3.0, -depth, arcRadius, 0.4, theta),
       depth * (2.0 * theta * arcRadius * radius + PI_REF * radius * radius / 2.0)},
      {"ball slot", TOOL_KIND_BALL, LineMove(1.5, 3.0, -depth, 1.5 + length, 3.0, -depth),
       segment * length + PI_REF * depth * depth * (3.0 * radius - depth) / 6.0},
  };
  for (const Case& c : cases) {
    double previous = 1.0;
    for (double pitch : {0.1, 0.01}) {
      const int32_t n = static_cast<int32_t>(std::lround(6.0 / pitch)) + 1;
      MakeWork(n, n, pitch, TOP);
      SetUpTool({c.kind, radius, 0.0});
      ASSERT_NO_FATAL_FAILURE(SweepFast(c.move));
      const double error = std::fabs(GridVolume() - c.expected) / c.expected;
      if (pitch == 0.01) {
        EXPECT_LT(error, 0.01) << c.what;
      }
      EXPECT_LT(error, previous) << c.what << " pitch " << pitch;
      previous = error;
    }
  }
}

// The stepped stamp along the same move at move pitches p, p/2, p/4 is
// nowhere deeper than the sweep outside the start cap (and its band), its
// excess over the sweep shrinks as the move pitch halves, and on
// axis-parallel level lines the two agree.
TEST_F(FastReferenceTest, SteppedKernelBoundsTheSweep) {
  const double pitch = 0.05;
  const RefTool flat{TOOL_KIND_FLAT, 1.0, 0.0}, bull{TOOL_KIND_BULL, 1.0, 0.4}, ball{TOOL_KIND_BALL, 1.0, 0.0};
  struct Case {
    const char* what;
    RefTool tool;
    RefMove move;
    bool agrees;  // a level axis-parallel line
  };
  const Case cases[] = {
      {"flat line +Y", flat, LineMove(4.0, 4.0, -0.7, 4.0, 6.0, -0.7), true},
      {"bull line -X", bull, LineMove(6.0, 4.0, -0.7, 4.0, 4.0, -0.7), true},
      {"ball line +X", ball, LineMove(2.0, 4.0, -0.7, 5.0, 4.0, -0.7), true},
      {"flat line slanted", flat, LineMove(2.53, 3.11, -0.7, 5.91, 4.37, -0.7), false},
      {"bull line slanted", bull, LineMove(5.63, 2.29, -0.7, 3.12, 5.81, -0.7), false},
      {"ball line slanted", ball, LineMove(2.21, 5.93, -0.7, 5.34, 2.42, -0.7), false},
      {"flat XY arc G03", flat, ArcMove(2, 4.013, 3.987, -0.6, 2.03, 0.3, 2.0), false},
      {"bull XY arc G02", bull, ArcMove(2, 3.991, 4.017, -0.6, 2.21, 2.0, -2.5), false},
      {"ball XY arc", ball, ArcMove(2, 4.007, 4.011, -0.6, 1.71, -1.0, 1.5), false},
      {"ball descending along X", ball, LineMove(2.01, 4.01, -0.2, 6.02, 4.01, -1.2), false},
      {"ball rising along -Y", ball, LineMove(4.03, 6.0, -1.2, 4.03, 2.0, -0.3), false},
      {"ball descending general", ball, LineMove(2.03, 2.51, -0.3, 6.02, 5.47, -1.3), false},
      {"ball rising general", ball, LineMove(6.01, 5.53, -1.4, 2.52, 2.03, -0.2), false},
      {"ball ZX arc below", ball, ArcMove(1, 4.01, 4.01, 0.8, 2.03, PI_REF, PI_REF), false},
      {"ball ZX arc above", ball, ArcMove(1, 4.01, 4.01, -2.5, 2.03, PI_REF, -PI_REF), false},
      {"ball YZ arc below", ball, ArcMove(0, 4.02, 4.01, 0.6, 2.03, -PI_REF / 2, PI_REF / 2), false},
  };
  for (const Case& c : cases) {
    MakeWork(161, 161, pitch, TOP);
    SetUpTool(c.tool);
    ASSERT_NO_FATAL_FAILURE(SweepFast(c.move));
    const std::vector<float> fast = heights;
    const Reference ref = ReferenceOf(c.tool, c.move, LeavesStartCap(c.move));
    double previousExcess = 1.0;
    for (double movePitch : {pitch, pitch / 2, pitch / 4}) {
      MakeWork(161, 161, pitch, TOP);
      SetUpTool(c.tool);
      StepAlong(c.move, movePitch);
      double excess = 0.0, deeper = 0.0;
      for (size_t i = 0; i < fast.size(); ++i) {
        if (ref.kind[i] == NODE_START_CAP || ref.kind[i] == NODE_BAND) continue;
        const double diff = heights[i] - fast[i];
        excess = std::max(excess, diff);
        deeper = std::max(deeper, -diff);
      }
      const std::string what = std::string(c.what) + " move pitch " + std::to_string(movePitch);
      EXPECT_LE(deeper, TOLERANCE) << what;
      if (c.agrees || previousExcess <= TOLERANCE) {
        EXPECT_LE(excess, TOLERANCE) << what;
      } else {
        EXPECT_LT(excess, previousExcess) << what;
      }
      previousExcess = excess;
    }
  }
}

}  // namespace
