#include "cutting/cut_row_band.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/controller_settings.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "cutting/cut_kernel.h"
#include "cutting/cut_node_marks.h"
#include "cutting/cut_results.h"
#include "cutting/cut_row_fast.h"
#include "cutting/cut_worker_pool.h"
#include "cutting/radius_stamp.h"
#include "cutting/run_state.h"
#include "nc/nc_state.h"
#include "work/work_grid.h"

namespace {

// How far below the grown envelope a node still counts as near contact (mm).
constexpr double NEAR_CONTACT_TOLERANCE = 0.1;

// Which distance a half-row's nodes use.
enum DistanceRule { FULL_DISTANCE, ACROSS_Y, ACROSS_X };

// What step 6 decided for a node.
enum NodeVerdict { NODE_SKIP, NODE_CUT };

// Everything a half-row needs that does not change along it.
struct HalfRow {
  WorkerBand* band;
  int32_t iy;
  int64_t rowIndex;  // iy * nx
  double dy;
  double dy2;
  double weight;     // the row weight
  int32_t rule;      // DistanceRule
};

void RecordBandContact(BandResults& r, double r2, double envelopeZ, double tipZ) {
  r.contactRecorded = 1;
  UpdateContactExtremes(std::sqrt(r2), envelopeZ - tipZ, &r.minRadius, &r.minRadiusDepth, &r.maxRadius,
                        &r.maxRadiusDepth);
}

// MarkPaint3x3 of a band: rows of the band at once, the row above and below
// kept for after the join.
void MarkBandPaint3x3(WorkerBand& band, int64_t index, int32_t ix, int32_t iy) {
  const CutKernelGrid& grid = g_cutKernelGrid;
  for (int32_t row = iy - 1; row <= iy + 1; ++row) {
    if (row < 0 || row > grid.lastRow) continue;
    for (int32_t column = ix - 1; column <= ix + 1; ++column) {
      if (column < 0 || column > grid.lastColumn) continue;
      const int64_t node = index + static_cast<int64_t>(row - iy) * grid.nx + (column - ix);
      if (row < band.firstRow) {
        band.marksAbove.push_back(node);
      } else if (row > band.lastRow) {
        band.marksBelow.push_back(node);
      } else {
        grid.attributes[node] |= PENKI_MARK;
      }
    }
  }
}

// An interference or overload at the node: 3x3 paint, the paint state and the
// contact statistics.
void ReportAtNode(WorkerBand& band, int64_t index, int32_t ix, int32_t iy, double r2, float e) {
  MarkBandPaint3x3(band, index, ix, iy);
  band.results.paintMarked = 1;
  RecordBandContact(band.results, r2, e, g_cutStamp.tip[2]);
}

// A needed length raised to the value one node asks for. Each node's value
// depends on that node alone, so the maximum, and with it the result, is the
// same in every band order.
void RaiseTo(double* needed, double value) {
  if (value > *needed) *needed = value;
}

// Holder measurement of ARBOR CHECK OUTPUT in the shank or neck zone: the
// under-neck length the node needs (the holder shifted down to it must stay
// below the node) and the taper values. Returns the shifted envelope E'.
float MeasureHolder(BandResults& r, double r2, float e, float h) {
  const CutStamp& s = g_cutStamp;
  const double tipZ = s.tip[2];
  const double v1 = g_currentToolLength.values[1];
  const double atZero = static_cast<double>(e) - v1;  // the holder at no under-neck length
  RaiseTo(&r.neededLu, h - atZero);
  const double rad = std::sqrt(r2);
  const double c = g_toolCutRadius;
  const double shank = g_toolShankRadius;
  const double b0 = v1 + tipZ;
  if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH3 && r.neededLt >= 0.0) {
    const double d = r2 > g_toolNeckRadiusSq ? rad - g_toolNeckRadius : rad - c;
    if (b0 + g_toolNeckSlope * d < h) {
      if (b0 + g_toolTaperSlope * d < h) {
        r.neededLt = -1.0;
      } else {
        RaiseTo(&r.neededLt, g_toolTaperSlope *
                                 ((shank - rad) * g_toolNeckSlope + h - tipZ - v1 - (shank - c) * g_toolNeckSlope) /
                                 (g_toolTaperSlope - g_toolNeckSlope));
      }
    }
  } else if (g_currentToolLength.kind == TOOL_LENGTH_LENGTH2) {
    // The holder's side at the node with the taper steepened by the extra
    // slope: F = base + (extra - neck slope) * d; the node asks for the extra
    // slope that lifts F to h.
    const double d = rad - c;
    const float base = static_cast<float>(b0 + g_toolNeckSlope * d);
    if (d > 0.0 && base + static_cast<float>((r.taperSlopeExtra - g_toolNeckSlope) * d) < h) {
      RaiseTo(&r.taperSlopeExtra, g_toolNeckSlope + (h - base) / d);
      r.neededLt = (shank - c) * r.taperSlopeExtra;
    }
  }
  return static_cast<float>(atZero + r.neededLu);
}

