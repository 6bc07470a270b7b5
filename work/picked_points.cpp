/*
 * Holds the picked-point list and stroke state, which one reset returns to their starting values.
 */
#include "work/picked_points.h"

float (*g_pickedPoints)[3] = nullptr;
uint8_t* g_pickedPointLinks = nullptr;
int32_t g_pickedPointCount = 0;

int32_t g_strokeLastIx = -1;
int32_t g_strokeLastIy = -1;
double g_lastPickPoint[3] = {0.0, 0.0, 0.0};
float g_grinderLevel = GRINDER_LEVEL_UNSET;

void ResetStrokeState() {
  // Old entries stay in the arrays, beyond the count.
  g_pickedPointCount = 0;
  g_strokeLastIx = g_strokeLastIy = -1;
  for (double& c : g_lastPickPoint) c = 0.0;
  g_grinderLevel = GRINDER_LEVEL_UNSET;
}
