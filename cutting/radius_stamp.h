// The stamp of a RADIUS tool: a torus ring of radius Rc whose lowest circle
// lies at radius rho = g_toolCornerCentreRadius on the tip's height, around a
// recessed flat centre inside dims[2] at dims[3] above the tip. Its envelope
// falls outwards from the recess to the ring, so the general stamp's quick
// rejection and swept-distance shortcut are narrowed for it; it is cut on the
// calling thread in one inline band, never over the worker pool. The per-node
// work is the general band's with the envelopes below and the centre check.
#pragma once

#include <cstdint>

// One stamp of the RADIUS tool at the current tool position, through the
// layers given; sweep is the step's sweep direction. Also measures the
// recessed centre's needed height (g_checkCentreHeight).
void CutAtToolPositionRadiusMill(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                                 int32_t lastColumn, int32_t lastRow, double pitch, double pitchSquared,
                                 int32_t runMode, int32_t drawFlag, double dx, double dy, double dz, int32_t sweep);

// The envelope of the cutting part at squared distance r2 (inside the cut
// radius) for a tip at tipZ with the ring's centre circle at ringCentreZ:
// the recess inside dims[2], else the ring zc - sqrt(max(0, Rc² - (rho - r)²)).
float RadiusMillEnvelopeZ(double tipZ, double ringCentreZ, double r2);

// The envelope of the tool grown by the margin at distance r: the node moved
// towards the ring's lowest circle by the margin (the recess while r + margin
// stays inside dims[2]). Never NaN: the root's radicand is clamped at 0.
float RadiusMillGrownEnvelopeZ(double tipZ, double ringCentreZ, double r, double margin);
