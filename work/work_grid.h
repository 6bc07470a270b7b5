// The work grid: the simulated stock as a regular XY grid of nodes, one
// height per node, with per-node layers beside it. Every module reads and
// writes the work through these process-wide variables; only work/ allocates
// and frees them.
//
// Node (ix, iy) has the index iy * nx + ix in every layer (rows of constant Y,
// X fastest) and lies at X = origin X + g_cellCoord[ix],
// Y = origin Y + g_cellCoord[iy]. Heights of NO_DATA_HEIGHT or below mean
// "no surface here" (model and source grids); the work holds real heights.
#pragma once

#include <cstdint>

#include "config/cell_attributes.h"
#include "config/work_box.h"
#include "platform/canvas.h"
#include "platform/shared_memory.h"

// ---- Geometry -------------------------------------------------------------

extern double g_workPitchSquared;  // g_workPitch squared
extern int32_t g_workNx;           // nodes in X (at least 2)
extern int32_t g_workNy;           // nodes in Y (at least 2)
extern uint64_t g_workCellCount;   // nx * ny: the length of every per-node layer
extern int32_t g_workLastIx;       // nx - 1
extern int32_t g_workLastIy;       // ny - 1
extern double g_workOrigin[3];     // X, Y of node (0, 0) and the base Z (bottom face)
extern double g_workGridMax[3];    // X, Y of the last node and the top Z
extern double g_workBottomZ;       // Z of the bottom face (kept equal to the base Z)
extern uint32_t g_workState;       // 0 no work, 1 uniform block never cut, 2 shaped grid
extern double* g_cellCoord;        // i * pitch for every i below max(nx, ny)

// Heights at or below this mean no data.
inline constexpr float NO_DATA_HEIGHT = -100000.0f;

// ---- Layers ---------------------------------------------------------------

extern float* g_workHeightsA;        // first height buffer ("_TOP" in share mode)
extern float* g_workHeightsB;        // second height buffer: the C-key backup
extern float* g_workHeights;         // the current heights: A or B
extern uint8_t* g_workAttributesA;   // first attribute buffer ("_TOPC" in share mode)
extern uint8_t* g_workAttributesB;   // second attribute buffer
extern uint8_t* g_workAttributes;    // the current attributes: A or B
extern int32_t* g_workLineNumbers;   // NC line of each node's last cut, 0 none ("_TOPN")
extern int16_t* g_workScreenXY;      // screen X of every node, then screen Y of every node

// ---- Auxiliary tables -----------------------------------------------------

extern uint8_t* g_workRowBuffer;             // 4 * nx bytes, at least 12: one DMF row
extern platform::Point* g_workSidePointsX;   // nx + 2 points: side face along X
extern platform::Point* g_workSidePointsY;   // ny + 2 points: side face along Y
extern platform::Point* g_polyPoints;        // max(nx, ny, 300) + 3 points: polygon scratch

// ---- Allocation bookkeeping -----------------------------------------------

extern int32_t g_workGridCapacityNx;   // nx of the last allocation
extern int32_t g_workGridCapacityNy;   // ny of the last allocation
extern platform::SharedMemory g_topMapping;   // "_TOP" in share mode
extern platform::SharedMemory g_topcMapping;  // "_TOPC"
extern platform::SharedMemory g_topnMapping;  // "_TOPN"

// ---- Basic Model ------------------------------------------------------------

extern float* g_basicModelHeights;    // cell count heights, NO_DATA_HEIGHT where none
extern uint64_t g_basicModelCapacity; // the cell count it was allocated for

// ---- Pitches ----------------------------------------------------------------

// The pitches the automatic work pitch tries, finest first (mm).
inline constexpr double PITCH_TABLE[23] = {0.001, 0.002, 0.005, 0.01, 0.02, 0.025, 0.05, 0.1,
                                           0.2,   0.25,  0.5,   1.0,  1.5,  2.0,   2.5,  3.0,
                                           4.0,   5.0,   6.0,   7.0,  8.0,  9.0,   10.0};

// ---- Operations -------------------------------------------------------------

// Nodes along one axis for an extent and a pitch: max(trunc(extent / pitch
// + 1.5), 2). A negative or NaN extent gives 2. -1 when the pitch is not a
// finite number above 0 or the count does not fit an i32.
int64_t WorkNodeCount(double extent, double pitch);

// Allocates (or reuses) every layer and table for g_workNx x g_workNy, the
// current pitch and the share mode; with fillCoordinates != 0 also fills
// g_cellCoord. 1 success; 0 failure, after which nothing is allocated (as by
// FreeWorkGrid).
int32_t AllocateWorkGrid(int32_t fillCoordinates);

// Frees the buffers that are too small for the new g_workNx, g_workNy (called
// by AllocateWorkGrid).
void ReleaseWorkGridIfGrown();

// Releases every layer and table (mappings unmapped and their names removed);
// state 0, not allocated. The Basic and Merge Models stay.
void FreeWorkGrid();

// A Basic Model buffer of cell count heights: 1 when it exists (kept when it
// has that size already), 0 when it cannot be allocated.
int32_t AllocateBasicModelBuffer();
void FreeBasicModelBuffer();

// Every line number 0 (only with the line-number layer).
void ClearCellLineNumbers();

// Every byte of attributes A, and of attributes B with the backup pair, 0.
void ClearCellAttributes();

// Completes a work just defined or loaded: fills a never-filled block with the
// top Z (state 1, or 2 in share mode), resets the watched line and the stop
// cell, and sets the view's rotation centre, eye distance and the
// discoloration bands the user did not set.
void InitializeWorkAndView();

// Sets g_workPitch (and the pitch setting with automatic pitch) for the next
// work definition from the box; with automatic move pitch also g_movePitch.
void ChooseWorkPitch();

// Recomputes what follows nx, ny and the pitch: the last indices, the cell
// count, the pitch squared and g_cellCoord (as far as its allocation reaches;
// AllocateWorkGrid fills the rest for a grown grid).
void UpdateDerivedWorkGeometry();

// ---- Marks on the work, reset with it ------------------------------------

extern int32_t g_watchedCellLine;  // the NC line that last cut the watched cell
extern int32_t g_paintMarkState;  // 2 once the kernel painted marks

// The stop cell: node index (cell count + 1 when none); its height and exact
// flag: cutting/run_state.h.
extern int64_t g_stopCell;