// Step 6: the envelope at the node (in that zone of the assembly) and
// whether the node is to be cut. *e is the envelope, *prevE what the
// half-row keeps.
NodeVerdict EvaluateNode(BandResults& r, AssemblyZone zone, double r2, double dx, double dy, float h, float* e,
                         float* prevE) {
  const CutStamp& s = g_cutStamp;
  if (zone == ZONE_CUTTING) {
    *e = s.radiusMill ? RadiusMillEnvelopeZ(s.tip[2], s.cornerCentreZ, r2)
                      : GetToolSurfaceZFromR2(s.tip[2], s.cornerCentreZ, r2);
    *prevE = *e;
    return NODE_CUT;
  }
  if (zone == ZONE_SHANK) {
    *e = GetToolSurfaceZFromR2(s.tip[2], s.cornerCentreZ, r2);
    *prevE = *e;
    if (g_arborCheck == 0) return NODE_SKIP;
    if (g_arborCheck == 1) {
      *prevE = MeasureHolder(r, r2, *e, h);
      return NODE_SKIP;
    }
    return NODE_CUT;
  }
  if (zone == ZONE_ARBOR) {
    *e = GetToolSurfaceZFromR2(s.tip[2], s.cornerCentreZ, r2);
  } else {
    double height = 0.0;
    if (!g_attachmentCheck || !AttachmentLayerHeight(dx, dy, &height)) return NODE_SKIP;
    *e = static_cast<float>(s.tip[2] + height);
  }
  *prevE = *e;
  if (g_arborCheck == 0) return NODE_SKIP;
  if (g_arborCheck == 1) {
    if (g_currentArbor.loaded) {
      const double atZero = static_cast<double>(*e) - g_arborLayerHeights[1];  // the arbor at the tip
      RaiseTo(&r.neededLength, h - atZero);
      *prevE = static_cast<float>(atZero + r.neededLength);
    }
    return NODE_SKIP;
  }
  return NODE_CUT;
}

// The neck ring a holder measurement of ARBOR CHECK OUTPUT examines even
// below the previous envelope value.
bool InOutputNeckRing(const BandResults& r, double r2) {
  return g_arborCheck == 1 &&
         (g_currentToolLength.kind == TOOL_LENGTH_LENGTH2 || g_currentToolLength.kind == TOOL_LENGTH_LENGTH3) &&
         r.neededLt != -1.0 && AssemblyZoneAt(r2) == ZONE_SHANK;
}

// The direction code of a cut node at offset (dx, dy) from the tip.
int32_t NodeDirection(double dx, double dy) {
  const CutStamp& s = g_cutStamp;
  if (s.vertical) return CUT_DIRECTION_VERTICAL;
  const double c = s.moveX * dy - s.moveY * dx;
  if (c < 0.0) return CUT_DIRECTION_UP;
  if (c > 0.0) return CUT_DIRECTION_DOWN;
  return CUT_DIRECTION_MIXED;
}

