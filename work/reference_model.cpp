/*
 * Loads a model's heights onto the nodes of the work grid and can merge them into the work.
 * LoadReferenceModel allocates the target, picks a reader by the kind of the path and hands it one
 * ModelLoad record. A DMF or plug-in model on the work's own grid goes straight into the target;
 * on another grid it is read into a temporary buffer and passed through ResampleGrid. Failures
 * inside the readers go through Fail, which reports and then releases the target. The work grid
 * must exist first, and MergeModelIntoWork uses what a Merge load left in g_mergeModelHeights.
 */
#include "work/reference_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/files.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "work/dmf_fault_reason.h"
#include "work/dmf_file.h"
#include "work/stl_import.h"
#include "work/stl_reader.h"
#include "work/work_grid.h"
#include "work/work_hooks.h"
#include "work/work_memory.h"

float* g_mergeModelHeights = nullptr;
// The kind ModelKind found at the last load that got its target; it is set before the reading, so
// it also stands after a failed load.
int32_t g_referenceFileType = 0;

namespace {

constexpr int32_t KIND_DMF = 1;
constexpr int32_t KIND_PLUGIN = 6;  // + load plug-in slot

// The load under way: its window, path, target and the words of its boxes.
struct ModelLoad {
  platform::WindowHandle window;
  const char* path;
  // The address of the caller's pointer, because allocating and releasing a Merge target changes
  // the pointer itself.
  float** target;
  bool merge;
};

const char* ModelCaption(const ModelLoad& load) { return load.merge ? "Merge Model" : "Basic Model"; }

void Report(const ModelLoad& load, const std::string& text, const char* caption) {
  CallHook(g_workHooks.reportFailure, load.window, load.path, text.c_str(), caption);
}

// Leaves no model: the Merge target freed and null, the Basic Model released.
void ReleaseTarget(const ModelLoad& load) {
  if (load.merge) {
    FreeWorkScratch(*load.target);
    *load.target = nullptr;
  } else {
    FreeBasicModelBuffer();
  }
}

// A failure after the target was had: the box, then no model.
int32_t Fail(const ModelLoad& load, const std::string& text, const char* caption) {
  // The 0 returned is the load's own failure result, so a reader can return this call directly.
  Report(load, text, caption);
  ReleaseTarget(load);
  return 0;
}

int32_t FailCalculation(const ModelLoad& load) {
  return Fail(load, "Memory over!", load.merge ? "Calculation for Merge Model" : "Calculation for Basic Model");
}

int32_t FailRefused(const ModelLoad& load, const char* reason) {
  return Fail(load, std::string(load.path) + "\n" + reason, ModelCaption(load));
}

bool AllocateTarget(const ModelLoad& load) {
  if (!load.merge) return AllocateBasicModelBuffer() == 1;
  // The old Merge model goes before the new buffer is requested, so the two never take memory
  // together.
  FreeWorkScratch(*load.target);
  *load.target = static_cast<float*>(AllocateWorkScratch(g_workCellCount, sizeof(float), "g_mergeModelHeights"));
  return *load.target != nullptr;
}

bool EndsWithIgnoringCase(const char* path, const char* suffix) {
  const size_t length = std::strlen(path);
  // Compares just the last three characters, "dmf" for "part.dmf"; the length test keeps the start
  // of the view inside the string.
  return length >= 3 && MatchesExtensionList(suffix, std::string_view(path + length - 3, 3)) != 0;
}

// 1 DMF, 2-4 STL, 6-8 a load plug-in; 0 when nobody claims the path.
int32_t ModelKind(const char* path) {
  if (EndsWithIgnoringCase(path, "DMF")) return KIND_DMF;
  // An STL path is settled here, whatever kind the detection returns; the plug-ins are not asked
  // about it.
  if (EndsWithIgnoringCase(path, "STL")) return DetectStlKind(path);
  // Plug-ins come after the built-in formats, and the lowest matching slot wins.
  for (int32_t slot = 0; slot < PLUGIN_SLOTS; ++slot)
    if (PluginSlotInUse(slot, g_loadPluginCount, g_loadPlugins[slot].module) &&
        MatchesExtensionList(g_loadPlugins[slot].module, path, g_loadPluginExtensions[slot]))
      return KIND_PLUGIN + slot;
  return 0;
}

void StartResampleProgress(platform::WindowHandle window, const char* path) {
  // The bar's total is the work's cell count, the same unit StepResampleProgress adds one at a
  // time.
  if (g_progressBar) CallHook(g_workHooks.startProgress, window, 1, g_workCellCount, path, "Z値設定中", "Set Z-Value");
}

void EndResampleProgress() {
  if (g_progressBar) CallHook(g_workHooks.endProgress);
}

HeightGrid WorkHeightGrid(float* heights) {
  // A view of the given buffer with the work's placement; it owns nothing and must not outlive the
  // buffer.
  return {g_workNx, g_workNy, {g_workOrigin[0], g_workOrigin[1]}, g_workPitch, heights};
}

// Resamples source onto the work grid into the target under the progress.
void ResampleOntoWork(const ModelLoad& load, const HeightGrid& source) {
  StartResampleProgress(load.window, load.path);
  ResampleGrid(source, WorkHeightGrid(*load.target));
  EndResampleProgress();
}

// Reads the DMF model of g_dmfFile (open and checked) onto the work grid.
int32_t LoadDmfOnOtherGrid(const ModelLoad& load) {
  double origin[3];
  int32_t nx = 0, ny = 0;
  // The header comes first because its node counts size the buffer that ReadDmfGrid fills.
  if (!ReadDmfHeader(origin, &nx, &ny)) return FailRefused(load, DmfFaultReason(DmfFault::HeadCut));
  HeightGrid source{nx, ny, {0.0, 0.0}, 0.0, nullptr};
  source.origin[0] = origin[0];
  source.origin[1] = origin[1];
  const uint64_t cells = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
  // The size is tested in floating point, 4 bytes a cell, before the allocation is tried.
  if (!BufferFitsMemory(4.0 * static_cast<double>(cells)) ||
      (source.heights = static_cast<float*>(AllocateWorkScratch(cells, sizeof(float), "model source grid"))) == nullptr)
    return FailCalculation(load);
  // This call also fills in the source pitch, which is 0 until now and which the resampling needs.
  const int32_t read = ReadDmfGrid(nx, ny, &source.pitch, source.heights);
  if (read) ResampleOntoWork(load, source);
  // Freed on both outcomes; when the read failed, FailRefused then releases the target as well.
  FreeWorkScratch(source.heights);
  return read ? 1 : FailRefused(load, DmfFaultReason(DmfFault::BodyCut));
}

int32_t LoadDmfModel(const ModelLoad& load) {
  if (OpenDmfForRead(load.path) == nullptr) return Fail(load, "File is not found.", load.path);
  const DmfFault fault = CheckDmfModel();
  DmfHead head;
  if (fault != DmfFault::None || ReadDmfHead(g_dmfFile, head) != DmfFault::None) {
    CloseDmf();
    return FailRefused(load, DmfFaultReason(fault));
  }
  int32_t result;
  // 0 means the file has the work's grid, so its values can go node for node into the target. The
  // pitch read along with them is not needed.
  if (CheckDmfMatchesWork(load.path) == 0) {
    double pitch = 0.0;
    result = ReadDmfGrid(g_workNx, g_workNy, &pitch, *load.target) ? 1
                                                                     : FailRefused(load, DmfFaultReason(DmfFault::BodyCut));
  } else {
    result = LoadDmfOnOtherGrid(load);
  }
  // Both branches come back here, so the file is closed whether the read succeeded or failed.
  CloseDmf();
  return result;
}

int32_t LoadStlModel(const ModelLoad& load, StlKind kind) {
  // The STL reader is given the target itself, so no source grid or resampling is needed.
  if (ComputeModelZFromStl(load.window, *load.target, kind, load.path)) return 1;
  return Fail(load, "File is not found.", load.path);
}

// The extent a load plug-in gave, as a grid: false when it is no grid.
bool PluginModelGrid(const double gridMax[3], const double origin[3], double pitch, HeightGrid& grid) {
  // Only X and Y define the grid. The finite tests are needed because a NaN would pass the
  // comparison with the origin.
  for (int i = 0; i < 2; ++i)
    if (!std::isfinite(origin[i]) || !std::isfinite(gridMax[i]) || gridMax[i] < origin[i]) return false;
  if (!std::isfinite(pitch) || pitch < 0.0) return false;
  // A pitch of 0 stands for the work's own pitch.
  grid.pitch = pitch == 0.0 ? g_workPitch : pitch;
  const int64_t nx = WorkNodeCount(gridMax[0] - origin[0], grid.pitch);
  const int64_t ny = WorkNodeCount(gridMax[1] - origin[1], grid.pitch);
  // A negative count from WorkNodeCount also means that there is no grid.
  if (nx < 0 || ny < 0) return false;
  grid.nx = static_cast<int32_t>(nx);
  grid.ny = static_cast<int32_t>(ny);
  grid.origin[0] = origin[0];
  grid.origin[1] = origin[1];
  return true;
}

// The plug-in writes nx * ny values: straight into the target only on the
// work's own grid.
bool OnWorkGrid(const HeightGrid& grid, const double gridMax[3]) {
  // The comparison is exact on purpose: values written straight into the target get no correction,
  // so the slightest difference in placement goes through the resampling.
  return grid.pitch == g_workPitch && grid.origin[0] == g_workOrigin[0] && grid.origin[1] == g_workOrigin[1] &&
         gridMax[0] == g_workGridMax[0] && gridMax[1] == g_workGridMax[1] && grid.nx == g_workNx &&
         grid.ny == g_workNy;
}

int32_t LoadPluginModel(const ModelLoad& load, int32_t slot) {
  const LoadPluginEntries& plugin = g_loadPlugins[slot];
  char path[256];
  // The plug-in gets this local copy, at most 255 characters and always terminated.
  std::snprintf(path, sizeof path, "%s", load.path);
  double gridMax[3] = {0.0, 0.0, 0.0}, origin[3] = {0.0, 0.0, 0.0}, pitch = 0.0;
  if (plugin.getWorkSize != nullptr) plugin.getWorkSize(path, gridMax, origin, &pitch);
  HeightGrid grid;
  if (!PluginModelGrid(gridMax, origin, pitch, grid))
    return FailRefused(load, "The size the load plug-in gives is not a grid.");
  const uint64_t cells = static_cast<uint64_t>(grid.nx) * static_cast<uint64_t>(grid.ny);
  const bool direct = OnWorkGrid(grid, gridMax);
  // Bytes per cell: 1 for the attributes alone when writing directly, 4 more for a separate height
  // buffer. A million cells thus need 1,000,000 or 5,000,000 bytes.
  if (!BufferFitsMemory((direct ? 1.0 : 5.0) * static_cast<double>(cells))) return FailCalculation(load);
  auto* scratch = static_cast<uint8_t*>(AllocateWorkScratch(cells, 1, "model attribute scratch"));
  grid.heights = direct ? *load.target
                        : static_cast<float*>(AllocateWorkScratch(cells, sizeof(float), "model source grid"));
  if (scratch == nullptr || grid.heights == nullptr) {
    FreeWorkScratch(scratch);
    // With direct writing these heights are the target, which FailCalculation releases; freeing
    // them here too would free them twice.
    if (!direct) FreeWorkScratch(grid.heights);
    return FailCalculation(load);
  }
  // The plug-in gets copies of the pitch and counts, so whatever it writes there cannot change the
  // grid that is resampled next.
  double loadPitch = grid.pitch;
  int32_t nx = grid.nx, ny = grid.ny;
  if (plugin.loadWork != nullptr) plugin.loadWork(path, &loadPitch, &nx, &ny, grid.heights, scratch, nullptr);
  if (!direct) {
    ResampleOntoWork(load, grid);
    FreeWorkScratch(grid.heights);
  }
  // The attributes only serve the plug-in's call; the model keeps heights alone.
  FreeWorkScratch(scratch);
  return 1;
}

// The height at (x, y) of the source cell (ix, iy) by its two triangles; no
// data when a corner of the triangle has none.
double CellHeight(const HeightGrid& s, int32_t ix, int32_t iy, double fx, double fy, double x, double y) {
  // Indices are formed in 64 bits, since nx * ny may exceed 32. The cell's four corners must
  // exist, which SourceCell ensures by keeping the index at n - 2 or below.
  const uint64_t nx = static_cast<uint64_t>(s.nx);
  const uint64_t i00 = static_cast<uint64_t>(iy) * nx + static_cast<uint64_t>(ix);
  const double h00 = s.heights[i00], h10 = s.heights[i00 + 1];
  const double h01 = s.heights[i00 + nx], h11 = s.heights[i00 + nx + 1];
  const double p = s.pitch;
  const double noData = NO_DATA_HEIGHT;
  // The lower triangle, interpolated from corner 00. With p = 2, fx = fy = 0.5 and heights h00 =
  // 1, h10 = 3, h01 = 5 the result is 1 + (0.5 * 2 + 0.5 * 4) / 2 = 2.5. The fourth corner plays
  // no part, so it may lack data.
  if (fx + fy <= p) {
    if (h00 <= noData || h10 <= noData || h01 <= noData) return noData;
    return h00 + (fx * (h10 - h00) + fy * (h01 - h00)) / p;
  }
  if (h11 <= noData || h10 <= noData || h01 <= noData) return noData;
  // The upper triangle is measured back from corner 11, so both differences are zero or negative.
  // On the diagonal both formulas give the same height, so the surface has no step there.
  const double x1 = (ix + 1) * p + s.origin[0];
  const double y1 = (iy + 1) * p + s.origin[1];
  return h11 + ((x - x1) * (h11 - h01) + (y - y1) * (h11 - h10)) / p;
}

// The source cell index along one axis for coordinate v and its offset in
// the cell; false outside the source.
bool SourceCell(double v, double origin, double pitch, int32_t n, int32_t& index, double& offset) {
  if (v < origin || v > origin + (n - 1) * pitch) return false;
  index = static_cast<int32_t>(std::trunc((v - origin) / pitch));
  // The far edge belongs to the last cell: with origin 0, pitch 1 and 5 nodes, v = 4 gives index
  // 4, clamped to 3, and offset 1. Needs n of at least 2, which ResampleGrid checks.
  index = std::clamp(index, 0, n - 2);
  offset = v - (index * pitch + origin);
  return true;
}

void StepResampleProgress() {
  if (!g_progressBar) return;
  CallHook(g_workHooks.addProgress, 1);
  CallHook(g_workHooks.updateProgress, 0);
}

}  // namespace

