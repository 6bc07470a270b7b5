// The elementary move that NC interpretation hands to the rest of the
// program, and the stored copies of moves that cutter compensation keeps.
//
// The live move is a group of fields of the NC state record g_nc
// (nc/nc_state.h), in program coordinates of the active work coordinate
// system (mm; axis 0 X, 1 Y, 2 Z after the axis mapping):
//   ncLineNumber, ncExecLineNumber   line last read, line being served
//   motionMode                       0..3 G00..G03 (already swapped), 132 NURBS
//   moveStart, moveEnd, arcCentre    points
//   arcStartDirection, arcEndDirection  unit vectors centre->start, centre->end
//   arcStartRadius, arcEndRadius     radii in the plane
//   arcSweep                         radians in (0, 2pi], 0 for a line
//   arcLength                        (start radius + end radius) * sweep / 2
//   feed                             mm/min
//   planeCode, planeAxis1, planeAxis2, planeNormalAxis
//   cornerSubMove                    1 while a compensated sub-move is served
//   machinePos, prevMachinePos       end of this and of the previous move on the machine
#pragma once

#include <cstdint>

// A stored copy of one move, fields in this order.
struct NcBlockRecord {
  uint32_t line;
  uint32_t motion;
  double start[3];
  double end[3];
  double centre[3];
  double startDirection[3];
  double endDirection[3];
  double startRadius;
  double endRadius;
  double sweep;
  double arcLength;
  double feed;
};
