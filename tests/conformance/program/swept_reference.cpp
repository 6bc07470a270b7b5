#include "tests/conformance/program/swept_reference.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 2.0 * M_PI;

double Square(double v) { return v * v; }

// An arc: theta(tau) = start + direction * sweep * tau for tau in [0, 1],
// measured from plane axis a1 toward a2 (XY: X toward Y; ZX: Z toward X;
// YZ: Y toward Z); the normal axis moves with tau.
struct Arc {
  int a1, a2, normal;
  double centre[3];
  double radius, startAngle, sweep, direction;
  double start[3], end[3];
  double At(int axis, double tau) const {  // the tip's coordinate on an axis
    const double angle = startAngle + direction * sweep * tau;
    if (axis == a1) return centre[a1] + radius * std::cos(angle);
    if (axis == a2) return centre[a2] + radius * std::sin(angle);
    return start[axis] + (end[axis] - start[axis]) * tau;
  }
};

// The tau intervals in [0, 1] where the arc's angle lies within w of gamma.
std::vector<std::pair<double, double>> TauIntervals(const Arc& arc, double gamma, double w) {
  std::vector<std::pair<double, double>> intervals;
  const double d0 = std::remainder(arc.startAngle - gamma, kTurn);
  for (int k = -2; k <= 2; ++k) {
    double a = (kTurn * k - w - d0) / arc.sweep;
    double b = (kTurn * k + w - d0) / arc.sweep;
    if (arc.direction < 0) {
      a = (d0 - kTurn * k - w) / arc.sweep;
      b = (d0 - kTurn * k + w) / arc.sweep;
    }
    a = std::max(a, 0.0);
    b = std::min(b, 1.0);
    if (a < b) intervals.push_back({a, b});
  }
  return intervals;
}

