// The Basic Model (the target shape the work is compared with) and the Merge
// Model (a shape merged into the work): read from a DMF file, an STL file or
// a load plug-in's file and always laid on the work's own grid, one f32
// height per work node, NO_DATA_HEIGHT where the model has no surface.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The Merge Model's heights (cell count values) while the Merge command runs.
extern float* g_mergeModelHeights;

// The kind of the model file being loaded: 1 DMF, the STL kinds 2-4, 6-8 the
// load plug-in slots 0-2 (the Basic Model dialog sets its filter index here).
extern int32_t g_referenceFileType;

// Loads the model file at path onto the work's grid into *target:
// g_basicModelHeights (through AllocateBasicModelBuffer) or, while
// g_openForMerge is set, g_mergeModelHeights (cell count values allocated
// here). The kind comes from the path's last three letters ("DMF", "STL",
// else the first load plug-in that claims the name). A model on another grid
// is resampled under the progress "Set Z-Value". 1 loaded; 0 failed, after
// the box (or the unattended log line) that says why, with no model left:
// the Basic Model released, the Merge target freed and null.
int32_t LoadReferenceModel(platform::WindowHandle window, const char* path, float** target);

// A grid: nx x ny heights at pitch from origin (X, Y of node 0, 0).
struct HeightGrid {
  int32_t nx = 0;
  int32_t ny = 0;
  double origin[2] = {0.0, 0.0};
  double pitch = 0.0;
  float* heights = nullptr;
};

// Planar interpolation of source onto destination: every source cell split
// along its diagonal from (ix + 1, iy) to (ix, iy + 1), the node on it taking
// the lower triangle. Destination nodes outside the source's extent, and those
// whose triangle has a corner without data, get NO_DATA_HEIGHT. Progress is
// advanced per destination node inside the source.
void ResampleGrid(const HeightGrid& source, const HeightGrid& destination);

// Merges g_mergeModelHeights into the work: priority > 0 keeps the higher
// surface, <= 0 the lower one (never below the base Z). A changed node loses
// its attribute and line number and makes the work state 2; the top Z and
// the box max Z follow. Nodes without model data never change.
void MergeModelIntoWork(int32_t priority);

// Frees the Merge Model (null afterwards).
void FreeMergeModel();