int32_t LoadReferenceModel(platform::WindowHandle window, const char* path, float** target) {
  // The Merge flag is read once, so the whole load keeps to one kind of target and one set of
  // captions.
  const ModelLoad load{window, path, target, g_openForMerge != 0};
  // Refused without a box, and before any existing model is touched.
  if (target == nullptr || path == nullptr || g_workCellCount == 0) return 0;
  if (!AllocateTarget(load)) {
    Report(load, "Memory over!", ModelCaption(load));
    ReleaseTarget(load);
    return 0;
  }
  const int32_t kind = ModelKind(path);
  g_referenceFileType = kind;
  if (kind == KIND_DMF) return LoadDmfModel(load);
  if (kind >= STL_TEXT && kind <= STL_BINARY_BE) return LoadStlModel(load, kind);
  if (kind >= KIND_PLUGIN && kind < KIND_PLUGIN + PLUGIN_SLOTS) return LoadPluginModel(load, kind - KIND_PLUGIN);
  // No reader claims the path: the fresh target is given up and the caller gets 0 without a box.
  ReleaseTarget(load);
  return 0;
}

void ResampleGrid(const HeightGrid& source, const HeightGrid& destination) {
  const uint64_t cells = static_cast<uint64_t>(destination.nx) * static_cast<uint64_t>(destination.ny);
  // Nodes the source does not cover are skipped below and keep this value, as does the whole grid
  // when the source has no complete cell.
  std::fill_n(destination.heights, cells, NO_DATA_HEIGHT);
  if (source.nx < 2 || source.ny < 2 || !(source.pitch > 0.0)) return;
  for (int32_t j = 0; j < destination.ny; ++j) {
    // Computed from the index rather than by adding the pitch again and again, so rounding errors
    // do not build up across the grid.
    const double y = j * destination.pitch + destination.origin[1];
    int32_t iy = 0;
    double fy = 0.0;
    // A row outside the source is skipped as a whole; the row's cell and offset serve all its
    // nodes.
    if (!SourceCell(y, source.origin[1], source.pitch, source.ny, iy, fy)) continue;
    float* row = destination.heights + static_cast<uint64_t>(j) * static_cast<uint64_t>(destination.nx);
    for (int32_t i = 0; i < destination.nx; ++i) {
      const double x = i * destination.pitch + destination.origin[0];
      int32_t ix = 0;
      double fx = 0.0;
      if (!SourceCell(x, source.origin[0], source.pitch, source.nx, ix, fx)) continue;
      StepResampleProgress();
      row[i] = static_cast<float>(CellHeight(source, ix, iy, fx, fy, x, y));
    }
  }
}

