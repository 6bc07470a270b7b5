/*
 * Shifts moves sideways by the signed tool radius and joins neighbouring shifted moves at their
 * corner. A positive radiusOffset lies to the left of travel, a negative one to the right.
 * OffsetBlockByToolRadius fills the next offset record, while JoinOffsetCorner works on the
 * previous and current records, which must be filled before it is called. An outer corner gets
 * extra sub-moves; otherwise both elements are trimmed at their single crossing or linked by a
 * straight move. All of this passes through g_nc, including the sub-move queue.
 */
#include "nc/radius_compensation.h"

#include <cmath>

#include "config/controller_settings.h"
#include "config/geometry.h"
#include "config/table_scan.h"
#include "nc/alarm_list.h"
#include "nc/arcs.h"
#include "nc/block_records.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/path_intersection.h"

namespace {

bool IsArcMotion(int32_t motion) { return motion == 2 || motion == 3; }

void OffsetArc(int32_t mode, NcBlockRecord& out) {
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  double o = static_cast<float>(g_nc.radiusOffset);
  // Left of travel is away from the centre on a clockwise arc but towards it on a
  // counter-clockwise one. An offset of 5 on radius 20 gives 25 or 15.
  if (g_nc.motionMode == 3) o = -o;
  const double r1 = g_nc.arcStartRadius, r2 = g_nc.arcEndRadius;
  CopyPoint(g_nc.moveStart, out.start);
  CopyPoint(g_nc.moveEnd, out.end);
  out.startRadius = r1;
  out.endRadius = r2;
  // A start-up leaves the arc's start on the programmed path and a cancel leaves its end there, so
  // the two radii differ in those modes.
  if (mode != OFFSET_START_UP) {
    out.start[a1] += o * g_nc.arcStartDirection[a1];
    out.start[a2] += o * g_nc.arcStartDirection[a2];
    out.startRadius = r1 + o;
    // Slows the tool centre on the smaller arc in proportion to the radius: 20 reduced to 15 turns
    // a feed of 400 into 300.
    if (g_concaveArcFeed != 0 && o < 0.0 && r1 != 0.0) out.feed = std::fabs(r1 + o) * g_nc.feed / r1;
  }
  if (mode != OFFSET_CANCEL) {
    out.end[a1] += o * g_nc.arcEndDirection[a1];
    out.end[a2] += o * g_nc.arcEndDirection[a2];
    out.endRadius = r2 + o;
  }
  // Scales the length by the mean of the two offset radii over r1, so 15 and 15 against 20 give
  // three quarters of it.
  out.arcLength = r1 != 0.0 ? std::fabs(out.startRadius + out.endRadius) * g_nc.arcLength / r1 * 0.5 : 0.0;
  // A negative radius means the offset is larger than the concave arc, as with radius 3 and offset
  // -5. Rounding to NC units keeps tiny negative remainders from counting.
  const bool reversed = (out.startRadius != 0.0 && RoundToNcUnits(out.startRadius) < 0) ||
                        (out.endRadius != 0.0 && RoundToNcUnits(out.endRadius) < 0);
  if (g_checkReverseArc != 0 && reversed) g_nc.ncError = NC_ERROR_OVER_OFFSET;
}

void OffsetLine(int32_t mode, NcBlockRecord& out) {
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2, n = g_nc.planeNormalAxis;
  CopyPoint(g_nc.moveStart, out.start);
  CopyPoint(g_nc.moveEnd, out.end);
  out.arcLength = 0.0;
  if (mode == OFFSET_CANCEL) {
    // The cancel move departs from where the last offset move ended. Giving the start the end's
    // normal coordinate leaves no normal travel in this record.
    out.start[a1] = g_nc.offsetBlockRecord.end[a1];
    out.start[a2] = g_nc.offsetBlockRecord.end[a2];
    out.start[n] = g_nc.moveEnd[n];
    return;
  }
  const double d1 = g_nc.moveEnd[a1] - g_nc.moveStart[a1];
  const double d2 = g_nc.moveEnd[a2] - g_nc.moveStart[a2];
  if (d1 == 0.0 && d2 == 0.0) {
    // No direction to offset along: the tool stays where it stands.
    if (mode == OFFSET_START_UP) return;
    // Only the plane coordinates are held, so a move purely along the normal axis still runs its
    // full length beside the contour.
    out.start[a1] = out.end[a1] = g_nc.offsetBlockRecord.end[a1];
    out.start[a2] = out.end[a2] = g_nc.offsetBlockRecord.end[a2];
    return;
  }
  const float length = std::sqrt(static_cast<float>(d1 * d1 + d2 * d2));
  // The shift is the direction turned a quarter to the left and scaled to the offset. A move of
  // (10,0) with offset 5 has k = 0.5 and shifts by (0,5).
  const float k = static_cast<float>(g_nc.radiusOffset) / length;
  const float shift1 = -k * static_cast<float>(d2);
  const float shift2 = k * static_cast<float>(d1);
  out.end[a1] += shift1;
  out.end[a2] += shift2;
  // A start-up shifts the end alone, so the tool moves onto the offset path over this block.
  if (mode == OFFSET_CONTOUR) {
    out.start[a1] += shift1;
    out.start[a2] += shift2;
  }
}

// Direction of travel of a record at its end (exit) or start (entry).
void TravelDirection(const NcBlockRecord& record, bool atEnd, double& t1, double& t2) {
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  const double* u = atEnd ? record.endDirection : record.startDirection;
  // Travel is the radial direction turned a quarter, clockwise here and counter-clockwise below.
  // At (1,0) that gives (0,-1) and (0,1).
  if (record.motion == 2) {
    t1 = u[a2];
    t2 = -u[a1];
  } else if (record.motion == 3) {
    t1 = -u[a2];
    t2 = u[a1];
  } else {
    // The length is not normalised because CheckOuterCorner uses only the sign of the cross
    // product.
    t1 = record.end[a1] - record.start[a1];
    t2 = record.end[a2] - record.start[a2];
  }
}

bool DifferInNcUnits(const double p[3], const double q[3], int32_t axis) {
  return RoundToNcUnits(p[axis]) != RoundToNcUnits(q[axis]);
}

void QueueSubMove(int32_t code, const double point[3]) {
  if (g_nc.subMoveCount >= SUB_MOVE_CAPACITY) return;
  CopyPoint(point, g_nc.subMovePoints[g_nc.subMoveCount]);
  g_nc.subMoveCodes[g_nc.subMoveCount++] = code;
}

void QueueOuterCornerMoves() {
  const NcBlockRecord& p = g_nc.previousBlockRecord;
  const double* p1 = g_nc.previousOffsetBlockRecord.end;
  const double* p2 = g_nc.offsetBlockRecord.start;
  // With the tool on the left, an outer corner is a right turn, so the tool rounds it clockwise.
  const int32_t direction = g_nc.radiusOffset > 0.0 ? 2 : 3;
  // G39 replaces the tangent moves with one arc about the programmed corner, and clearing the flag
  // limits it to this corner.
  if (g_nc.g39Block != 0) {
    CopyPoint(p.end, g_nc.cornerArcCentre);
    QueueSubMove(direction, p2);
    g_nc.g39Block = 0;
    return;
  }
  // The builder advances this copy, so the loop below can tell the new points from those already
  // queued.
  int32_t count = g_nc.subMoveCount;
  int32_t flag = 0;
  BuildCornerTangentMoves(direction, p1, p2, p.end, std::fabs(g_nc.radiusOffset), g_nc.planeAxis1,
                          g_nc.planeAxis2, count, g_nc.subMovePoints, flag);
  for (int32_t i = g_nc.subMoveCount; i < count; ++i) {
    g_nc.subMoveCodes[i] = 1;
    if (g_nc.toolAxisMoveCount > 0) {
      // The corner points take the last queued tool-axis value, so they lie at the height that
      // move reaches.
      g_nc.subMovePoints[i][g_nc.planeNormalAxis] = g_nc.toolAxisMoveValues[g_nc.toolAxisMoveCount - 1];
    }
  }
  g_nc.subMoveCount = count;
}

// Combines the programmed motion and centre with the offset end points and radius, since an offset
// arc keeps its centre.
PathElement ElementOf(const NcBlockRecord& programmed, const NcBlockRecord& offset) {
  PathElement e{};
  e.motion = static_cast<int32_t>(programmed.motion);
  CopyPoint(offset.start, e.start);
  CopyPoint(offset.end, e.end);
  CopyPoint(programmed.centre, e.centre);
  e.radius = offset.startRadius;
  return e;
}

// Trims the previous element (the live move) at x1 and the current offset
// element at x2.
void TrimAtCrossing(const PathIntersection& r) {
  NcBlockRecord& q = g_nc.currentBlockRecord;
  NcBlockRecord& qOffset = g_nc.offsetBlockRecord;
  const double t1 = r.t1[0], t2 = r.t2[0];
  CopyPoint(r.points2[0], qOffset.start);
  if (IsArcMotion(static_cast<int32_t>(q.motion))) {
    // The current element loses its part before the crossing: with t2 = 0.25, three quarters of
    // its length and sweep remain.
    qOffset.arcLength *= 1.0 - t2;
    q.sweep *= 1.0 - t2;
    qOffset.startRadius = DirectionFromCentre(q.centre, r.points2[0], q.startDirection);
  }
  CopyPoint(r.points1[0], g_nc.moveEnd);
  // motionMode and the arc fields must describe the previous block here, which is why
  // JoinOffsetCorner restores that record before trimming.
  if (IsArcMotion(g_nc.motionMode)) {
    g_nc.arcLength = g_nc.previousOffsetBlockRecord.arcLength * t1;
    g_nc.arcSweep = g_nc.previousBlockRecord.sweep * t1;
    g_nc.arcEndRadius = DirectionFromCentre(g_nc.arcCentre, r.points1[0], g_nc.arcEndDirection);
  }
}

// No single crossing: a connecting move closes a gap, and a real gap is an
// interference.
void ConnectAcrossGap() {
  const double* from = g_nc.previousOffsetBlockRecord.end;
  const double* to = g_nc.offsetBlockRecord.start;
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  // All three axes are compared, so a step along the normal alone still gets its connecting move,
  // though the gap test below looks only at the plane.
  if (!DifferInNcUnits(from, to, 0) && !DifferInNcUnits(from, to, 1) && !DifferInNcUnits(from, to, 2)) return;
  QueueSubMove(1, to);
  const bool gap = std::fabs(from[a1] - to[a1]) > 0.01 || std::fabs(from[a2] - to[a2]) > 0.01;
  if (!gap || g_checkRadiusOffset == 0 || g_nc.ncDataCheckRunning != 0) return;
  ListRadiusOffsetInterference(g_nc.radiusOffset, g_nc.ncLineNumber, g_lineBuffer);
  g_nc.radiusOffsetInterference = 1;
}

}  // namespace

