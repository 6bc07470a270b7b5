/*
 * Holds the globals in which a stamp leaves its outcome, the resets that run before a cut, and the
 * contact rule that serial and band code share. ResetCutResults extends ResetCutFlagsAndVolume
 * with the contact radii, the direction and, on request, the dirty rectangle. The needed lengths,
 * contact position and watched-cell flag are left out of these resets and carry over between
 * stamps.
 */
#include "cutting/cut_results.h"

#include <cmath>

#include "config/tool_records.h"
#include "cutting/run_state.h"

uint32_t g_cutDone = 0;
int32_t g_contactState = 0;
double g_cutVolume = 0.0;
double g_cutVolumeMoment = 0.0;
double g_contactMinRadius = CONTACT_MIN_RADIUS_RESET, g_contactMinRadiusDepth = 0.0;
double g_contactMaxRadius = 0.0, g_contactMaxRadiusDepth = 0.0;
int32_t g_cutDirection = CUT_DIRECTION_NONE;
uint32_t g_taperInterfered = 0;
uint32_t g_arborInterfered = 0;
uint32_t g_attachmentInterfered = 0;
uint32_t g_overLengthInterfered = 0;
uint32_t g_chipInterfered = 0;

double g_contactPosition[3] = {0.0, 0.0, 0.0};
uint32_t g_watchedCellCut = 0;

double g_checkNeededLength = 0.0;
double g_checkNeededLu = 0.0;
double g_checkNeededLt = 0.0;
double g_checkTaperSlopeExtra = 0.0;
double g_checkNeededFluteLength = 0.0;
double g_checkNeededTipWidth = 0.0;
double g_checkCentreHeight = 0.0;

void ResetCutFlagsAndVolume() {
  g_cutVolume = 0.0;
  g_cutVolumeMoment = 0.0;
  g_taperInterfered = g_arborInterfered = g_attachmentInterfered = 0;
  g_overLengthInterfered = g_chipInterfered = 0;
  g_contactState = 0;
  g_cutDone = 0;
}

int32_t ResetsDirtyRectangle(int32_t runMode, int32_t drawFlag) {
  return runMode != 3 && (runMode == 1 || (runMode == 2 && drawFlag == 1));
}

void ResetDirtyRectangle() {
  // Starts inverted, so the first projected node sets all four sides.
  g_dirtyMinX = g_dirtyMinY = DIRTY_MIN_RESET;
  g_dirtyMaxX = g_dirtyMaxY = DIRTY_MAX_RESET;
}

void ResetCutResults(int32_t resetDirty) {
  ResetCutFlagsAndVolume();
  // The depths are not reset; they belong to a radius only once a contact has replaced its
  // starting value.
  g_contactMinRadius = CONTACT_MIN_RADIUS_RESET;
  g_contactMaxRadius = 0.0;
  g_cutDirection = CUT_DIRECTION_NONE;
  if (resetDirty) ResetDirtyRectangle();
}

void UpdateContactExtremes(double r, double depth, double* minRadius, double* minDepth,
                           double* maxRadius, double* maxDepth) {
  if (r < *minRadius) {
    *minRadius = r;
    *minDepth = depth;
  }
  // Not an else: after a reset, a first contact at 5 is both smallest and largest. One at 0 leaves
  // the maximum and its depth alone.
  if (r > *maxRadius) {
    *maxRadius = r;
    *maxDepth = depth;
  }
}

void RecordContactRadius(double r2, double envelopeZ, double tipZ) {
  g_contactToolNo = g_activeToolNo;
  UpdateContactExtremes(std::sqrt(r2), envelopeZ - tipZ, &g_contactMinRadius, &g_contactMinRadiusDepth,
                        &g_contactMaxRadius, &g_contactMaxRadiusDepth);
  for (int32_t a = 0; a < 3; ++a) g_contactPosition[a] = g_toolPosition[a];
}
