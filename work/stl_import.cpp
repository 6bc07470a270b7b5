/*
 * Reads STL meshes and turns them into heights on the work grid. For a new work, ScanStlBounds
 * reads the file once to find its box, choose the pitch and size the grid; ComputeWorkZFromStl
 * reads it again and rasterizes the triangles into that grid. ComputeModelZFromStl uses the same
 * rasterizer for a model on the existing grid. The grid globals link the passes, so they must be
 * set, and the height buffer allocated, before rasterizing.
 */
#include "work/stl_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "config/files.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "platform/text.h"
#include "work/stl_reader.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"
#include "work/work_memory.h"

namespace {

inline constexpr int64_t BINARY_HEAD_BYTES = 84;
inline constexpr int64_t BINARY_RECORD_BYTES = 50;
// The box starts inverted, so the first vertex within this range replaces both limits.
inline constexpr double START_BOX = 9999999.0;
// A triangle box of at least this many nodes keeps the window alive per row.
inline constexpr uint64_t KEEP_ALIVE_ROWS_NODES = 8000000;

// The three progress helpers do nothing while g_progressBar is off, so callers need not test it.
// Each start is paired with an EndStlProgress.
void StartStlProgress(platform::WindowHandle window, const char* path, const char* japanese,
                      const char* english) {
  if (g_progressBar) CallHook(g_workHooks.startProgress, window, 0, 0, path, japanese, english);
}

void AddStlProgress(int32_t bytes) {
  if (!g_progressBar) return;
  CallHook(g_workHooks.addProgress, bytes);
  CallHook(g_workHooks.updateProgress, 0);
}

void EndStlProgress() {
  if (g_progressBar) CallHook(g_workHooks.endProgress);
}

uint32_t CountLittleEndian(const unsigned char* bytes) {
  return (uint32_t{bytes[3]} << 24) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[1]} << 8) | bytes[0];
}

