/*
 * Turns rs274's canonical command text into a list of machine moves and matches two such lists in
 * order. ReadCanonMoves goes through the text once, carrying the active plane, the tool length
 * offset and the current position from command to command, because each arc's sweep and each
 * skipped move depends on them. AlignMoves then compares every pair of moves through SameMove and
 * finds the longest common sequence. An axis without a centre holds NaN throughout, and the
 * comparisons rely on that.
 */
#include "tests/conformance/conformance_moves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>

namespace {

// Marks a centre coordinate that does not exist: all three of a straight move, and the normal axis
// of an arc.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
constexpr double kTurn = 2.0 * M_PI;

// Plane axes of rs274's planes as this program numbers them (G18: Z then X).
struct Plane {
  int first;
  int second;
  int normal;
};

// The comma- or blank-separated numbers of a command's argument text.
std::vector<double> Numbers(const std::string& text) {
  // Reading stops at the first text that is not a number, so "1, 2, X" gives two values. The
  // callers check the size before they index.
  std::vector<double> values;
  const char* p = text.c_str();
  for (;;) {
    while (*p == ',' || *p == ' ') ++p;
    char* next = nullptr;
    const double value = std::strtod(p, &next);
    if (next == p) return values;
    values.push_back(value);
    p = next;
  }
}

// The sweep from start to end about centre in the plane, in the direction
// of rotation (negative clockwise); |rotation| - 1 more full turns.
double Sweep(const double start[3], const ConformanceMove& arc, const Plane& plane, double rotation) {
  const double u1 = start[plane.first] - arc.centre[plane.first];
  const double u2 = start[plane.second] - arc.centre[plane.second];
  const double v1 = arc.end[plane.first] - arc.centre[plane.first];
  const double v2 = arc.end[plane.second] - arc.centre[plane.second];
  // The cross and dot products give the signed angle from start to end. From (1, 0) to (0, 1)
  // about the origin it is a quarter turn; clockwise it is negated, and a full turn is added to
  // make three quarters.
  double angle = std::atan2(u1 * v2 - u2 * v1, u1 * v1 + u2 * v2);
  if (rotation < 0) angle = -angle;
  // Equal start and end directions give 0, which becomes a full circle, not an empty arc.
  if (angle <= 0.0) angle += kTurn;
  return angle + (std::fabs(rotation) - 1.0) * kTurn;
}

// An ARC_FEED(first end, second end, first centre, second centre, rotation,
// normal end, ...) in the plane.
ConformanceMove ArcMove(const std::vector<double>& v, const Plane& plane, const double start[3], double length) {
  ConformanceMove move{0, v[4] < 0 ? 2 : 3, {0, 0, 0}, {kNone, kNone, kNone}, 0.0};
  move.end[plane.first] = v[0];
  move.end[plane.second] = v[1];
  move.end[plane.normal] = v[5];
  move.centre[plane.first] = v[2];
  move.centre[plane.second] = v[3];
  // The start is already a machine position, so the end and centre must be shifted before Sweep
  // uses all three together.
  move.end[2] += length;
  // In the XY plane Z has no centre and stays NaN.
  if (plane.normal != 2) move.centre[2] += length;
  move.sweep = Sweep(start, move, plane, v[4]);
  return move;
}

bool Near(double a, double b, double tolerance) {
  // A NaN never passes the tolerance test, so two missing coordinates are matched here; one
  // missing against one present is a difference.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= tolerance;
}

// Measured at the arc's end over the plane axes: end (3, 4) about (0, 0) gives 5.
double PlaneRadius(const ConformanceMove& arc) {
  double squares = 0.0;
  for (int k = 0; k < 3; ++k) {
    if (!std::isnan(arc.centre[k])) squares += (arc.end[k] - arc.centre[k]) * (arc.end[k] - arc.centre[k]);
  }
  return std::sqrt(squares);
}

}  // namespace

