// The reader of a NURBS block group (G06.2 with knot letter K, G132 with Q):
// n lines each with a control point (machine-axis words, weight R) and a
// knot, the order P and the feed F on the first line, then knot-only lines
// until the knot count n + order is reached. The curve goes into the buffers
// of nc/nurbs_curve.h.
#pragma once

#include <cstdint>

// Reads the group whose first line is g_lineBuffer, scanned from index (right
// after the G06.2 or G132 word), with g_nurbsKnotLetter set; further lines
// come from ReadNextNcBlock. At the end g_nc.moveStart and g_nc.moveEnd are
// the last control point. A group that does not fit the buffers (more than
// NURBS_CONTROL_POINTS points or NURBS_KNOT_CAPACITY knots, an order outside
// 1..NURBS_MAX_ORDER, a weight not above 0) is read to its end but leaves a
// curve without spans, as does a group cut short by the end of the data.
// Returns 0 when the data ended inside the group, else 1.
int32_t ReadNurbsBlocks(int32_t index);