void OffsetBlockByToolRadius(int32_t mode) {
  NcBlockRecord& out = g_nc.nextOffsetBlockRecord;
  // Set before the branch because OffsetArc may replace it with a reduced feed.
  out.feed = g_nc.feed;
  if (IsArcMotion(g_nc.motionMode)) {
    OffsetArc(mode, out);
  } else {
    OffsetLine(mode, out);
  }
}

void CheckOuterCorner() {
  double t1 = 0.0, t2 = 0.0, s1 = 0.0, s2 = 0.0;
  TravelDirection(g_nc.previousBlockRecord, true, t1, t2);
  TravelDirection(g_nc.currentBlockRecord, false, s1, s2);
  const double c = t1 * s2 - t2 * s1;
  // Moving along +a1 and then -a2 gives c = -1, a right turn, which is an outer corner for a
  // positive offset. A straight continuation has c = 0 and is not one.
  g_nc.outerCorner = (g_nc.radiusOffset > 0.0 && c < 0.0) || (g_nc.radiusOffset < 0.0 && c > 0.0) ? 1 : 0;
}

// Replaces the corner arc about v from p1 to p2 with straight moves, appending one to three points
// that end at p2. Both p1 and p2 are taken to lie at distance r from v.
void BuildCornerTangentMoves(int32_t direction, const double p1[3], const double p2[3], const double v[3],
                             double r, int32_t axis1, int32_t axis2, int32_t& count, double points[][3],
                             int32_t& flag) {
  const int32_t a = axis1, b = axis2;
  flag = 0;
  auto append = [&](const double point[3]) { CopyPoint(point, points[count++]); };
  if (std::fabs(p1[a] - p2[a]) + std::fabs(p1[b] - p2[b]) < 0.001) {
    append(p2);
    return;
  }
  const double u1 = p1[a] - v[a], u2 = p1[b] - v[b];
  const double w1 = p2[a] - v[a], w2 = p2[b] - v[b];
  double cosine = (u1 * w1 + u2 * w2) / (r * r);
  if (cosine >= 1.0) {
    append(p2);
    return;
  }
  if (cosine < -1.0) cosine = -1.0;
  double theta = std::acos(cosine);
  const double c = u1 * w2 - w1 * u2;
  // The arc cosine gives the shorter way round, so a turn in the other direction takes the rest of
  // the circle.
  if ((direction == 2 && c > 0.0) || (direction == 3 && c < 0.0)) theta = 2.0 * M_PI - theta;
  const double sign = direction == 2 ? 1.0 : -1.0;
  const double t1a = sign * u2, t1b = -sign * u1;  // tangents of length r
  const double t2a = sign * w2, t2b = -sign * w1;
  double point[3] = {p1[0], p1[1], p1[2]};
  // Up to 90 degrees one point suffices, where the two tangents meet. With v at the origin and r =
  // 5, going clockwise from (0,5) to (5,0) passes through (5,5).
  if (theta <= M_PI / 2.0) {
    const double f = std::tan(theta / 2.0);
    point[a] = p1[a] + f * t1a;
    point[b] = p1[b] + f * t1b;
    append(point);
  } else {
    // Beyond 90 degrees the meeting point would run far out, without limit at 180, so each tangent
    // is cut at length r. From (0,5) to (0,-5) clockwise the points are (5,5) and (5,-5).
    point[a] = p1[a] + t1a;
    point[b] = p1[b] + t1b;
    append(point);
    double second[3] = {p2[0], p2[1], p2[2]};
    second[a] = p2[a] - t2a;
    second[b] = p2[b] - t2b;
    if (second[a] != point[a] || second[b] != point[b]) append(second);
  }
  append(p2);
}