// The chip check of a RADIUS tool: its recessed centre reached the work.
// OUTPUT measures the excess and leaves the node standing (true: the node's
// processing ends); the stop levels report it and the node is cut.
bool CheckRecessedCentre(WorkerBand& band, int64_t index, int32_t ix, int32_t iy, double r2, float h, float e) {
  if (g_chipCheckMode == 0 || !InsideZone(r2, g_radiusToolBottomRadiusSq)) return false;
  if (g_chipCheckMode == 1) {
    RaiseTo(&band.results.centreHeight, h - e);
    return true;
  }
  band.results.chip = 1;
  ReportAtNode(band, index, ix, iy, r2, e);
  return false;
}

// Steps 8 and 9 for a node that is cut: marks, checks, volume, the new
// height and its projection.
void CutNode(const HalfRow& row, int32_t ix, int64_t index, AssemblyZone zone, double r2, double dx, float h,
             float e) {
  WorkerBand& band = *row.band;
  BandResults& r = band.results;
  const CutKernelGrid& grid = g_cutKernelGrid;
  const CutStamp& s = g_cutStamp;
  const double tipZ = s.tip[2];

  uint8_t attribute = grid.attributes[index];
  if (g_fastMode) {
    attribute = g_penCode;
  } else {
    const int32_t code = NodeDirection(dx, row.dy);
    if (r.firstDirection < 0) r.firstDirection = code;
    r.sawDirection[code] = 1;
    attribute = CutAttribute(attribute, DIRECTION_BITS[code], g_penCode);
  }
  grid.attributes[index] = attribute;
  if (grid.lineNumbers != nullptr) grid.lineNumbers[index] = CutLineNumber();
  r.cutDone = 1;
  if (row.iy == band.firstRow && !band.firstRowCutStamp.empty()) band.firstRowCutStamp[ix] = g_cutStampSerial;

  if (g_checkRadiusOffsetPenki && g_nc.radiusOffsetInterference) MarkBandPaint3x3(band, index, ix, row.iy);
  if (zone == ZONE_CUTTING) {
    if (!g_currentMoveRapid) {
      if (s.radiusMill) {
        if (CheckRecessedCentre(band, index, ix, row.iy, r2, h, e)) return;
      } else if (g_toolChipRadiusSq > 0.0 && g_chipCheckMode != 0) {
        if (g_chipCheckMode == 1) {
          r.neededTipWidth = std::max(r.neededTipWidth, g_currentTool.dims[0] / 2.0 - std::sqrt(r2));
        } else if (r2 < g_toolChipRadiusSq) {
          r.chip = 1;
          ReportAtNode(band, index, ix, row.iy, r2, e);
        }
      }
    } else {
      ReportAtNode(band, index, ix, row.iy, r2, e);
    }
    if (g_heightCheck == 1) {
      r.neededFluteLength = std::max(r.neededFluteLength, h - tipZ);
    } else if (g_heightCheck >= 2 && h > s.fluteTopZ) {
      r.overLength = 1;
      ReportAtNode(band, index, ix, row.iy, r2, e);
    }
  } else if (g_arborCheck == 2) {
    grid.attributes[index] |= PENKI_MARK;
  } else if (g_arborCheck >= 3) {
    if (zone == ZONE_SHANK) {
      r.taper = 1;
    } else if (zone == ZONE_ARBOR) {
      r.arbor = 1;
    } else {
      r.attachment = 1;
    }
    ReportAtNode(band, index, ix, row.iy, r2, e);
  }
  if (s.sumVolume) {
    double dv = (h - e) * row.weight;
    if (ix == 0 || ix == grid.lastColumn) dv *= 0.5;
    r.volume += dv;
    if (s.sumMoment) r.moment += std::sqrt(r2) * dv;
  }

  if (g_minimized) {
    grid.heights[index] = e;
    return;
  }
  if (index == g_stopCell && r.watchedCellLine != g_nc.ncLineNumber && (!g_watchCellExactZ || h == g_stopCellZ)) {
    r.watchedCellCut = 1;
    r.watchedCellLine = g_nc.ncLineNumber;
  }
  grid.heights[index] = e;
  if (s.runMode != 3) ReprojectCellInto(ix, row.iy, index, e, &r.dirtyMinX, &r.dirtyMaxX, &r.dirtyMinY, &r.dirtyMaxY);
}

