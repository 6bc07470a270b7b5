// Canned drilling cycles: one hole block becomes a list of straight
// sub-moves (positioning, approach, drilling with pecks, retract, return),
// each a rapid (code 0) or a feed (code 1).
#pragma once

#include <cstdint>

// What one cycle block gives the expansion. Levels are coordinates on the
// drilling axis (the axis normal to planeAxis1 and planeAxis2).
struct CannedCycleArguments {
  int32_t code;           // 73..89
  double start[3];        // the position before the block
  double hole[3];         // the block's end point
  double depthWord;       // the normal-axis word (HEIDENHAIN: the depth P02)
  double rWord;           // the R word (HEIDENHAIN: the set-up clearance P01)
  double peckDepth;       // Q (its sign is ignored)
  double dwell;           // seconds; does not change the path
  int32_t repeatCount;    // K or L: holes; 0 positions only
  int32_t incremental;    // the cycle was selected under G91
  int32_t returnMode;     // 0 R level, 1 initial level, 2 the OSP return level
  double initialLevel;
  double ospReturnLevel;
  int32_t planeAxis1;
  int32_t planeAxis2;
};

// Fills codes and points from index 0 with the sub-moves of the block and
// sets count; holes stop when the next one would not fit capacity entries.
// Returns 0.
int32_t ExpandCannedCycle(const CannedCycleArguments& a, int32_t capacity, int32_t& count, int32_t codes[],
                          double points[][3]);