uint32_t CountBigEndian(const unsigned char* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// True when "facet" (any case) starts at one of the positions 0-249 of the
// bytes read.
bool HoldsFacetWord(const unsigned char* bytes, size_t length) {
  for (size_t p = 0; p <= 249 && p + 5 <= length; ++p) {
    const std::string_view window(reinterpret_cast<const char*>(bytes + p), 5);
    if (platform::EqualsIgnoringCase(window, "facet")) return true;
  }
  return false;
}

// Nodes along one axis: max(2, trunc(extent / pitch + 1.001)); -1 when that
// is no finite count that fits an i32.
int64_t StlNodeCount(double extent, double pitch) {
  // The 1 counts the starting node, and the 0.001 absorbs a quotient that rounds just below a
  // whole number. Extent 10 at pitch 0.5 gives 21.001, so 21 nodes; extent 0 gives 1, raised to 2.
  const double nodes = std::trunc(extent / pitch + 1.001);
  if (!std::isfinite(nodes) || nodes > static_cast<double>(INT32_MAX)) return -1;
  return std::max<int64_t>(static_cast<int64_t>(std::max(nodes, 0.0)), 2);
}

// What the first pass found.
struct StlBox {
  double min[3] = {START_BOX, START_BOX, START_BOX};
  double max[3] = {-START_BOX, -START_BOX, -START_BOX};
  uint64_t vertices = 0;
  bool finite = true;
};

void WidenBox(StlBox& box, const double vertex[3]) {
  ++box.vertices;
  for (int i = 0; i < 3; ++i) {
    // The flag is needed because std::min and std::max keep the old limit when the new value is
    // NaN, so the box alone would not show it.
    if (!std::isfinite(vertex[i])) box.finite = false;
    box.min[i] = std::min(box.min[i], vertex[i]);
    box.max[i] = std::max(box.max[i], vertex[i]);
  }
}

// The settings ScanStlBounds changes before it knows whether the grid fits.
struct PitchSnapshot {
  double boxMin[3], boxMax[3];
  double pitch, pitchSetting, movePitch;
};

PitchSnapshot TakePitchSnapshot() {
  PitchSnapshot s;
  std::copy_n(g_workBoxMin, 3, s.boxMin);
  std::copy_n(g_workBoxMax, 3, s.boxMax);
  s.pitch = g_workPitch;
  s.pitchSetting = g_workPitchSetting;
  s.movePitch = g_movePitch;
  return s;
}

void RestorePitchSnapshot(const PitchSnapshot& s) {
  std::copy_n(s.boxMin, 3, g_workBoxMin);
  std::copy_n(s.boxMax, 3, g_workBoxMax);
  g_workPitch = s.pitch;
  g_workPitchSetting = s.pitchSetting;
  g_movePitch = s.movePitch;
}

bool AllFinite(const double* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// The first and last candidate index of a triangle's range [low, high]
// along one axis of the grid: trunc((v - origin) / pitch + 0.1), clipped to
// 0..last. False when the range misses the grid.
bool CandidateRange(double low, double high, double origin, double pitch, int32_t last,
                    int32_t& first, int32_t& final) {
  // The 0.1 lets a range ending just short of a node reach it: at pitch 0.5 and origin 0, a high
  // of 1.96 gives 4.02, node 4. Extra candidates do no harm, as the point test decides afterwards.
  const double a = std::trunc((low - origin) / pitch + 0.1);
  const double b = std::trunc((high - origin) / pitch + 0.1);
  // Written as negations so that NaN is rejected too. Clipping is done in double before the casts,
  // which keeps them within the i32 range.
  if (!(b >= 0.0) || !(a <= static_cast<double>(last))) return false;
  first = a < 0.0 ? 0 : static_cast<int32_t>(a);
  final = b > last ? last : static_cast<int32_t>(b);
  return first <= final;
}

// Lifts every node under the triangle to the triangle's plane. Triangles with a nearly vertical
// plane are skipped: they cover almost nothing in XY, and normal[2] is the divisor below.
void RasterizeTriangle(const double normal[3], const double t[9], float* heights) {
  if (!AllFinite(normal, 3) || !AllFinite(t, 9) || std::fabs(normal[2]) < 1e-8) return;
  const double planeD = normal[0] * t[0] + normal[1] * t[1] + normal[2] * t[2];
  const double minX = std::min({t[0], t[3], t[6]}), maxX = std::max({t[0], t[3], t[6]});
  const double minY = std::min({t[1], t[4], t[7]}), maxY = std::max({t[1], t[4], t[7]});
  const double minZ = std::min({t[2], t[5], t[8]}), maxZ = std::max({t[2], t[5], t[8]});
  const double pitch = g_workPitch;
  int32_t c0, c1, r0, r1;
  if (!CandidateRange(minX, maxX, g_workOrigin[0], pitch, g_workLastIx, c0, c1) ||
      !CandidateRange(minY, maxY, g_workOrigin[1], pitch, g_workLastIy, r0, r1))
    return;
  // Progress calls otherwise come once per triangle, too rarely when one covers millions of nodes.
  // The product is taken in 64 bits because it can exceed an i32.
  const bool bigBox = static_cast<uint64_t>(c1 - c0 + 1) * static_cast<uint64_t>(r1 - r0 + 1) >=
                      KEEP_ALIVE_ROWS_NODES;
  const double baseZ = g_workOrigin[2];
  for (int32_t row = r0; row <= r1; ++row) {
    const double point[2] = {0.0, g_workOrigin[1] + row * pitch};
    float* rowHeights = heights + static_cast<uint64_t>(row) * static_cast<uint64_t>(g_workNx);
    bool inside = false;
    for (int32_t column = c0; column <= c1; ++column) {
      const double xy[2] = {g_workOrigin[0] + column * pitch, point[1]};
      if (ClassifyPointInTriangleXY(t, xy) == 0) {
        if (inside) break;  // a triangle is convex: the row has left it
        continue;
      }
      inside = true;
      // Solves normal . p = planeD for z. With normal (0, -0.6, 0.8) and planeD 0, y = 2 gives 1.2
      // / 0.8 = 1.5.
      double z = (planeD - normal[0] * xy[0] - normal[1] * xy[1]) / normal[2];
      // A node near the rim, or a normal that does not quite match the corners, can put z outside
      // the triangle. For corners between 0 and 10, 12 is clamped to 10, while 16 is more than 5
      // off and becomes the base Z.
      if (!std::isfinite(z) || z > maxZ + 5.0 || z < minZ - 5.0)
        z = baseZ;
      else
        z = std::clamp(z, minZ, maxZ);
      // Taking the maximum makes the result independent of triangle order: the highest surface
      // over a node wins.
      rowHeights[column] = std::max(rowHeights[column], static_cast<float>(z));
    }
    if (bigBox) KeepStlReadAlive();
  }
}

}  // namespace

// Decides by size first, since a binary header may itself contain the word "facet". Two triangles
// need 84 + 2 * 50 = 184 bytes, and the count at byte 80 must then read 2 in one of the byte
// orders. A file that cannot be opened counts as little-endian, and the later open reports the
// failure.
StlKind DetectStlKind(const char* path) {
  FILE* file = OpenFileStream(path, "rb");
  if (file == nullptr) return STL_BINARY_LE;
  unsigned char head[256];
  const size_t length = std::fread(head, 1, sizeof head, file);
  int64_t size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  std::fclose(file);
  const bool hasCount = length >= BINARY_HEAD_BYTES && size >= BINARY_HEAD_BYTES;
  const int64_t records = hasCount ? (size - BINARY_HEAD_BYTES) / BINARY_RECORD_BYTES : -1;
  if (hasCount && (size - BINARY_HEAD_BYTES) % BINARY_RECORD_BYTES == 0) {
    if (records == CountLittleEndian(head + 80)) return STL_BINARY_LE;
    if (records == CountBigEndian(head + 80)) return STL_BINARY_BE;
  }
  if (HoldsFacetWord(head, length)) return STL_TEXT;
  // Reached when the size does not fit exactly, as with extra bytes at the end: 190 bytes still
  // give 2 whole records, which a big-endian count of 2 confirms.
  if (hasCount && records == CountBigEndian(head + 80)) return STL_BINARY_BE;
  return STL_BINARY_LE;
}

// The first pass. Every failure leaves the work's box and pitch as they were: the read errors
// return before anything is set, and TooLarge restores the snapshot.
StlScanResult ScanStlBounds(platform::WindowHandle window, StlKind kind, const char* path) {
  StlReader reader;
  if (!OpenStlReader(reader, kind, path)) return StlScanResult::NotOpened;
  StartStlProgress(window, path, "最大最小チェック", "Checking Min-Max");
  AddStlProgress(reader.headBytes);
  StlBox box;
  for (StlStep step; ReadStlStep(reader, step), step.kind != StlStepKind::End;) {
    for (int v = 0; v < step.vertexCount; ++v) WidenBox(box, step.vertices[v]);
    AddStlProgress(step.bytes);
    KeepStlReadAlive();
  }
  const bool cut = reader.remaining > 0, textCut = reader.textCut;
  CloseStlReader(reader);
  EndStlProgress();
  // A file cut short is reported first, even when it held no vertex or a bad one; an incomplete
  // text is reported only if the vertices read were usable.
  if (cut) return StlScanResult::FileCut;
  if (box.vertices == 0) return StlScanResult::NoVertices;
  if (!box.finite) return StlScanResult::BadCoordinates;
  if (textCut) return StlScanResult::TextCut;

  const PitchSnapshot before = TakePitchSnapshot();
  std::copy_n(box.min, 3, g_workBoxMin);
  std::copy_n(box.max, 3, g_workBoxMax);
  // The box has to be in the globals before this call, and the node counts below depend on the
  // pitch it leaves.
  ChooseWorkPitch();
  const int64_t nx = StlNodeCount(box.max[0] - box.min[0], g_workPitch);
  const int64_t ny = StlNodeCount(box.max[1] - box.min[1], g_workPitch);
  if (nx < 0 || ny < 0 || !WorkGridFitsMemory(nx, ny)) {
    RestorePitchSnapshot(before);
    return StlScanResult::TooLarge;
  }
  g_workPitchSquared = g_workPitch * g_workPitch;
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  std::copy_n(box.min, 3, g_workOrigin);
  g_workGridMax[2] = box.max[2];
  g_workNx = static_cast<int32_t>(nx);
  g_workNy = static_cast<int32_t>(ny);
  UpdateDerivedWorkGeometry();
  // The X and Y limits move from the mesh's extremes to the last node. An extent of 10.2 at pitch
  // 0.5 has 21 nodes, so the maximum becomes origin + 10.0. Z keeps the mesh's own maximum.
  g_workGridMax[0] = g_workBoxMax[0] = g_workOrigin[0] + (g_workNx - 1) * g_workPitch;
  g_workGridMax[1] = g_workBoxMax[1] = g_workOrigin[1] + (g_workNy - 1) * g_workPitch;
  return StlScanResult::Scanned;
}

// heights must hold g_workCellCount values. If the file does not open, 0 is returned before the
// fill and the buffer is untouched. The caller starts and ends the progress.
int32_t RasterizeStlIntoGrid(platform::WindowHandle, StlKind kind, const char* path, float* heights,
                             double initialZ) {
  StlReader reader;
  if (!OpenStlReader(reader, kind, path)) return 0;
  std::fill_n(heights, g_workCellCount, static_cast<float>(initialZ));
  AddStlProgress(reader.headBytes);
  for (StlStep step; ReadStlStep(reader, step), step.kind != StlStepKind::End;) {
    if (step.kind == StlStepKind::Triangle) RasterizeTriangle(step.normal, step.triangle, heights);
    AddStlProgress(step.bytes);
    KeepStlReadAlive();
  }
  CloseStlReader(reader);
  return 1;
}

int32_t ComputeWorkZFromStl(platform::WindowHandle window, StlKind kind, const char* path) {
  StartStlProgress(window, path, "Z値算出", "Calculating Z-Value");
  const double baseZ = g_workOrigin[2];
  const int32_t read = RasterizeStlIntoGrid(window, kind, path, g_workHeights, baseZ);
  EndStlProgress();
  if (!read) return 0;
  // Set only after a successful read, so a failed one does not mark the work as present.
  g_workBottomZ = baseZ;
  g_workState = 2;
  return 1;
}

int32_t ComputeModelZFromStl(platform::WindowHandle window, float* heights, StlKind kind,
                             const char* path) {
  double initialZ = NO_DATA_HEIGHT;
  if (g_openForMerge) {
    StartStlProgress(window, path, "マージZ値算出", "Calculating Merge Z-Value");
    // Nodes that no triangle covers keep the starting value: the base Z for a merge,
    // NO_DATA_HEIGHT for the Basic Model.
    initialZ = g_workOrigin[2];
  } else {
    StartStlProgress(window, path, "基準Z値算出", "Calculating Basic Z-Value");
  }
  const int32_t read = RasterizeStlIntoGrid(window, kind, path, heights, initialZ);
  EndStlProgress();
  return read;
}

// Adds up the signed angles between the directions from the point to the corners. Returns 1 within
// 0.01 of a corner, 2 on a side, 3 inside and 0 outside; the Z values in triangle are ignored. The
// corner test also prevents a division by zero.
int32_t ClassifyPointInTriangleXY(const double triangle[9], const double point[2]) {
  double unit[3][2];
  for (int k = 0; k < 3; ++k) {
    const double dx = triangle[3 * k] - point[0];
    const double dy = triangle[3 * k + 1] - point[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length < 0.01) return 1;
    unit[k][0] = dx / length;
    unit[k][1] = dy / length;
  }
  double angleSum = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double* a = unit[k];
    const double* b = unit[(k + 1) % 3];
    // Rounding can push the product of two unit vectors above 1, where acos gives NaN. The low end
    // needs no clamp because opposite directions return 2 first.
    const double cosine = std::min(a[0] * b[0] + a[1] * b[1], 1.0);
    if (cosine < -0.999999) return 2;
    const double cross = a[0] * b[1] - a[1] * b[0];
    const double angle = std::acos(cosine);
    angleSum += cross < 0.0 ? -angle : angle;
  }
  // Inside, the angles add up to a full turn, about 6.283, negative for clockwise corners. For
  // (0,0), (4,0), (0,4), the point (1,1) sums to 360 degrees, while (4,4) gives 45 - 90 + 45 = 0.
  return std::fabs(angleSum) > 6.0 ? 3 : 0;
}

