/*
 * Keeps the machining origin and the current position in step while G codes and their axis words
 * change work systems, local offsets or tables. A G code first passes through
 * ApplyCoordinateGCode, axis words then go to the setters, and FinishWorkCoordinateBlock completes
 * G92 or G52 once those words are in. Changes of system, G52 and G10 share one step that shifts
 * the position by old origin minus new origin, so the tool stays put on the machine. The state
 * lives in g_nc, g_toolPosition and the offset tables.
 */
#include "nc/work_coordinates.h"

#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "nc/offsets.h"
#include "nc/run_state.h"
#include "nc/word_values.h"

namespace {

constexpr int32_t G54_1_ROWS = 194;  // G54.1 P1..P194, rows 7..200
constexpr int32_t TOOL_OFFSET_ROWS = TOOL_OFFSET_ENTRIES;

bool IsFanuc() { return g_controllerProduct == PRODUCT_FANUC; }
bool IsWorkRow(int32_t row) { return row >= 0 && row < WORK_COORDINATE_ROWS; }

double RowOrigin(int32_t row, int32_t axis) {
  return static_cast<double>(g_workOffsets[0][axis]) + static_cast<double>(g_workOffsets[row][axis]) +
         g_localOffsets[row][axis];
}

// Moves the origin on axis to newOrigin, the current position staying on the
// machine: the block's start and end, the base of incremental words and the
// machine position are expressed in the new system, so that the next move
// starts from where the tool is.
void MoveOriginAxisKeepingPosition(int32_t axis, double newOrigin) {
  // Origin plus position must stay constant: origin 100 and end 20 with a new origin of 150 give d
  // = -50, so the end becomes -30 and still means 120.
  const double d = g_nc.workCoordinateOrigin[axis] - newOrigin;
  g_nc.moveStart[axis] += d;
  g_nc.moveEnd[axis] += d;
  g_nc.programmedPos[axis] += d;
  // Taken from the end just shifted, not shifted itself, so this must follow the change of
  // moveEnd.
  g_toolPosition[axis] = g_nc.moveEnd[axis];
  g_nc.machinePos[axis] += d;
  g_nc.workCoordinateOrigin[axis] = newOrigin;
}

void MoveOriginKeepingPosition(const double newOrigin[3]) {
  for (int32_t axis = 0; axis < 3; ++axis) MoveOriginAxisKeepingPosition(axis, newOrigin[axis]);
}

// G54: "P" right after its value text gives row 6 + n; ".1" directly before
// the next word row 7; otherwise row 1. -1 for a P number outside 1..194.
int32_t G54Row(int32_t& index, const char* line) {
  // The P branch comes first, so "G54.1P3" gives row 9 by its P number rather than row 7.
  if (line[index] == 'P') {
    ++index;
    int32_t n = ReadIntegerWord(index, line);
    return n >= 1 && n <= G54_1_ROWS ? 6 + n : -1;
  }
  if (index >= 2 && line[index - 2] == '.' && line[index - 1] == '1') return 7;
  return 1;
}

// A row of -1 from G54Row stops here and leaves the active system as it was. ChangeWorkSystem does
// not record the row, so workSystem is set here.
void SelectFanucRow(int32_t row) {
  if (!IsWorkRow(row)) return;
  g_nc.workSystem = row;
  ChangeWorkSystem(row);
}

// FANUC G53: machine coordinates, the origin at machine zero, so that the
// block's axis values are machine positions whatever the common row holds.
int32_t SelectMachineCoordinates() {
  // Returns before any state changes, so an incremental G53 leaves origin and position alone.
  if (g_nc.incrementalMode == 1) return COORDINATE_CODE_END_BLOCK;
  g_nc.g53Block = 1;
  g_nc.workSystem = 0;
  const double zero[3] = {};
  // The old origin must be saved before the move below replaces it with zero.
  for (int32_t axis = 0; axis < 3; ++axis) g_nc.originBeforeG52[axis] = g_nc.workCoordinateOrigin[axis];
  MoveOriginKeepingPosition(zero);
  for (double& value : g_nc.originAfterG52) value = 0.0;
  return COORDINATE_CODE_GO_ON;
}

int32_t ApplyFanucWorkCode(int32_t g, int32_t& index, const char* line) {
  if (g == 10) {
    if (g_g10Mode >= 1 && g_g10Mode <= 3) g_nc.g10Block = 1;
  } else if (g == 53) {
    return SelectMachineCoordinates();
  } else if (g == 54) {
    SelectFanucRow(G54Row(index, line));
  } else if (g >= 55 && g <= 59) {
    // G55 gives row 2 and G59 row 6; row 1 belongs to plain G54.
    SelectFanucRow(g - 53);
  } else {
    ApplyOffsetGCode(g);
  }
  return COORDINATE_CODE_GO_ON;
}

// With L20, number 1 gives row 7, the row G54 P1 selects. The result is not range-checked here;
// the caller does that.
int32_t G10Row() { return g_nc.g10L == 20 ? g_nc.g10Number + 6 : g_nc.g10Number; }

void AddOrSet(float& memory, double value) {
  memory = static_cast<float>(g_nc.incrementalMode == 1 ? memory + value : value);
}

void FinishG92() {
  if (g_g92Mode == 0 || g_nc.g92Seen == 1) {
    for (int32_t axis = 0; axis < 3; ++axis) {
      // The tool position still holds the old value here: tool at 50 and G92 X20 give a shift of
      // 30, and origin + 30 + 20 is the same place as before. On FANUC the shift also enters the
      // common row, so origins computed later include it.
      double shift = g_toolPosition[axis] - g_nc.moveEnd[axis];
      g_nc.workCoordinateOrigin[axis] += shift;
      if (IsFanuc()) g_workOffsets[0][axis] = static_cast<float>(g_workOffsets[0][axis] + shift);
    }
  }
  // Must follow the shift loop, which needs the old tool position.
  for (int32_t axis = 0; axis < 3; ++axis) {
    double end = g_nc.moveEnd[axis];
    g_nc.programmedPos[axis] = g_toolPosition[axis] = g_nc.machinePos[axis] = end;
    g_nc.prevMachinePos[axis] = g_nc.moveStart[axis] = end;
  }
  if (g_nc.g92Seen == 0) {
    g_nc.g92Seen = 1;
    for (int32_t axis = 0; axis < 3; ++axis) {
      g_nc.programStartPoint[axis] = g_nc.workCoordinateOrigin[axis] + g_nc.moveEnd[axis];
    }
  }
}

void FinishG52() {
  int32_t row = g_nc.workSystem;
  for (int32_t axis = 0; axis < 3; ++axis) {
    // SetLocalOffset has already stored the axis words; the origin takes them up here, after its
    // old value is saved.
    g_nc.originBeforeG52[axis] = g_nc.workCoordinateOrigin[axis];
    g_nc.originAfterG52[axis] = RowOrigin(row, axis);
  }
  MoveOriginKeepingPosition(g_nc.originAfterG52);
}

}  // namespace

