/*
 * Measures how far the work's height at the mouse cell lies from the model, straight up or down
 * and to the nearest surface point. MeasureOverRows asks a ModelRow function for its rows, so the
 * same steps serve a model in memory and one read from disk. The disk way first checks the file
 * against the work, then opens it as g_dmfFile, takes its Z unit, measures and closes it again; a
 * uniform file is answered without a scan.
 */
#include "work/difference_measure.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "config/settings.h"
#include "work/dmf_file.h"
#include "work/view_camera.h"
#include "work/work_grid.h"

namespace {

// Row iy of the model (nx heights), null when it cannot be read.
using ModelRow = std::function<const float*(int32_t iy)>;

constexpr int32_t MEASURED = 0;
constexpr int32_t OUTSIDE = 1;
constexpr int32_t NO_MODEL_DATA = 2;

bool MouseCellInGrid() {
  return g_workHeights != nullptr && g_mouseCellX >= 0 && g_mouseCellX < g_workNx && g_mouseCellY >= 0 &&
         g_mouseCellY < g_workNy;
}

void SetPoint(double point[3], int32_t ix, int32_t iy, double z) {
  point[0] = ix * g_workPitch;
  point[1] = iy * g_workPitch;
  point[2] = z;
}

double WorkHeightAtMouse() {
  return g_workHeights[static_cast<uint64_t>(g_mouseCellY) * static_cast<uint64_t>(g_workNx) +
                       static_cast<uint64_t>(g_mouseCellX)];
}

// The nearest model node in the window of R nodes around the mouse cell;
// false when a row cannot be read.
bool ScanNeighbourhood(const ModelRow& rowOf, double w, bool workAbove, double& nearest, double second[3]) {
  const int32_t ix = g_mouseCellX, iy = g_mouseCellY;
  const double limit = std::max(g_workNx, g_workNy);
  // A node farther away sideways than the distance found so far cannot be nearer, so the window
  // ends there: 0.35 at a pitch of 0.1 gives 4 nodes each way. The grid size caps the value before
  // the cast.
  const auto reach = static_cast<int32_t>(std::min(std::trunc(std::ceil(nearest / g_workPitch)), limit));
  for (int32_t ny = std::max(iy - reach, 0); ny <= std::min(iy + reach, g_workNy - 1); ++ny) {
    const float* row = rowOf(ny);
    if (row == nullptr) return false;
    for (int32_t nx = std::max(ix - reach, 0); nx <= std::min(ix + reach, g_workNx - 1); ++nx) {
      const double mn = row[nx];
      if (!(row[nx] > NO_DATA_HEIGHT)) continue;
      const double dx = nx - ix, dy = ny - iy;
      const double d2 = (dx * dx + dy * dy) * g_workPitchSquared;
      // A model node on the far side of the work's height means the surface passes that height
      // before the node, so just the sideways distance counts and the point is put at w. For w 5.0
      // and a node 0.3 away, with the work above, a model height of 4.6 gives 0.5 and one of 7.0
      // gives 0.3.
      const bool sameSide = workAbove ? mn <= w : mn > w;
      const double distance = sameSide ? std::sqrt(d2 + (w - mn) * (w - mn)) : std::sqrt(d2);
      if (distance < nearest) {
        nearest = distance;
        SetPoint(second, nx, ny, sameSide ? mn : w);
      }
    }
  }
  return true;
}

// Steps 2 to 5 of the measurement over the model's rows.
int32_t MeasureOverRows(const ModelRow& rowOf, float* vertical, float* nearest, double first[3], double second[3]) {
  const int32_t ix = g_mouseCellX, iy = g_mouseCellY;
  const float* row = rowOf(iy);
  if (row == nullptr) return OUTSIDE;
  // Copied out now: when the model is read from a file, its rows share one buffer, which the scan
  // overwrites.
  const double m = row[ix];
  if (!(row[ix] > NO_DATA_HEIGHT)) return NO_MODEL_DATA;
  const double w = WorkHeightAtMouse();
  SetPoint(first, ix, iy, m);
  SetPoint(second, ix, iy, m);
  const double difference = w - m;
  *vertical = *nearest = static_cast<float>(difference);
  const double a = std::fabs(difference);
  // Other nodes are at least one pitch away, so a difference up to the pitch cannot be beaten.
  if (g_workState == 1 || a <= g_workPitch) {
    if (g_workState != 1 && a < 1e-6) *vertical = *nearest = 0.0f;
    return MEASURED;
  }
  double best = a;
  if (!ScanNeighbourhood(rowOf, w, difference > 0.0, best, second)) return OUTSIDE;
  *nearest = static_cast<float>(difference < 0.0 ? -best : best);
  return MEASURED;
}

// The on-disk measurement over the open model file with head.
int32_t MeasureFromFile(const DmfHead& head, float* vertical, float* nearest, double first[3], double second[3]) {
  auto* buffer = reinterpret_cast<float*>(g_workRowBuffer);
  const auto nx = static_cast<uint64_t>(head.nx);
  if (head.uniform) {
    if (!ReadDmfHeights(buffer, 1, true)) return OUTSIDE;
    const float m = buffer[0];
    if (!(m > NO_DATA_HEIGHT)) return NO_MODEL_DATA;
    SetPoint(first, g_mouseCellX, g_mouseCellY, m);
    SetPoint(second, g_mouseCellX, g_mouseCellY, m);
    *vertical = *nearest = static_cast<float>(WorkHeightAtMouse() - m);
    return MEASURED;
  }
  const ModelRow rowOf = [&](int32_t iy) -> const float* {
    // For nx 1000, row 2 starts at 156 + 8000 = 8156.
    const auto offset = static_cast<long>(DMF_HEAD_SIZE + 4 * nx * static_cast<uint64_t>(iy));
    if (std::fseek(g_dmfFile, offset, SEEK_SET) != 0 || !ReadDmfHeights(buffer, nx, true)) return nullptr;
    return buffer;
  };
  return MeasureOverRows(rowOf, vertical, nearest, first, second);
}

}  // namespace

