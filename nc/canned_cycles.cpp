/*
 * Turns one drilling-cycle block into a list of rapid (0) and feed (1) sub-moves, each a code and
 * an end point in the caller's arrays. The levels along the drilling axis are worked out once and
 * shared by the holes; each hole is then appended as positioning, approach, drilling and return.
 * An append that finds no room sets a flag instead, which ends the expansion and drops the
 * unfinished hole.
 */
#include "nc/canned_cycles.h"

#include <cmath>

#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/run_state.h"

namespace {

// The peck loops stop once the list holds more entries than this.
constexpr int32_t PECK_ENTRY_LIMIT = 995;

// The list being filled for one block.
struct CycleList {
  int32_t capacity;
  int32_t& count;
  int32_t* codes;
  double (*points)[3];
  bool full;
};

struct HoleLevels {
  int n;          // drilling axis
  double r;       // R level
  double bottom;
  double back;    // return level
  double retract; // peck retract amount d
};

// Appends a sub-move to the hole position plane[] at level z; marks the list
// full instead of writing beyond it.
void Append(CycleList& list, int32_t code, const double plane[3], int n, double z) {
  if (list.count >= list.capacity) {
    list.full = true;
    return;
  }
  double* p = list.points[list.count];
  for (int k = 0; k < 3; ++k) p[k] = plane[k];
  p[n] = z;
  list.codes[list.count++] = code;
}

double PeckRetract(int32_t code, double q) {
  // The two branches meet at q = 30, where 30 / 50 is 0.6; q = 100 gives 2, and from 350 on the
  // result stays at 7.
  if (g_controllerProduct == PRODUCT_HEIDENHAIN) return q <= 30.0 ? 0.6 : std::fmin(q / 50.0, 7.0);
  return code == 73 ? g_nc.cycleG73D : g_nc.cycleG83D;
}

HoleLevels LevelsOf(const CannedCycleArguments& a, double q) {
  HoleLevels l{};
  // The axis indices 0, 1 and 2 add up to 3, so plane axes 0 and 1 leave 2.
  l.n = 3 - a.planeAxis1 - a.planeAxis2;
  if (g_controllerProduct == PRODUCT_HEIDENHAIN) {
    l.r = a.initialLevel;
    // With initial level 50, R word 2 and depth word -20 the bottom is 50 - 2 - 20 = 28.
    l.bottom = a.initialLevel - a.rWord + a.depthWord;
  } else if (a.incremental != 0) {
    l.r = a.initialLevel + a.rWord;
    l.bottom = l.r + a.depthWord;
  } else {
    l.r = a.rWord;
    l.bottom = a.depthWord;
  }
  l.back = a.returnMode == 0 ? l.r : a.returnMode == 1 ? a.initialLevel : a.ospReturnLevel;
  if (a.repeatCount > 1) l.back = a.initialLevel;
  l.retract = PeckRetract(a.code, q);
  return l;
}

bool PecksExpanded(double q) { return q != 0.0 && g_runMode != 2 && g_runMode != 3; }

// G73 backs off by d after each peck, G83 goes back to the R level first.
void AppendPecks(CycleList& list, const CannedCycleArguments& a, const HoleLevels& l, const double hole[3],
                 double q) {
  const int n = l.n;
  Append(list, 1, hole, n, q != 0.0 ? l.r - q : l.bottom);
  if (PecksExpanded(q)) {
    for (int i = 1; !list.full; ++i) {
      double last = list.points[list.count - 1][n];
      if (l.bottom >= last || list.count > PECK_ENTRY_LIMIT) break;
      if (a.code == 73) {
        Append(list, 0, hole, n, last + l.retract);
      } else {
        Append(list, 0, hole, n, l.r);
        Append(list, 0, hole, n, l.r - i * q + l.retract);
      }
      Append(list, 1, hole, n, l.r - (i + 1) * q);
    }
  }
  // The last peck may overshoot: with R 2, q 5 and bottom -10 the feeds reach -3, -8 and -13, and
  // the last is pulled back to -10. When pecks are not expanded, the single feed becomes one
  // stroke to the bottom.
  if (!list.full) list.points[list.count - 1][n] = l.bottom;
}

bool RapidReturnCode(int32_t code) {
  return code == 73 || code == 76 || code == 81 || code == 82 || code == 83 || code == 86;
}

void AppendDrilling(CycleList& list, const CannedCycleArguments& a, const HoleLevels& l, const double hole[3]) {
  const double q = std::fabs(a.peckDepth);
  if (a.code == 73 || a.code == 83) {
    AppendPecks(list, a, l, hole, q);
  } else if (a.code == 74 || a.code == 76 || a.code == 81 || a.code == 82 || a.code >= 84) {
    Append(list, 1, hole, l.n, l.bottom);
  }
}

// One hole; false when the list is full or the block positions only.
bool AppendHole(CycleList& list, const CannedCycleArguments& a, const HoleLevels& l, const double start[3],
                const double hole[3]) {
  const int n = l.n;
  if (hole[a.planeAxis1] != start[a.planeAxis1] || hole[a.planeAxis2] != start[a.planeAxis2]) {
    Append(list, 0, hole, n, start[n]);
  }
  // A repeat count of 0 keeps the positioning move above but drills nothing.
  if (a.repeatCount == 0) return false;
  if (start[n] != l.r) Append(list, 0, hole, n, l.r);
  const double clearance = a.code >= 70 && a.code < 90 ? g_cycleClearance[a.code - 70] : 0.0;
  if (clearance > 0.0) Append(list, 0, hole, n, l.r - clearance);
  AppendDrilling(list, a, l, hole);
  if (RapidReturnCode(a.code)) {
    Append(list, 0, hole, n, l.back);
  } else {
    // The other codes feed out to R and go on in rapid only for a return mode other than 0.
    Append(list, 1, hole, n, l.r);
    if (a.returnMode != 0) Append(list, 0, hole, n, l.back);
  }
  return !list.full;
}

}  // namespace

int32_t ExpandCannedCycle(const CannedCycleArguments& a, int32_t capacity, int32_t& count, int32_t codes[],
                          double points[][3]) {
  count = 0;
  CycleList list{capacity, count, codes, points, false};
  const HoleLevels levels = LevelsOf(a, std::fabs(a.peckDepth));
  double start[3] = {a.start[0], a.start[1], a.start[2]};
  double hole[3] = {a.hole[0], a.hole[1], a.hole[2]};
  for (int32_t done = 0;;) {
    const int32_t before = count;
    if (!AppendHole(list, a, levels, start, hole)) {
      // The list appends through this same count, so resetting it drops the moves of the
      // unfinished hole.
      if (list.full) count = before;
      break;
    }
    if (++done >= a.repeatCount) break;
    for (int axis : {a.planeAxis1, a.planeAxis2}) {
      // Start (0, 0) and hole (10, 0) put the next holes at 20 and 30; only the plane axes
      // advance, so start keeps its height.
      const double step = hole[axis] - start[axis];
      start[axis] = hole[axis];
      hole[axis] += step;
    }
  }
  return 0;
}