void JoinOffsetCorner() {
  CheckOuterCorner();
  if (g_nc.outerCorner == 1) {
    QueueOuterCornerMoves();
    RestorePreviousBlockRecord();
    return;
  }
  const int32_t a1 = g_nc.planeAxis1, a2 = g_nc.planeAxis2;
  const double* pEnd = g_nc.previousOffsetBlockRecord.end;
  const double* qStart = g_nc.offsetBlockRecord.start;
  RestorePreviousBlockRecord();
  // Ends that already coincide in the plane need no trimming and go on to ConnectAcrossGap, which
  // still covers a difference along the normal.
  if (DifferInNcUnits(pEnd, qStart, a1) || DifferInNcUnits(pEnd, qStart, a2)) {
    const PathIntersection r =
        IntersectPathElements(ElementOf(g_nc.previousBlockRecord, g_nc.previousOffsetBlockRecord),
                              ElementOf(g_nc.currentBlockRecord, g_nc.offsetBlockRecord), a1, a2);
    // Two crossings leave the choice open, so they are treated like none and the ends are
    // connected instead.
    if (r.count == 1 && r.status == INTERSECT_FOUND) {
      TrimAtCrossing(r);
      return;
    }
  }
  ConnectAcrossGap();
}

void QueueToolAxisMove(double value, int32_t motion) {
  const size_t count = static_cast<size_t>(g_nc.toolAxisMoveCount);
  if (count >= g_nc.toolAxisMoveValues.size()) {
    const size_t grown = count * 2 + TOOL_AXIS_MOVE_CAPACITY;
    // Both arrays grow together because one index serves value and motion; entries already queued
    // are kept.
    g_nc.toolAxisMoveValues.resize(grown);
    g_nc.toolAxisMoveMotions.resize(grown);
  }
  g_nc.toolAxisMoveValues[count] = value;
  g_nc.toolAxisMoveMotions[count] = motion;
  ++g_nc.toolAxisMoveCount;
}
