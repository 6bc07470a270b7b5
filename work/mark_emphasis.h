// Spreads single-node marks so that they can be seen: every node of the work
// surface within a 3-D radius of a marked node gets the same mark. Seeds are
// read from a copy of the attributes, so marks made in the pass do not seed
// further. Works on the current layers and takes no backup.
#pragma once

#include <cstdint>

// The pen of the Emphasis command (1-15, or 99 for penki) and its radius (mm).
extern int32_t g_emphasisPenNo;
extern double g_emphasisRadius;

// Seeds: the nodes carrying pen (or for 99 the penki bit). A pen outside
// 1-15 other than 99 marks nothing.
void EmphasizePenMarks(int32_t pen, double radius);

// Seeds: the nodes flagged by the last difference painting (g_differenceFlags).
void EmphasizeDifferenceMarks(int32_t pen, double radius);
