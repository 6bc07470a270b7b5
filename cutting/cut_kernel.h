// The stepped cutting kernel: one stamp of the current tool at one
// interpolated tool position. It resets the cut results, places the tip on
// the grid, chooses the footprint radius from the part of the assembly that
// can reach the work, computes the box of nodes to visit and cuts its rows,
// split over the row bands of the worker pool or in one inline band.
#pragma once

#include <cstdint>

// The layers a run cuts, set once per run and read by every band. Node
// (ix, iy) has the index iy * nx + ix.
struct CutKernelGrid {
  float* heights = nullptr;
  uint8_t* attributes = nullptr;
  int32_t* lineNumbers = nullptr;  // null: no line-number layer, never written
  int32_t nx = 0;
  int32_t ny = 0;
  int32_t lastColumn = 0;  // nx - 1
  int32_t lastRow = 0;     // ny - 1
  double cellArea = 0.0;   // the squared pitch
};

// One stamp, published before the bands start and read-only for them.
struct CutStamp {
  int32_t firstColumn = 0, lastColumn = -1;  // the box's columns after clamping
  int32_t centreColumn = 0;      // trunc(tip X / pitch) clamped to the last column
  int32_t rightStartColumn = 0;  // the unclamped centre + 1, raised to 0
  int32_t leftHalf = 0;          // centre column >= 0: scan leftwards from it
  int32_t rightHalf = 0;         // right start <= last column: scan rightwards
  int32_t sweep = 0;             // 0 none, +1/-1 a step along +X/-X, +2/-2 along +Y/-Y
  double tip[3] = {0.0, 0.0, 0.0};  // X, Y from grid node (0, 0); Z absolute
  double cornerCentreZ = 0.0;       // tip Z + g_toolCornerCentreZ
  float fluteTopZ = 0.0f;           // tip Z + the flute length, with HEIGHT CHECK on
  int32_t clearanceMode = 0;        // contact and near contact of the grown tool
  int32_t runMode = 0;
  // What the bands derive once per stamp: the XY step of the tool position
  // (vertical: no XY step), whether the volume is summed and with its moment.
  double moveX = 0.0, moveY = 0.0;
  int32_t vertical = 0;
  int32_t sumVolume = 0;
  int32_t sumMoment = 0;
  // The ring-and-recess stamp of a RADIUS tool: cut in one inline band, with
  // the step's |dx| and |dy| for its swept-distance test.
  int32_t radiusMill = 0;
  double stepX = 0.0, stepY = 0.0;
  // The half-rows take the fast cut (StampTakesFastRows at the stamp), and
  // with ARBOR CHECK on, the height no node outside the cutting zone can be
  // cut at or below: the lowest the holder and arbor stand above this tip.
  int32_t fastRows = 0;
  float holderFloorZ = 0.0f;
};

extern CutKernelGrid g_cutKernelGrid;
extern CutStamp g_cutStamp;

// Stores the layers and sizes of the run's grid.
void SetCutKernelGrid(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                      int32_t lastColumn, int32_t lastRow, double cellArea);

// One stamp at the current tool position (g_toolPosition, with
// g_previousToolPosition and the move being cut set by the run loop). dx, dy,
// dz is the step vector; drawFlag 1 when the caller draws during the run.
// The general stamp cuts through g_cutKernelGrid; the RADIUS and scribe
// stamps take the arguments. Results in the cut results.
void CutAtToolPosition(float* heights, uint8_t* attributes, int32_t* lineNumbers, int32_t nx, int32_t ny,
                       int32_t lastColumn, int32_t lastRow, double pitch, double pitchSquared, int32_t runMode,
                       int32_t drawFlag, double dx, double dy, double dz);

// The stamp at the current tool position after the dispatch: resets the cut
// results, places the tip, finds the footprint and its box and cuts the box's
// rows through g_cutKernelGrid; sweep is the step's sweep direction. With
// radiusMill the stamp is the RADIUS tool's, always cut inline.
void CutStampAtToolPosition(int32_t nx, int32_t ny, int32_t lastColumn, int32_t lastRow, double pitch,
                            int32_t runMode, int32_t drawFlag, double dx, double dy, int32_t sweep,
                            int32_t radiusMill);

// The footprint radius of a stamp with the tip at tipZ: the widest part of
// the assembly (attachment layer, arbor level, shank, cutting or grown
// radius, as ARBOR CHECK counts them) that reaches below the work top.
double ComputeStampRadius(double tipZ, int32_t clearanceMode);

// The box of nodes a footprint of the radius around centre can reach, the
// start shortened to the previous centre for an axis-parallel sweep (dx, dy
// the step). 0 when it lies entirely outside the nx x ny grid, else 1 with
// the unclamped box in x0..x1, y0..y1.
int32_t ComputeFootprintCellBox(const double centre[2], double radius, double pitch, int32_t nx, int32_t ny,
                                int32_t sweep, double dx, double dy, int32_t* x0, int32_t* x1, int32_t* y0,
                                int32_t* y1);

// Sets the paint bit of the node and of each existing neighbour in the
// current attribute layer (g_workAttributes).
void MarkPaint3x3(int64_t index, int32_t ix, int32_t iy);

// Projects a changed node (height z) again into g_workScreenXY and grows the
// dirty rectangle; nothing while the window is minimised.
void ReprojectCutCell(int32_t ix, int32_t iy, int64_t index, float z);

// The shared projection step: projects node (ix, iy) at z and grows the
// rectangle *minX..*maxY by its new position, and by its old one for a node
// on the display lattice. Nothing without a projection or screen layer.
void ReprojectCellInto(int32_t ix, int32_t iy, int64_t index, float z, int32_t* minX, int32_t* maxX,
                       int32_t* minY, int32_t* maxY);