// Lowest point of the tool (tip positions from s to e) above (x, y).
double LineLowest(const SweptTool& tool, const double s[3], const double e[3], double x, double y) {
  const double R = tool.radius;
  if (!tool.ball) {
    const double dx = e[0] - s[0], dy = e[1] - s[1];
    const double a = dx * dx + dy * dy, b = 2 * ((s[0] - x) * dx + (s[1] - y) * dy);
    const double c = Square(s[0] - x) + Square(s[1] - y) - R * R;
    if (a < 1e-24) return c < 0 ? std::min(s[2], e[2]) : INFINITY;
    const double disc = b * b - 4 * a * c;
    if (disc <= 0) return INFINITY;
    const double t0 = std::max(0.0, (-b - std::sqrt(disc)) / (2 * a));
    const double t1 = std::min(1.0, (-b + std::sqrt(disc)) / (2 * a));
    if (t0 >= t1) return INFINITY;
    return std::min(s[2] + (e[2] - s[2]) * t0, s[2] + (e[2] - s[2]) * t1);
  }
  // The capsule about the centre path: its end spheres and its cylinder.
  double lowest = INFINITY;
  for (const double* p : {s, e}) {
    const double d2 = Square(x - p[0]) + Square(y - p[1]);
    if (d2 < R * R) lowest = std::min(lowest, p[2] + R - std::sqrt(R * R - d2));
  }
  const double D[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
  const double L = std::sqrt(D[0] * D[0] + D[1] * D[1] + D[2] * D[2]);
  if (L < 1e-12) return lowest;
  const double u[3] = {D[0] / L, D[1] / L, D[2] / L};
  const double A = 1 - u[2] * u[2];
  if (A < 1e-12) return lowest;
  const double V[3] = {x - s[0], y - s[1], -(s[2] + R)};  // from the start centre, at z = 0
  const double VD = V[0] * u[0] + V[1] * u[1] + V[2] * u[2];
  const double B = 2 * (V[2] - VD * u[2]);
  const double C = V[0] * V[0] + V[1] * V[1] + V[2] * V[2] - VD * VD - R * R;
  const double disc = B * B - 4 * A * C;
  if (disc < 0) return lowest;
  const double z = (-B - std::sqrt(disc)) / (2 * A);
  const double t = (VD + z * u[2]) / L;
  return t >= 0 && t <= 1 ? std::min(lowest, z) : lowest;
}

// An arc in the XY plane: the angles within reach are one angular interval
// about the node's direction from the centre.
double PlaneArcLowest(const SweptTool& tool, const Arc& arc, double x, double y, std::string& error) {
  const double R = tool.radius, r = arc.radius;
  const double d = std::hypot(x - arc.centre[0], y - arc.centre[1]);
  const double phi = std::atan2(y - arc.centre[1], x - arc.centre[0]);
  if (!tool.ball) {
    if (d < 1e-12) return r < R ? std::min(arc.start[2], arc.end[2]) : INFINITY;
    const double kappa = (d * d + r * r - R * R) / (2 * d * r);
    if (kappa >= 1) return INFINITY;
    double lowest = INFINITY;
    for (const auto& [a, b] : TauIntervals(arc, phi, std::acos(std::max(kappa, -1.0))))
      lowest = std::min({lowest, arc.At(2, a), arc.At(2, b)});
    return lowest;
  }
  if (arc.start[2] != arc.end[2]) {
    error = "a ball on a helix is not swept here";
    return INFINITY;
  }
  double rho = std::min(std::hypot(x - arc.start[0], y - arc.start[1]), std::hypot(x - arc.end[0], y - arc.end[1]));
  if (d > 0 && !TauIntervals(arc, phi, 1e-12).empty()) rho = std::min(rho, std::fabs(d - r));
  return rho < R ? arc.start[2] + R - std::sqrt(R * R - rho * rho) : INFINITY;
}

// The lowest of f over [a, b]: its ends and the best of 16 samples refined
// by golden-section search between its neighbours.
template <typename F>
double LowestOver(double a, double b, F f) {
  constexpr int kSamples = 16;
  double best = std::min(f(a), f(b)), bestTau = a;
  for (int i = 1; i < kSamples; ++i) {
    const double tau = a + (b - a) * i / kSamples, value = f(tau);
    if (value < best) {
      best = value;
      bestTau = tau;
    }
  }
  double lo = std::max(a, bestTau - (b - a) / kSamples), hi = std::min(b, bestTau + (b - a) / kSamples);
  const double g = 0.6180339887498949;
  while (hi - lo > 1e-13) {
    const double p = hi - g * (hi - lo), q = lo + g * (hi - lo);
    if (f(p) < f(q))
      hi = q;
    else
      lo = p;
  }
  return std::min(best, f((lo + hi) / 2));
}

// A ball on an arc in the ZX or YZ plane at one level of its normal axis:
// the angles within reach are where the plane's horizontal coordinate lies
// within the reach left beside the plane, two angular intervals.
double UprightArcLowest(const SweptTool& tool, const Arc& arc, double x, double y, std::string& error) {
  if (!tool.ball || arc.start[arc.normal] != arc.end[arc.normal]) {
    error = "only a ball on a ZX or YZ arc at one level is swept here";
    return INFINITY;
  }
  const double R = tool.radius, node[2] = {x, y};
  const int h = arc.a1 == 2 ? arc.a2 : arc.a1;  // the plane's horizontal axis
  const double q2 = R * R - Square(node[arc.normal] - arc.start[arc.normal]);
  if (q2 <= 0) return INFINITY;
  const double u = node[h] - arc.centre[h], q = std::sqrt(q2);
  const double lo = (u - q) / arc.radius, hi = (u + q) / arc.radius;
  if (lo >= 1 || hi <= -1) return INFINITY;
  // cos (on a1) or sin (on a2) of the angle within (lo, hi).
  const double far = std::acos(std::max(lo, -1.0)), near = std::acos(std::min(hi, 1.0));
  const double gamma = (far + near) / 2, w = (far - near) / 2, shift = h == arc.a1 ? 0.0 : M_PI / 2;
  auto profile = [&](double tau) {
    const double rho2 = Square(x - arc.At(0, tau)) + Square(y - arc.At(1, tau));
    return rho2 < R * R ? arc.At(2, tau) + R - std::sqrt(R * R - rho2) : INFINITY;
  };
  double lowest = INFINITY;
  for (double g : {shift + gamma, shift - gamma}) {
    for (const auto& [a, b] : TauIntervals(arc, g, w)) lowest = std::min(lowest, LowestOver(a, b, profile));
  }
  return lowest;
}

// The plane of a canon arc is the one whose normal has no centre.
Arc MakeArc(const ConformanceMove& move, const double start[3]) {
  Arc arc{};
  arc.normal = std::isnan(move.centre[0]) ? 0 : std::isnan(move.centre[1]) ? 1 : 2;
  arc.a1 = arc.normal == 2 ? 0 : arc.normal == 1 ? 2 : 1;
  arc.a2 = arc.normal == 2 ? 1 : arc.normal == 1 ? 0 : 2;
  for (int k = 0; k < 3; ++k) {
    arc.centre[k] = move.centre[k];
    arc.start[k] = start[k];
    arc.end[k] = move.end[k];
  }
  arc.radius = std::hypot(start[arc.a1] - arc.centre[arc.a1], start[arc.a2] - arc.centre[arc.a2]);
  arc.startAngle = std::atan2(start[arc.a2] - arc.centre[arc.a2], start[arc.a1] - arc.centre[arc.a1]);
  arc.sweep = move.sweep;
  arc.direction = move.motion == 3 ? 1.0 : -1.0;
  return arc;
}

// The nodes the tool can reach on a move: its XY box grown by the radius.
void NodeRange(const ReferenceGrid& grid, double lo[2], double hi[2], double radius, int range[4]) {
  for (int k = 0; k < 2; ++k) {
    const double origin = k == 0 ? grid.x0 : grid.y0;
    const int last = (k == 0 ? grid.nx : grid.ny) - 1;
    range[2 * k] = std::clamp(static_cast<int>(std::floor((lo[k] - radius - origin) / grid.pitch)), 0, last + 1);
    range[2 * k + 1] = std::clamp(static_cast<int>(std::ceil((hi[k] + radius - origin) / grid.pitch)), -1, last);
  }
}

// The XY box of a move: its ends, and for an arc the points of its circle
// on the X and Y axis through the centre that it passes.
void MoveBox(const ConformanceMove& move, const double start[3], double lo[2], double hi[2]) {
  for (int k = 0; k < 2; ++k) {
    lo[k] = std::min(start[k], move.end[k]);
    hi[k] = std::max(start[k], move.end[k]);
  }
  if (move.motion < 2) return;
  const Arc arc = MakeArc(move, start);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double angle = quarter * M_PI / 2;
    if (TauIntervals(arc, angle, 1e-12).empty()) continue;
    for (int k = 0; k < 2; ++k) {
      double v = start[k];
      if (k == arc.a1) v = arc.centre[k] + arc.radius * std::cos(angle);
      if (k == arc.a2) v = arc.centre[k] + arc.radius * std::sin(angle);
      lo[k] = std::min(lo[k], v);
      hi[k] = std::max(hi[k], v);
    }
  }
}

}  // namespace

void SweepTool(const std::vector<ConformanceMove>& moves, const double start[3], const SweptTool& tool,
               ReferenceGrid& grid, std::string& error) {
  double at[3] = {start[0], start[1], start[2]};
  for (const ConformanceMove& move : moves) {
    double lo[2], hi[2];
    int range[4];
    MoveBox(move, at, lo, hi);
    NodeRange(grid, lo, hi, tool.radius, range);
    const Arc arc = move.motion >= 2 ? MakeArc(move, at) : Arc{};
    auto lowestAt = [&](double x, double y) {
      if (move.motion < 2) return LineLowest(tool, at, move.end, x, y);
      return arc.normal == 2 ? PlaneArcLowest(tool, arc, x, y, error) : UprightArcLowest(tool, arc, x, y, error);
    };
    for (int j = range[2]; j <= range[3]; ++j) {
      for (int i = range[0]; i <= range[1]; ++i) {
        const double x = grid.x0 + i * grid.pitch, y = grid.y0 + j * grid.pitch;
        grid.At(i, j) = std::min(grid.At(i, j), lowestAt(x, y));
      }
    }
    if (!error.empty()) return;
    for (int k = 0; k < 3; ++k) at[k] = move.end[k];
  }
}