// Closes gaps one node wide, working in place. A node on the base Z between two neighbours more
// than 0.1 above it gets their mean: over base 0, 4, 0, 6 becomes 4, 5, 6. In 4, 0, 0, 6 each
// empty node has an empty neighbour, so that direction leaves both.
void FilterStlHoles() {
  const int32_t nx = g_workNx, ny = g_workNy;
  const double base = g_workOrigin[2];
  const auto fill = [base](float& node, float before, float after) {
    if (std::fabs(node - base) <= 0.0001 && before > base + 0.1 && after > base + 0.1)
      node = (before + after) * 0.5f;
  };
  for (int32_t iy = 0; iy < ny; ++iy) {
    float* row = g_workHeights + static_cast<uint64_t>(iy) * nx;
    for (int32_t ix = 1; ix + 1 < nx; ++ix) fill(row[ix], row[ix - 1], row[ix + 1]);
  }
  // The second pass works along Y on the heights the X pass has already filled, and can close gaps
  // that were too wide along X. The first and last rows are skipped, having a neighbour on one
  // side only.
  for (int32_t ix = 0; ix < nx; ++ix) {
    for (int32_t iy = 1; iy + 1 < ny; ++iy) {
      float* node = g_workHeights + static_cast<uint64_t>(iy) * nx + ix;
      fill(*node, node[-nx], node[nx]);
    }
  }
}
