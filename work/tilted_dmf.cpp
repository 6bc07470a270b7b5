#include "work/tilted_dmf.h"

#include <algorithm>
#include <cmath>

#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "work/stl_import.h"
#include "work/stl_reader.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

namespace {

constexpr double START_BOX = 9999999.0;

// What the first pass leaves for the second.
struct TiltState {
  DmfHead head;            // the file's head
  double fileOrigin[2] = {0.0, 0.0};
  float fileBottom = 0.0f;  // the file's bottom Z: the foot of every profile
  float* row = nullptr;     // one file row
  float* previousRow = nullptr;
};
TiltState s_tilt;

struct Box {
  double min[3] = {START_BOX, START_BOX, START_BOX};
  double max[3] = {-START_BOX, -START_BOX, -START_BOX};
};

// The point (x, y, z) turned by the swing, widening the box.
void TurnInto(Box& box, double x, double y, double z) {
  double point[3] = {x, y, z};
  RotateModelPoint(point);
  for (int i = 0; i < 3; ++i) {
    box.min[i] = std::min(box.min[i], point[i]);
    box.max[i] = std::max(box.max[i], point[i]);
  }
}

// The four corners of the file's grid at height z.
void TurnCorners(Box& box, const TiltState& t, double z) {
  const double x1 = t.fileOrigin[0] + (t.head.nx - 1) * t.head.pitch;
  const double y1 = t.fileOrigin[1] + (t.head.ny - 1) * t.head.pitch;
  for (double x : {t.fileOrigin[0], x1})
    for (double y : {t.fileOrigin[1], y1}) TurnInto(box, x, y, z);
}

// Reads file row iy into t.row (a uniform file: its one value everywhere,
// read once at the body's start).
bool ReadFileRow(TiltState& t, int32_t iy) {
  const auto nx = static_cast<uint64_t>(t.head.nx);
  if (t.head.uniform == 0) return ReadDmfHeights(t.row, nx, false);
  if (iy == 0 && !ReadDmfHeights(t.row, 1, false)) return false;
  std::fill_n(t.row + 1, nx - 1, t.row[0]);
  return true;
}

// The box of every turned node and of the bottom corners; the stream ends
// after the trailer.
bool MeasureBox(TiltState& t, Box& box) {
  for (int32_t iy = 0; iy < (t.head.uniform ? 1 : t.head.ny); ++iy) {
    if (!ReadFileRow(t, iy)) return false;
    if (t.head.uniform) {
      TurnCorners(box, t, t.row[0]);
      break;
    }
    const double y = t.fileOrigin[1] + iy * t.head.pitch;
    for (int32_t ix = 0; ix < t.head.nx; ++ix) TurnInto(box, t.fileOrigin[0] + ix * t.head.pitch, y, t.row[ix]);
  }
  if (!ReadDmfBottomZ(t.head, &t.fileBottom)) return false;
  TurnCorners(box, t, t.fileBottom);
  return std::all_of(box.min, box.min + 3, [](double v) { return std::isfinite(v); }) &&
         std::all_of(box.max, box.max + 3, [](double v) { return std::isfinite(v); });
}

bool AllocateRows(TiltState& t) {
  const auto nx = static_cast<uint64_t>(t.head.nx);
  t.row = static_cast<float*>(AllocateWorkScratch(nx, sizeof(float), "tilt row"));
  t.previousRow = static_cast<float*>(AllocateWorkScratch(nx, sizeof(float), "tilt previous row"));
  return t.row != nullptr && t.previousRow != nullptr;
}

// Sets the work to the measured grid.
void CommitMeasurement(const TiltState& t, const Box& box, int32_t nx, int32_t ny) {
  std::copy_n(t.head.transform, 12, g_dmfTransform);
  TakeDmfZUnit(t.head.zUnit);
  g_workPitch = t.head.pitch;
  g_workPitchSquared = g_workPitch * g_workPitch;
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  g_workState = 2;
  g_workOrigin[0] = t.fileOrigin[0];
  g_workOrigin[1] = t.fileOrigin[1];
  g_workOrigin[2] = t.fileBottom;
  g_workNx = nx;
  g_workNy = ny;
  g_workLastIx = nx - 1;
  g_workLastIy = ny - 1;
  g_workCellCount = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
  std::copy_n(box.min, 3, g_workBoxMin);
  std::copy_n(box.max, 3, g_workBoxMax);
  g_workBoxMax[0] = (nx - 1) * g_workPitch + box.min[0];
  g_workBoxMax[1] = (ny - 1) * g_workPitch + box.min[1];
  g_workBottomZ = box.min[2];
}

// One turned profile point: its position along the new row or column and Z.
struct ProfilePoint {
  double position;
  double z;
};

ProfilePoint TurnedProfilePoint(double x, double y, double z, bool alongX) {
  double point[3] = {x, y, z};
  RotateModelPoint(point);
  return alongX ? ProfilePoint{point[0] - g_workBoxMin[0], point[2]}
                : ProfilePoint{point[1] - g_workBoxMin[1], point[2]};
}

// The segment a -> b of a profile into the line of count nodes starting at
// heights with the given stride: every node k with a <= k * p <= b takes the
// interpolated height when it is higher. Only rising segments are drawn
// (a vertical one would divide by zero).
void DrawSegment(const ProfilePoint& a, const ProfilePoint& b, float* heights, int64_t stride, int32_t count) {
  const double p = g_workPitch;
  if (!(b.position > a.position) || std::trunc(b.position / p) < std::trunc(a.position / p)) return;
  const double first = std::max(std::trunc(a.position / p), 0.0);
  const double last = std::min(std::trunc(b.position / p), static_cast<double>(count - 1));
  for (double k = first; k <= last; k += 1.0) {
    const double kp = k * p;
    if (kp < a.position || kp > b.position) continue;
    const double z = ((b.position - kp) * a.z + (kp - a.position) * b.z) / (b.position - a.position);
    float& h = heights[static_cast<int64_t>(k) * stride];
    if (z > h) h = static_cast<float>(z);
  }
}

// Y-axis swing: file row iy is new row iy; its closed profile along X.
void DrawRowProfile(const TiltState& t, int32_t iy) {
  if (iy >= g_workNy) return;
  const double y = t.fileOrigin[1] + iy * t.head.pitch;
  const double x0 = t.fileOrigin[0];
  const double x1 = x0 + (t.head.nx - 1) * t.head.pitch;
  float* line = g_workHeights + static_cast<uint64_t>(iy) * static_cast<uint64_t>(g_workNx);
  const ProfilePoint foot0 = TurnedProfilePoint(x0, y, t.fileBottom, true);
  ProfilePoint previous = foot0;
  for (int32_t ix = 0; ix < t.head.nx; ++ix) {
    const ProfilePoint node = TurnedProfilePoint(x0 + ix * t.head.pitch, y, t.row[ix], true);
    DrawSegment(previous, node, line, 1, g_workNx);
    previous = node;
  }
  const ProfilePoint foot1 = TurnedProfilePoint(x1, y, t.fileBottom, true);
  DrawSegment(previous, foot1, line, 1, g_workNx);
  DrawSegment(foot1, foot0, line, 1, g_workNx);
}

// X-axis swing: file column ix is new column ix; the segments of every
// column that end at file row iy (from the previous row, or from the foot
// under row 0), and for the last row the closing segments.
void DrawColumnSegments(const TiltState& t, int32_t iy) {
  const double y = t.fileOrigin[1] + iy * t.head.pitch;
  const double y0 = t.fileOrigin[1];
  const double pitch = t.head.pitch;
  const int32_t columns = std::min(t.head.nx, g_workNx);
  for (int32_t ix = 0; ix < columns; ++ix) {
    const double x = t.fileOrigin[0] + ix * pitch;
    float* line = g_workHeights + ix;
    const ProfilePoint foot0 = TurnedProfilePoint(x, y0, t.fileBottom, false);
    const ProfilePoint node = TurnedProfilePoint(x, y, t.row[ix], false);
    const ProfilePoint from = iy == 0 ? foot0 : TurnedProfilePoint(x, y - pitch, t.previousRow[ix], false);
    DrawSegment(from, node, line, g_workNx, g_workNy);
    if (iy < t.head.ny - 1) continue;
    const ProfilePoint foot1 = TurnedProfilePoint(x, y, t.fileBottom, false);
    DrawSegment(node, foot1, line, g_workNx, g_workNy);
    DrawSegment(foot1, foot0, line, g_workNx, g_workNy);
  }
}

bool RasterizeProfiles(TiltState& t) {
  if (std::fseek(g_dmfFile, DMF_HEAD_SIZE, SEEK_SET) != 0) return false;
  for (int32_t iy = 0; iy < t.head.ny; ++iy) {
    if (iy > 0) std::copy_n(t.row, t.head.nx, t.previousRow);
    if (!ReadFileRow(t, iy)) return false;
    if (g_swingAxis == 1)
      DrawRowProfile(t, iy);
    else
      DrawColumnSegments(t, iy);
  }
  return true;
}

}  // namespace

