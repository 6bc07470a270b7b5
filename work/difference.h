// The difference between the work and the Basic Model (g_basicModelHeights):
// short lines between the two at the displayed nodes, and marks painted into
// the attributes where the work lies more than a margin above (Plus) or
// below (Minus) the model, measured vertically (Height) or along the surface
// normal (Normal, through an offset copy of the model on the offset workers).
#pragma once

#include <cstdint>

#include "platform/canvas.h"

// ---- Settings of the difference painting (its dialog and the command line)

extern int32_t g_differenceNormalMode;    // 1 Normal: along the surface normal, 0 Height: vertically
extern int32_t g_differenceSide;          // +1 Plus: work above the model, -1 Minus: below
extern double g_differenceMargin;         // mm (0.01)
extern int32_t g_differenceWithPen;       // 1 mark with pen g_differencePenNo, 0 with the penki bit
extern int32_t g_differencePenNo;         // 1-15
extern int32_t g_differenceClearOld;      // 1 removes earlier marks of the same kind where none is made now
extern double g_differenceEmphasisWidth;  // mm: above 0, the marks are spread by this radius afterwards

// ---- Working state

// One flag per node, 1 where the last painting marked (allocated by the
// command; null: no flags are kept).
extern uint32_t* g_differenceFlags;
// The pen of the marks: its attribute code and its compare value (the pen
// number for pens 0-7, + 24 for 8-15), as PenCompareValue gives it.
extern uint8_t g_markPenCode;
extern int32_t g_markPenCompare;
// The Normal mode's two copies of the Basic Model: the offset's source and
// its target (the offset model), null while no Normal painting is pending.
extern float* g_differenceModelCopy;
extern float* g_differenceOffsetModel;

// ---- Operations

// The lines between model and work at the displayed nodes of the visible
// range on dc (clipped to the view): sign 0 both kinds, 1 only where the work
// is above the model (plus pen), -1 only where it is below (minus pen).
// Always 0.
int32_t DrawDifferenceLines(platform::DeviceContext* dc, int32_t sign);

// Paints the difference marks by the settings: the Height mode at once; the
// Normal mode starts the offset workers on its two copies and returns
// (FinishNormalDifferencePainting marks when they have ended). Always 0.
int32_t PaintDifference(platform::DeviceContext* dc);

// The Normal mode's second step: marks from the offset model, then frees both
// copies. Without copies it marks nothing.
void FinishNormalDifferencePainting();

// Sets g_markPenCode and g_markPenCompare for pen 1-15; false for any other
// pen (nothing is set).
bool SetMarkPen(int32_t pen);

// Frees the copies and clears the working state (the settings stay).
void ResetDifferenceState();