// The clearance-mode test of a node (it replaces the quick rejection):
// contact and near contact of the tool grown by the envelope margin, for a
// node at `rule`'s distance. True when the node goes on to the envelope
// evaluation (a node at or below rejectAt does not); *stop when the half-row
// ends here.
bool ClearanceTest(const HalfRow& row, int32_t rule, double r2, double dx, float h, float rejectAt, bool* stop) {
  BandResults& r = row.band->results;
  const CutStamp& s = g_cutStamp;
  const double distance = rule == ACROSS_Y   ? std::fabs(row.dy)
                          : rule == ACROSS_X ? std::fabs(dx)
                                             : std::sqrt(dx * dx + row.dy2);
  const double grown = distance - g_toolEnvelopeMargin;
  const double grown2 = grown > 0.0 ? grown * grown : 0.0;
  const bool reachesOuter = InsideZone(r2, g_toolOuterRadiusSq) || g_attachmentCheck;
  const bool aboveOrRing = h > rejectAt || InOutputNeckRing(r, r2);
  if (!InsideZone(grown2, g_toolCutRadiusSq)) {
    if (!aboveOrRing) return false;
    *stop = !reachesOuter;
    return reachesOuter;
  }
  const float g = s.radiusMill ? RadiusMillGrownEnvelopeZ(s.tip[2], s.cornerCentreZ, distance, g_toolEnvelopeMargin)
                               : GetToolSurfaceZFromR2(s.tip[2], s.cornerCentreZ, grown2);
  bool setHere = false;
  if (h > g) {
    r.contactState = 1;
    setHere = true;
  } else if (g_optimizeOutput && g - NEAR_CONTACT_TOLERANCE < h) {
    r.contactState = 2;
    setHere = true;
  }
  if (setHere) r.contactStateChanged = 1;
  if (setHere || r.contactState > 0) RecordBandContact(r, r2, g, s.tip[2]);
  return aboveOrRing && reachesOuter;
}

// The distance rule of a RADIUS tool's node: the swept shortcut only where
// the ring cannot dip lower along the step (the node beyond the ring's lowest
// circle across the step, and within the step along it).
int32_t RadiusMillRule(int32_t rule, double dx, double dy) {
  const CutStamp& s = g_cutStamp;
  const double rho = g_toolCornerCentreRadius;
  if (rule == ACROSS_Y && std::fabs(dy) >= rho && std::fabs(dx) < s.stepX) return ACROSS_Y;
  if (rule == ACROSS_X && std::fabs(dx) >= rho && std::fabs(dy) < s.stepY) return ACROSS_X;
  return FULL_DISTANCE;
}

// One half-row from column `from` to `to` (inclusive) in direction step.
void CutHalfRow(const HalfRow& row, int32_t from, int32_t to, int32_t step) {
  const CutKernelGrid& grid = g_cutKernelGrid;
  const CutStamp& s = g_cutStamp;
  BandResults& r = row.band->results;
  float prevE = static_cast<float>(s.tip[2]);
  // The outer zone's rim, once for the half-row: a node not below it lies
  // outside every zone of tool, holder and arbor.
  const double outerRimSq = ZoneRimSq(g_toolOuterRadiusSq);
  // A RADIUS tool's envelope rises outwards only beyond the ring's lowest
  // circle: its rejection starts after the first node there, behind an X
  // step too (the ring's rear still cuts nodes the recess passed over).
  bool rejecting = !s.radiusMill;
  constexpr float NO_REJECTION = -std::numeric_limits<float>::infinity();
  for (int32_t ix = from; step > 0 ? ix <= to : ix >= to; ix += step) {
    const int64_t index = row.rowIndex + ix;
    const float h = grid.heights[index];
    const double dx = s.tip[0] - g_cellCoord[ix];
    const int32_t rule = s.radiusMill ? RadiusMillRule(row.rule, dx, row.dy) : row.rule;
    const double r2 = rule == ACROSS_Y ? row.dy2 : rule == ACROSS_X ? dx * dx : dx * dx + row.dy2;
    // The height at or below which the quick rejection skips the node.
    const float rejectAt = rejecting ? prevE : NO_REJECTION;
    if (!rejecting && r2 >= g_toolTipRadiusSq) rejecting = true;
    if (s.clearanceMode) {
      bool stop = false;
      if (!ClearanceTest(row, rule, r2, dx, h, rejectAt, &stop)) {
        if (stop) return;
        continue;
      }
    } else {
      // Beyond the outer bound without attachments nothing further out can
      // be cut: the half-row ends whether or not the node passes the quick
      // rejection.
      if (!(r2 < outerRimSq) && !g_attachmentCheck) return;
      if (h <= rejectAt && !InOutputNeckRing(r, r2)) continue;
    }
    float e = 0.0f;
    const AssemblyZone zone = AssemblyZoneAt(r2);
    if (EvaluateNode(r, zone, r2, dx, row.dy, h, &e, &prevE) == NODE_SKIP || e >= h) continue;
    CutNode(row, ix, index, zone, r2, dx, h, e);
  }
}

