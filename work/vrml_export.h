// Saving the work's raw heights as a VRML 2.0 ElevationGrid. (The VRML
// IndexedFaceSet of the merged mesh is kind 5 of WriteWorkAsMesh.)
#pragma once

#include <cstdint>

// Writes the ElevationGrid file g_exportPath: the work colour, nx and ny, the
// pitch as both spacings and the absolute heights from the back row (largest
// Y) to the front. Results as WriteWorkAsMesh.
uint32_t WriteWorkAsElevationGrid();