std::vector<ConformanceMove> ReadCanonMoves(const std::string& path, const double start[3], std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot open " + path;
    return {};
  }
  std::vector<ConformanceMove> moves;
  Plane plane{0, 1, 2};
  double length = 0.0;  // the tool length offset on Z
  double at[3] = {start[0], start[1], start[2]};
  std::string text;
  while (std::getline(file, text)) {
    // "   16 N12    NAME(arguments)"
    const size_t n = text.find(" N");
    const size_t open = text.find('(');
    // An empty line already fails the first test, so text.back() is not reached for it.
    if (n == std::string::npos || open == std::string::npos || text.back() != ')') continue;
    const size_t name = text.find_first_not_of(' ', text.find(' ', n + 1));
    const std::string command = text.substr(name, open - name);
    const std::vector<double> v = Numbers(text.substr(open + 1, text.size() - open - 2));
    const int32_t line = std::atoi(text.c_str() + n + 2);
    if (command == "SELECT_PLANE") {
      if (text.find("PLANE_XZ") != std::string::npos)
        plane = {2, 0, 1};
      else if (text.find("PLANE_YZ") != std::string::npos)
        plane = {1, 2, 0};
      else
        plane = {0, 1, 2};
    } else if (command == "USE_TOOL_LENGTH_OFFSET" && v.size() >= 3) {
      length = v[2];
    } else if (command == "SET_G5X_OFFSET" || command == "SET_G92_OFFSET") {
      // The first number of SET_G5X_OFFSET is not tested as an offset. After an error, reading
      // goes on and moves are still returned, so the caller has to check error.
      for (size_t k = command == "SET_G5X_OFFSET" ? 1 : 0; k < v.size(); ++k) {
        if (v[k] != 0.0) error = "work offsets are not read: " + text;
      }
    } else if ((command == "STRAIGHT_TRAVERSE" || command == "STRAIGHT_FEED") && v.size() >= 3) {
      ConformanceMove move{
          line, command == "STRAIGHT_FEED" ? 1 : 0, {v[0], v[1], v[2] + length}, {kNone, kNone, kNone}, 0.0};
      // Compared exactly, with the length offset included: if the offset changes from 0 to 10, a
      // move to the same programmed Z counts as a move.
      if (move.end[0] == at[0] && move.end[1] == at[1] && move.end[2] == at[2]) continue;
      moves.push_back(move);
    } else if (command == "ARC_FEED" && v.size() >= 6) {
      moves.push_back(ArcMove(v, plane, at, length));
      moves.back().line = line;
    } else {
      continue;
    }
    if (!moves.empty()) {
      // Before the first move the given start stays in force. The next arc's sweep is measured
      // from this point.
      for (int k = 0; k < 3; ++k) at[k] = moves.back().end[k];
    }
  }
  return moves;
}

bool SameMove(const ConformanceMove& a, const ConformanceMove& b, double tolerance) {
  if (a.motion != b.motion) return false;
  for (int k = 0; k < 3; ++k) {
    if (!Near(a.end[k], b.end[k], tolerance) || !Near(a.centre[k], b.centre[k], tolerance)) return false;
  }
  if (a.motion < 2) return true;
  // rs274 prints four decimals: at a short arc's radius the rounded centre
  // turns the sweep by more than the tolerance, so the sweeps are compared
  // as arc lengths to ten times the tolerance.
  return std::fabs(a.sweep - b.sweep) * PlaneRadius(a) <= 10.0 * tolerance;
}

// A longest common subsequence. For a = {P, Q} and b = {Q}, the count at the start is 1; P is
// skipped, Q is paired, and the result is {-1, 0}.
std::vector<int32_t> AlignMoves(const std::vector<ConformanceMove>& a, const std::vector<ConformanceMove>& b,
                                double tolerance) {
  const size_t n = a.size();
  const size_t m = b.size();
  // common[i][j]: the longest matching of a[i..] with b[j..].
  std::vector<int32_t> common((n + 1) * (m + 1), 0);
  auto at = [m](size_t i, size_t j) { return i * (m + 1) + j; };
  std::vector<char> same(n * m);
  // Runs backwards because each cell needs those after it; the extra row and column of zeros stand
  // for an exhausted list.
  for (size_t i = n; i-- > 0;) {
    for (size_t j = m; j-- > 0;) {
      same[i * m + j] = SameMove(a[i], b[j], tolerance) ? 1 : 0;
      common[at(i, j)] =
          same[i * m + j] != 0 ? common[at(i + 1, j + 1)] + 1 : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
    }
  }
  std::vector<int32_t> partner(n, -1);
  for (size_t i = 0, j = 0; i < n && j < m;) {
    // Equal moves are paired at once, which never shortens the matching. Otherwise the side whose
    // removal keeps the longer rest is skipped, a's move on a tie.
    if (same[i * m + j] != 0) {
      partner[i++] = static_cast<int32_t>(j++);
    } else if (common[at(i + 1, j)] >= common[at(i, j + 1)]) {
      ++i;
    } else {
      ++j;
    }
  }
  return partner;
}

std::string DescribeMove(const ConformanceMove& move) {
  char text[200];
  int used = std::snprintf(text, sizeof text, "line %d G0%d to (%.4f, %.4f, %.4f)", move.line, move.motion, move.end[0],
                           move.end[1], move.end[2]);
  if (move.motion >= 2) {
    std::snprintf(text + used, sizeof text - used, " about (%.4f, %.4f, %.4f) sweep %.4f", move.centre[0],
                  move.centre[1], move.centre[2], move.sweep);
  }
  return text;
}