// The half-row the fast way where the stamp and the span allow it, else
// node by node.
void CutEitherWay(const HalfRow& row, bool fast, int32_t from, int32_t to, int32_t step) {
  if (fast) {
    const FastHalfRow span{row.iy, row.rowIndex, row.dy, row.rule == ACROSS_Y ? 0.0 : 1.0,
                           row.rule == ACROSS_X ? 0.0 : row.dy2, from, to, step};
    if (CutFastHalfRow(*row.band, span)) return;
  }
  CutHalfRow(row, from, to, step);
}

}  // namespace

void StartBandResults(BandResults* results) {
  BandResults& r = *results;
  r.cutDone = g_cutDone;
  r.contactState = g_contactState;
  r.contactStateChanged = 0;
  r.volume = 0.0;
  r.moment = 0.0;
  r.minRadius = g_contactMinRadius;
  r.minRadiusDepth = g_contactMinRadiusDepth;
  r.maxRadius = g_contactMaxRadius;
  r.maxRadiusDepth = g_contactMaxRadiusDepth;
  r.contactRecorded = 0;
  r.taper = r.arbor = r.attachment = r.overLength = r.chip = 0;
  r.watchedCellCut = 0;
  r.watchedCellLine = g_watchedCellLine;
  r.paintMarked = 0;
  r.dirtyMinX = g_dirtyMinX;
  r.dirtyMaxX = g_dirtyMaxX;
  r.dirtyMinY = g_dirtyMinY;
  r.dirtyMaxY = g_dirtyMaxY;
  r.neededLength = g_checkNeededLength;
  r.neededLu = g_checkNeededLu;
  r.neededLt = g_checkNeededLt;
  r.taperSlopeExtra = g_checkTaperSlopeExtra;
  r.neededFluteLength = g_checkNeededFluteLength;
  r.neededTipWidth = g_checkNeededTipWidth;
  r.centreHeight = g_checkCentreHeight;
  r.firstDirection = CUT_DIRECTION_NONE;
  for (uint32_t& saw : r.sawDirection) saw = 0;
}

void CutBandRows(WorkerBand* band) {
  const CutKernelGrid& grid = g_cutKernelGrid;
  const CutStamp& s = g_cutStamp;
  const bool fast = s.fastRows != 0;
  for (int32_t iy = band->firstRow; iy <= band->lastRow; ++iy) {
    HalfRow row{band, iy, static_cast<int64_t>(iy) * grid.nx, s.tip[1] - g_cellCoord[iy], 0.0, grid.cellArea,
                FULL_DISTANCE};
    row.dy2 = row.dy * row.dy;
    if (iy == 0 || iy == grid.lastRow) row.weight *= 0.5;
    const bool acrossX = (s.sweep == 2 && row.dy >= 0.0) || (s.sweep == -2 && row.dy <= 0.0);
    if (s.leftHalf) {
      row.rule = s.sweep == 1 ? ACROSS_Y : acrossX ? ACROSS_X : FULL_DISTANCE;
      CutEitherWay(row, fast, s.centreColumn, s.firstColumn, -1);
    }
    if (s.rightHalf) {
      row.rule = s.sweep == -1 ? ACROSS_Y : acrossX ? ACROSS_X : FULL_DISTANCE;
      CutEitherWay(row, fast, s.rightStartColumn, s.lastColumn, 1);
    }
  }
}
