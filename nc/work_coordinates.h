// Work coordinate systems and data setting of the block interpreter: the
// change of system (G54..G59, G54.1, G54 P, G53, the OSP H word after G15 or
// G16), G52 local offsets, G92 coordinate setting and G10 data setting of the
// work coordinate rows and the tool offset memories. The tables are the
// controller table's; changes made by an NC program stay for the process.
//
// The origin of row r is O(r) = common row 0 + row r + local offset of r.
// Out-of-range rows and numbers write and select nothing.
#pragma once

#include <cstdint>

// How the block goes on after a work-coordinate or offset G code.
enum CoordinateCodeFlow : int32_t {
  COORDINATE_CODE_GO_ON = 0,
  COORDINATE_CODE_END_BLOCK = 1,  // the block ends at once, without its end steps (G91 G53)
};

// Applies the work-coordinate, offset or transform G code g_nc.gCode whose
// value text ended at index (G54 P moves index past the P word). Returns a
// CoordinateCodeFlow.
int32_t ApplyCoordinateGCode(int32_t& index, const char* line);

// Changes the system to row (0..200): the current position keeps its place
// on the machine and is expressed in the new system (g_moveStart, g_moveEnd,
// g_programmedPos, g_toolPosition and g_machinePos shift by old origin -
// O(row)). Every change of the origin (G52, G10 L2 on the active or the
// common row) re-expresses the position so.
void ChangeWorkSystem(int32_t row);

// The OSP work system h selected by an H word after G15 or G16: the origin is
// the row alone. An h outside 0..200 leaves the system unchanged.
void SelectOspWorkSystem(int32_t h);

// A G52 axis word: the local offset of the active row (added in G91).
void SetLocalOffset(int32_t axis, double value);

// A G10 L2 or L20 axis word: the row of the block's P number (+ 6 for L20),
// added in G91. The origin follows on that axis only when the row is the
// active one or the common row 0; the position then stays on the machine.
void WriteWorkOffsetRow(int32_t axis, double value);

// The R word of a G10 block: the offset memories of the G10MODE and L at the
// block's P number (value added in G91). A number outside 0..999 writes
// nothing.
void ReadG10OffsetWord(int32_t index, const char* line);

// Finishes G92 and G52 when they are the block's last G word.
void FinishWorkCoordinateBlock();