void MergeModelIntoWork(int32_t priority) {
  const float* model = g_mergeModelHeights;
  if (model == nullptr || g_workHeights == nullptr) return;
  const bool higher = priority > 0;
  const auto base = static_cast<float>(g_workOrigin[2]);
  // Taking the higher surface can only raise the top, so the old top is the start. Taking the
  // lower one may remove the highest node, so the top is found anew from all nodes.
  float top = higher ? static_cast<float>(g_workGridMax[2]) : -999999.0f;
  for (uint64_t i = 0; i < g_workCellCount; ++i) {
    const float m = model[i];
    float& w = g_workHeights[i];
    // A model node without data never changes the work. In the higher mode a model height also
    // fills a work node without data; in the lower mode such a node stays empty, and model heights
    // below the work's base are ignored. With base 0 and w = 5, m = 3 is taken but m = -1 is not.
    const bool take = m > NO_DATA_HEIGHT && (higher ? m > w : (w > m && m >= base));
    if (take) {
      w = m;
      // The node's surface now comes from the model, so its old attributes and line number no
      // longer apply.
      g_workAttributes[i] = 0;
      if (g_keepLineNumberLayer && g_workLineNumbers != nullptr) g_workLineNumbers[i] = 0;
      g_workState = 2;
    }
    // In the higher mode untouched nodes are already covered by the starting value; in the lower
    // mode they must be counted too.
    if (take || !higher) top = std::max(top, w);
  }
  // The grid's and the box's top are kept equal.
  g_workGridMax[2] = top;
  g_workBoxMax[2] = top;
}

void FreeMergeModel() {
  FreeWorkScratch(g_mergeModelHeights);
  // The null pointer makes a later MergeModelIntoWork return at once.
  g_mergeModelHeights = nullptr;
}
