// The Work menu's edits of the loaded work on the UI thread: rotate or
// mirror, move, XYZ cut, thin, the work-modifier plug-ins, paint all and
// remove paint, remove pen colours, emphasis and the removed volume; and the
// steps they share with the offset and difference jobs and the models.
#pragma once

#include <cstdint>

#include "config/sounds.h"
#include "platform/window.h"

// The last removed volume (mm³; negative where material was removed).
extern double g_removedVolume;

// Registers the handlers of the edit commands and of the work-modifier
// plug-in slots.
void RegisterWorkEditCommandHandlers();

// Everything that follows nx, ny and the pitch after an edit that changed
// them (thinning, a plug-in): the derived geometry and the cell coordinates,
// the pitches and the current tool, the display step, the top Z and the work
// state from the heights and attributes, and a full repaint.
void RederiveWorkGrid(platform::WindowHandle window);

// With a display: the grid projected, the client rectangle re-read and the
// client area repainted in full at once.
void RepaintWorkNow(platform::WindowHandle window);

// With sound on: the sound that plays stopped, 200 ms, then `closing` starts.
void PlayClosingSound(const SoundBlock* closing);

// The Basic Model given up (path, title and heights) and the difference
// painting greyed: the work no longer lies on its grid.
void DropBasicModel();

// Σ (h − h_b)·w over the nodes against the other buffer of the backup pair,
// w the trapezoidal weight of the node (pitch² halved on the first and last
// row and again on the first and last column): differences in f32, the sum
// in f64. The backup must lie on the work's grid.
double RemovedVolume();

// True when the backup was taken on the work's grid as it is now (nx, ny,
// origin X and Y, pitch).
bool BackupOnWorkGrid();

// 1 when the geometry a plug-in left is one the allocated grid can hold:
// nx, ny ≥ 2, the node count within the layers, the longer side within the
// cell coordinates, a finite pitch above 0 and a finite origin.
bool WorkGeometryValid(int32_t nx, int32_t ny, double pitch, const double origin[3]);