int32_t ApplyCoordinateGCode(int32_t& index, const char* line) {
  int32_t g = g_nc.gCode;
  if (IsFanuc()) return ApplyFanucWorkCode(g, index, line);
  if (g_controllerProduct == PRODUCT_OSP && (g == 15 || g == 16)) {
    g_nc.hSelectsWorkSystem = g == 15 ? 2 : 1;
  } else {
    ApplyOffsetGCode(g);
  }
  return COORDINATE_CODE_GO_ON;
}

void ChangeWorkSystem(int32_t row) {
  if (!IsWorkRow(row)) return;
  double origin[3];
  for (int32_t axis = 0; axis < 3; ++axis) origin[axis] = RowOrigin(row, axis);
  MoveOriginKeepingPosition(origin);
}

void SelectOspWorkSystem(int32_t h) {
  if (!IsWorkRow(h)) return;
  g_nc.workSystem = h;
  double origin[3];
  // Unlike ChangeWorkSystem, this adds neither the common row nor the local offset.
  for (int32_t axis = 0; axis < 3; ++axis) origin[axis] = g_workOffsets[h][axis];
  MoveOriginKeepingPosition(origin);
}

void SetLocalOffset(int32_t axis, double value) {
  if (!IsWorkRow(g_nc.workSystem)) return;
  double& offset = g_localOffsets[g_nc.workSystem][axis];
  offset = g_nc.incrementalMode == 1 ? offset + value : value;
}

void WriteWorkOffsetRow(int32_t axis, double value) {
  int32_t row = G10Row();
  if (!IsWorkRow(row)) return;
  AddOrSet(g_workOffsets[row][axis], value);
  int32_t active = g_nc.workSystem;
  // Row 0 is part of the other rows' origins, so writing it moves the active one too. With row 3
  // active, a write to row 5 is stored and the position stays untouched.
  if (row != active && row != 0) return;
  // Under G53 (row 0 active) the origin stays at machine zero.
  MoveOriginAxisKeepingPosition(axis, active == 0 ? 0.0 : RowOrigin(active, axis));
}

void ReadG10OffsetWord(int32_t index, const char* line) {
  double value = 0.0;
  ReadCoordinateWord(index, line, value);
  int32_t n = g_nc.g10Number;
  if (n < 0 || n >= TOOL_OFFSET_ROWS) return;
  int32_t l = g_nc.g10L;
  bool lengthOffset = false, lengthWear = false, radiusOffset = false, radiusWear = false;
  // Mode 1 writes the length and radius offsets together. Mode 2 writes both offsets for L10 and
  // both wears for any other L. Mode 3 writes one memory: L10 length offset, L11 or L1 length
  // wear, L12 radius offset, any other L radius wear.
  if (g_g10Mode == 1) {
    lengthOffset = radiusOffset = true;
  } else if (g_g10Mode == 2) {
    lengthOffset = radiusOffset = l == 10;
    lengthWear = radiusWear = l != 10;
  } else if (g_g10Mode == 3) {
    lengthOffset = l == 10;
    lengthWear = l == 11 || l == 1;
    radiusOffset = l == 12;
    radiusWear = !lengthOffset && !lengthWear && !radiusOffset;
  }
  if (lengthOffset) AddOrSet(g_hOffsetMemory[n], value);
  if (lengthWear) AddOrSet(g_hWearMemory[n], value);
  if (radiusOffset) AddOrSet(g_dOffsetMemory[n], value);
  if (radiusWear) AddOrSet(g_dWearMemory[n], value);
}

void FinishWorkCoordinateBlock() {
  if (g_nc.gCode == 92) {
    FinishG92();
  } else if (g_nc.gCode == 52 && IsFanuc()) {
    FinishG52();
  }
}