void ReleaseTiltedDmfState() {
  FreeWorkScratch(s_tilt.row);
  FreeWorkScratch(s_tilt.previousRow);
  s_tilt = TiltState{};
}

DmfLoadResult MeasureTiltedDmf(DmfFault* fault) {
  ReleaseTiltedDmfState();
  DmfFault found = g_swingAxis == 2 ? DmfFault::SwingAxis : CheckDmfWork();
  TiltState t;
  if (found == DmfFault::None) found = ReadDmfHead(g_dmfFile, t.head);
  if (fault != nullptr) *fault = found;
  if (found != DmfFault::None) return DmfLoadResult::Refused;
  double origin[3];
  DmfHeadOrigin(t.head, origin);
  t.fileOrigin[0] = origin[0];
  t.fileOrigin[1] = origin[1];

  // The file's own unit converts its heights; the work's unit is taken only
  // with the measurement.
  const float savedUnit = g_dmfZUnit;
  const int32_t savedInteger = g_dmfIntegerHeights;
  TakeDmfZUnit(t.head.zUnit);
  Box box;
  // Both passes visit every node of the file's grid, which a uniform head
  // names in a few bytes: the file's grid must fit the memory as a work does
  // untilted, so that neither its rows nor its passes outgrow the machine.
  DmfLoadResult result = DmfLoadResult::TooLarge;  // no room or no row buffer
  if (WorkGridFitsMemory(t.head.nx, t.head.ny) && AllocateRows(t))
    result = MeasureBox(t, box) ? DmfLoadResult::Loaded : DmfLoadResult::Refused;
  g_dmfZUnit = savedUnit;
  g_dmfIntegerHeights = savedInteger;
  // A box that is not finite (or a file that changed since its check) gives no grid.
  if (result == DmfLoadResult::Refused && fault != nullptr) *fault = DmfFault::Extent;
  const int64_t nx = WorkNodeCount(box.max[0] - box.min[0], t.head.pitch);
  const int64_t ny = WorkNodeCount(box.max[1] - box.min[1], t.head.pitch);
  if (result == DmfLoadResult::Loaded && (nx < 0 || ny < 0 || !WorkGridFitsMemory(nx, ny)))
    result = DmfLoadResult::TooLarge;
  if (result != DmfLoadResult::Loaded) {
    FreeWorkScratch(t.row);
    FreeWorkScratch(t.previousRow);
    return result;
  }
  CommitMeasurement(t, box, static_cast<int32_t>(nx), static_cast<int32_t>(ny));
  s_tilt = t;
  return DmfLoadResult::Loaded;
}

