// Line drawings over the picture of the work, drawn straight onto a window
// DC (not into the back buffer), so the next copy of the back buffer over
// the same area removes them: the orientation tripod in the lower left
// corner of the view, the machine and work axes with the tool-tip and
// stop-cell crosses, and the tool path move by move. UI thread only;
// nothing in no-display mode.
#pragma once

#include "platform/canvas.h"

// The tripod of the view's orientation (X, Y, Z arrows with their letters,
// in red), then DrawAxesAndMarkers on the same DC.
void DrawOrientationTripod(platform::DeviceContext* dc);

// With a work and "BASIC AXIS" on: the machine axes (green), the work axes
// (red; dotted when they coincide with the machine's), a cross at the tool
// tip and one at the stop cell when one is set.
void DrawAxesAndMarkers(platform::DeviceContext* dc);

// The current NC move on the shared view DC: rapid moves dotted, feed moves
// solid, feed moves at the rapid feedrate dash-dot, arcs as chords of the
// move pitch, NURBS curves through DrawNurbsCurve; with "CONSTRUCTION POINT"
// on a mark at the move's start. Rapid moves are left out while the run
// hides them.
void DrawPathSegment(platform::Pen* solid, platform::Pen* dotted, platform::Pen* dashDot);

// The current NURBS curve on the shared view DC with pen, span by span in
// trunc(span length / move pitch) + 1 chords, empty spans skipped; with
// "CONSTRUCTION POINT" on a mark at its first point. Nothing without a curve.
void DrawNurbsCurve(platform::Pen* pen);