// On an early OUTSIDE, nearest and both points are left untouched.
int32_t MeasureDifferenceAtCellInMemory(float* vertical, float* nearest, double first[3], double second[3]) {
  *vertical = 0.0f;
  if (!MouseCellInGrid() || g_basicModelHeights == nullptr || g_basicModelCapacity < g_workCellCount)
    return OUTSIDE;
  const ModelRow rowOf = [](int32_t iy) -> const float* {
    return g_basicModelHeights + static_cast<uint64_t>(iy) * static_cast<uint64_t>(g_workNx);
  };
  return MeasureOverRows(rowOf, vertical, nearest, first, second);
}

int32_t MeasureDifferenceAtCell(float* vertical, float* nearest, double first[3], double second[3]) {
  if (g_basicModelHeights != nullptr && g_basicModelCapacity >= g_workCellCount)
    return MeasureDifferenceAtCellInMemory(vertical, nearest, first, second);
  *vertical = 0.0f;
  if (!MouseCellInGrid() || g_workRowBuffer == nullptr) return OUTSIDE;
  if (const int32_t code = CheckDmfMatchesWork(g_basicModelPath); code != 0) return code;
  if (OpenDmfForRead(g_basicModelPath) == nullptr) return OUTSIDE;
  DmfHead head;
  int32_t result = OUTSIDE;
  // The file was reopened since the check, and its rows must fit g_workRowBuffer, so the width is
  // compared again.
  if (ReadDmfHead(g_dmfFile, head) == DmfFault::None && head.nx == g_workNx) {
    // ReadDmfHeights converts by the globals set here, so this has to come first.
    TakeDmfZUnit(head.zUnit);
    result = MeasureFromFile(head, vertical, nearest, first, second);
  }
  CloseDmf();
  return result;
}