int32_t ReadTiltedDmfIntoWork() {
  const bool ready = s_tilt.row != nullptr && g_dmfFile != nullptr && WorkGridHolds(g_workNx, g_workNy);
  if (ready) {
    g_workHeights = g_workHeightsA;
    g_workAttributes = g_workAttributesA;
    std::fill_n(g_workHeights, g_workCellCount, static_cast<float>(g_workBottomZ));
    const int32_t largest = std::max(g_workNx, g_workNy);
    for (int32_t i = 0; i < largest; ++i) g_cellCoord[i] = i * g_workPitch;
    g_workState = 2;
  }
  const bool read = ready && RasterizeProfiles(s_tilt);
  ReleaseTiltedDmfState();
  if (!read) return 0;
  std::copy_n(g_workBoxMax, 3, g_workGridMax);
  g_workOrigin[0] = g_workBoxMin[0];
  g_workOrigin[1] = g_workBoxMin[1];
  g_workOrigin[2] = g_workBoxMin[2];
  return 1;
}

DmfLoadResult LoadTiltedDmfWork(const char* path, DmfFault* fault) {
  if (OpenDmfForRead(path) == nullptr) return DmfLoadResult::NotOpened;
  const DmfLoadResult measured = MeasureTiltedDmf(fault);
  if (measured != DmfLoadResult::Loaded) {
    CloseDmf();
    return measured;
  }
  FreeBasicModelBuffer();
  if (!AllocateWorkGrid(0)) {
    ReleaseTiltedDmfState();
    CloseDmf();
    return DmfLoadResult::NoMemory;
  }
  const int32_t read = ReadTiltedDmfIntoWork();
  CloseDmf();
  if (!read) {
    FreeWorkGrid();
    return DmfLoadResult::ReadFailed;
  }
  InitializeWorkAndView();
  ClearCellLineNumbers();
  ClearCellAttributes();
  g_workGridAllocated = 1;
  return DmfLoadResult::Loaded;
}
