#include "tests/conformance/program/swept_reference.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTurn = 2.0 * M_PI;

double Square(double v) { return v * v; }

// An arc in the XY plane: theta(tau) = start + direction * sweep * tau from
// the X axis toward Y for tau in [0, 1]; Z moves with tau.
struct Arc {
  double centre[2];
  double radius, startAngle, sweep, direction;
  double start[3], end[3];
  double Z(double tau) const { return start[2] + (end[2] - start[2]) * tau; }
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

// An arc in the XY plane.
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
      lowest = std::min({lowest, arc.Z(a), arc.Z(b)});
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

Arc MakeArc(const ConformanceMove& move, const double start[3]) {
  Arc arc{{move.centre[0], move.centre[1]}, 0.0, 0.0, move.sweep, move.motion == 3 ? 1.0 : -1.0, {}, {}};
  for (int k = 0; k < 3; ++k) {
    arc.start[k] = start[k];
    arc.end[k] = move.end[k];
  }
  arc.radius = std::hypot(start[0] - arc.centre[0], start[1] - arc.centre[1]);
  arc.startAngle = std::atan2(start[1] - arc.centre[1], start[0] - arc.centre[0]);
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
    const double p[2] = {arc.centre[0] + arc.radius * std::cos(angle), arc.centre[1] + arc.radius * std::sin(angle)};
    for (int k = 0; k < 2; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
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
    if (move.motion >= 2 && !std::isnan(move.centre[2])) {
      error = "only arcs in the XY plane are swept here";
      return;
    }
    const Arc arc = move.motion >= 2 ? MakeArc(move, at) : Arc{};
    for (int j = range[2]; j <= range[3]; ++j) {
      for (int i = range[0]; i <= range[1]; ++i) {
        const double x = grid.x0 + i * grid.pitch, y = grid.y0 + j * grid.pitch;
        const double lowest =
            move.motion < 2 ? LineLowest(tool, at, move.end, x, y) : PlaneArcLowest(tool, arc, x, y, error);
        grid.At(i, j) = std::min(grid.At(i, j), lowest);
      }
    }
    if (!error.empty()) return;
    for (int k = 0; k < 3; ++k) at[k] = move.end[k];
  }
}
