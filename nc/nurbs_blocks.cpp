#include "nc/nurbs_blocks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "config/axis_mapping.h"
#include "config/table_scan.h"
#include "nc/block_interpreter.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/nurbs_curve.h"
#include "nc/word_values.h"

namespace {

constexpr int32_t DEFAULT_ORDER = 4;

// What one line of the group carried.
struct GroupLine {
  bool axis[3] = {false, false, false};
  bool weight = false;
  bool Point() const { return axis[0] || axis[1] || axis[2] || weight; }
};

struct GroupState {
  int32_t point = 0;       // control-point (and knot) index i
  int32_t blockCount = 0;  // lines read so far
  bool knots = false;      // in the knots phase
  bool fits = true;        // every control point within the buffers
};

double* ControlAxis(int32_t axis) {
  double* const axes[3] = {g_nurbsControlX, g_nurbsControlY, g_nurbsControlZ};
  return axes[axis];
}

int32_t MachineAxisOfLetter(char c) {
  if (c == g_axisWordLetterX) return 0;
  if (c == g_axisWordLetterY) return 1;
  if (c == g_axisWordLetterZ) return 2;
  return -1;
}

// Scans line from index up to, not including, its last character.
GroupLine ScanLine(const char* line, int32_t index, bool firstLine, GroupState& group) {
  GroupLine seen;
  const int32_t end = static_cast<int32_t>(std::strlen(line)) - 1;
  const int32_t i = group.point;
  const bool store = g_nurbsBuffersAllocated != 0;
  const bool pointSlot = store && i < NURBS_CONTROL_POINTS;
  while (index < end) {
    const char letter = line[index++];
    const int32_t axis = MachineAxisOfLetter(letter);
    double value = 0.0;
    if (letter == g_nurbsKnotLetter) {
      ReadCoordinateWord(index, line, value);
      if (store && i < NURBS_KNOT_CAPACITY) g_nurbsKnots[i] = value;
    } else if (axis >= 0) {
      ReadEndPointWord(axis, index, line);
      seen.axis[axis] = true;
      if (pointSlot) ControlAxis(axis)[i] = g_nc.moveEnd[axis];
    } else if (letter == 'R') {
      ReadCoordinateWord(index, line, value);
      seen.weight = true;
      if (pointSlot) g_nurbsWeights[i] = value;
    } else if (firstLine && letter == 'P') {
      g_nurbsOrder = ReadIntegerWord(index, line);
    } else if (firstLine && letter == 'F') {
      ReadFeedWord(index, line);
    }
  }
  return seen;
}

// A point line's missing coordinates repeat the previous point (the first
// takes the current end), a missing weight is 1.
void CompletePoint(const GroupLine& seen, GroupState& group) {
  const int32_t i = group.point;
  if (g_nurbsBuffersAllocated == 0 || i >= NURBS_CONTROL_POINTS) {
    group.fits = false;
    return;
  }
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (!seen.axis[axis]) ControlAxis(axis)[i] = g_nc.moveEnd[axis];
  }
  if (!seen.weight) g_nurbsWeights[i] = 1.0;
}

// After a line: true when the group is complete.
bool AdvanceGroup(const GroupLine& seen, GroupState& group) {
  if (!group.knots) CompletePoint(seen, group);
  ++group.point;
  ++group.blockCount;
  if (!group.knots && !seen.Point()) {
    group.knots = true;
    g_nurbsControlPointCount = group.blockCount - 1;
    const int64_t knots = static_cast<int64_t>(g_nurbsControlPointCount) + g_nurbsOrder;
    g_nurbsKnotCount = static_cast<int32_t>(std::clamp<int64_t>(knots, INT32_MIN, INT32_MAX));
  }
  return group.knots && group.blockCount >= g_nurbsKnotCount;
}

bool CurveFits(const GroupState& group) {
  const int32_t n = g_nurbsControlPointCount, k = g_nurbsOrder;
  if (!group.fits || n > NURBS_CONTROL_POINTS || k < 1 || k > NURBS_MAX_ORDER || n + k > NURBS_KNOT_CAPACITY)
    return false;
  for (int32_t i = 0; i < n; ++i) {
    if (!(g_nurbsWeights[i] > 0.0)) return false;
  }
  return true;
}

// A curve without spans: nothing is cut, drawn or measured.
void ClearCurve() { g_nurbsControlPointCount = g_nurbsKnotCount = 0; }

}  // namespace

int32_t ReadNurbsBlocks(int32_t index) {
  // Without buffers the group is read as usual and refused.
  AllocateNurbsBuffers();
  g_nurbsOrder = DEFAULT_ORDER;
  ClearCurve();
  GroupState group;
  bool firstLine = true;
  for (;;) {
    const GroupLine seen = ScanLine(g_lineBuffer, index, firstLine, group);
    if (AdvanceGroup(seen, group)) break;
    if (!group.knots) {
      for (int32_t axis = 0; axis < 3; ++axis) g_nc.moveStart[axis] = g_nc.moveEnd[axis];
    }
    if (ReadNextNcBlock() == 0) {
      ClearCurve();
      return 0;
    }
    firstLine = false;
    index = 0;
  }
  if (!CurveFits(group)) ClearCurve();
  return 1;
}
