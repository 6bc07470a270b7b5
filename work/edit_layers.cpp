/*
 * Picks which layer of the backup pair an edit reads and which it writes, by comparing the current
 * pointer with the A layer, so swapping that pointer swaps both roles.
 */
#include "work/edit_layers.h"

#include <algorithm>

#include "config/settings.h"
#include "work/work_grid.h"

float* OtherHeights() {
  if (g_keepBackupLayers == 0) return nullptr;
  return g_workHeights == g_workHeightsA ? g_workHeightsB : g_workHeightsA;
}

uint8_t* OtherAttributes() {
  if (g_keepBackupLayers == 0) return nullptr;
  return g_workAttributes == g_workAttributesA ? g_workAttributesB : g_workAttributesA;
}

const float* EditSourceHeights() {
  const float* other = OtherHeights();
  return other != nullptr ? other : g_workHeights;
}

const uint8_t* EditSourceAttributes() {
  const uint8_t* other = OtherAttributes();
  return other != nullptr ? other : g_workAttributes;
}

void ClearNodeMarks(uint64_t index) {
  g_workAttributes[index] = 0;
  if (g_keepLineNumberLayer != 0 && g_workLineNumbers != nullptr) g_workLineNumbers[index] = 0;
}

// A grid without cells returns start unchanged, and a NaN height never replaces the running top
// because its comparison is false.
double HighestHeight(double start) {
  double top = start;
  for (uint64_t i = 0; i < g_workCellCount; ++i) top = std::max(top, static_cast<double>(g_workHeights[i]));
  return top;
}
