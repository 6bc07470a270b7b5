// What the cutting calls leave behind for the run loop and the displays.
// The general stamp resets the per-call values at the start of each call;
// the values marked "never per call" accumulate over a run or are cleared by
// their owners.
#pragma once

#include <cstdint>

#include "config/tool_table.h"
#include "work/redraw_region.h"
#include "work/work_grid.h"

// Summary of the directions of the nodes one call cut; the same codes
// (without NONE) classify every cut node.
enum CutDirection : int32_t {
  CUT_DIRECTION_NONE = -1,  // nothing cut
  CUT_DIRECTION_MIXED = 0,  // mixed, or nodes on the line of motion
  CUT_DIRECTION_VERTICAL = 1,
  CUT_DIRECTION_UP = 2,
  CUT_DIRECTION_DOWN = 3,
};

// The starting values of the per-call reset.
inline constexpr double CONTACT_MIN_RADIUS_RESET = 100000.0;
inline constexpr int32_t DIRTY_MIN_RESET = 999999;
inline constexpr int32_t DIRTY_MAX_RESET = -999999;

// ---- Reset by every call ----------------------------------------------------

extern uint32_t g_cutDone;        // at least one node was cut
// Clearance mode only: 0 air, 1 the tool grown by the envelope margin touched
// the work, 2 near contact (within 0.1 below the grown envelope, optimising
// runs only). Outside clearance mode it stays 0.
extern int32_t g_contactState;
extern double g_cutVolume;        // removed volume (mm³), when summed
extern double g_cutVolumeMoment;  // Σ r·dV of it, with V-VALUE TORQUE
// Smallest and largest distance from the axis at which the tool touched the
// work, each with the envelope's height above the tip there.
extern double g_contactMinRadius, g_contactMinRadiusDepth;  // radius reset to 100000.0
extern double g_contactMaxRadius, g_contactMaxRadiusDepth;  // radius reset to 0
extern int32_t g_cutDirection;    // CutDirection
extern uint32_t g_taperInterfered;       // holder shank or neck touched the work
extern uint32_t g_arborInterfered;       // an arbor level touched the work
extern uint32_t g_attachmentInterfered;  // an attachment layer touched the work
extern uint32_t g_overLengthInterfered;  // work above the flute length was cut
extern uint32_t g_chipInterfered;        // cut with a non-cutting centre
// The screen rectangle to redraw: g_dirtyMinX .. (work/redraw_region.h).

// ---- Never reset per call -------------------------------------------------

extern double g_contactPosition[3];  // g_toolPosition when a contact was last recorded
// The watched (stop) cell was cut by a new NC line, and that line. The run
// controls clear the flag.
extern uint32_t g_watchedCellCut;

// Needed lengths measured by the stamps; cleared at the start of every run
// and after each tool's report line.
extern double g_checkNeededLength;       // protrusion the arbor needs (ARBOR CHECK OUTPUT)
extern double g_checkNeededLu;           // under-neck length the holder needs
extern double g_checkNeededLt;           // LENGTH2/3 taper length; -1 no taper length clears
extern double g_checkTaperSlopeExtra;    // extra LENGTH2 taper slope needed
extern double g_checkNeededFluteLength;  // HEIGHT CHECK OUTPUT
extern double g_checkNeededTipWidth;     // CHIP-W CHECK OUTPUT
extern double g_checkCentreHeight;       // RADIUS stamp: its recessed centre

// Resets the per-call values as the general stamp does; resetDirty also
// resets the dirty rectangle.
void ResetCutResults(int32_t resetDirty);

// What every stamp resets, the scribe's included: the cut flag, the contact
// state, the five interference flags, the volume and its moment.
void ResetCutFlagsAndVolume();

// Whether a stamp resets the dirty rectangle: in run mode 1, and in run mode
// 2 when the caller draws.
int32_t ResetsDirtyRectangle(int32_t runMode, int32_t drawFlag);
void ResetDirtyRectangle();

// Lowers *minRadius / raises *maxRadius to r with its depth, strictly (the
// first of equal values stays): the shared rule of every contact record.
void UpdateContactExtremes(double r, double depth, double* minRadius, double* minDepth,
                           double* maxRadius, double* maxDepth);

// Records a contact at squared distance r2 from the axis where the envelope
// stands at envelopeZ over a tip at tipZ: extremes, g_contactToolNo
// (g_activeToolNo) and g_contactPosition (g_toolPosition).
void RecordContactRadius(double r2, double envelopeZ, double tipZ);
