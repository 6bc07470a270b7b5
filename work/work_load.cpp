/*
 * Replaces the work with a plain block, a DMF file or an STL file. Each path first finds out
 * whether the new grid is possible, then drops the Basic Model, allocates the layers, gives them
 * their heights and completes the work through InitializeWorkAndView. g_workGridAllocated is set
 * only once allocation has succeeded, because AllocateWorkGrid reads it to decide whether existing
 * buffers may be reused.
 */
#include "work/work_load.h"

#include <algorithm>

#include "config/settings.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "work/dmf_file.h"
#include "work/work_backup.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

int32_t DefineBlockWork() {
  ChooseWorkPitch();
  const int64_t nx = WorkNodeCount(g_workBoxMax[0] - g_workBoxMin[0], g_workPitch);
  const int64_t ny = WorkNodeCount(g_workBoxMax[1] - g_workBoxMin[1], g_workPitch);
  if (nx < 0 || ny < 0) return 0;
  g_workPitchSquared = g_workPitch * g_workPitch;
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  FreeBasicModelBuffer();
  g_workNx = static_cast<int32_t>(nx);
  g_workNy = static_cast<int32_t>(ny);
  g_workOrigin[0] = g_workBoxMin[0];
  g_workOrigin[1] = g_workBoxMin[1];
  g_workOrigin[2] = g_workBoxMin[2];
  UpdateDerivedWorkGeometry();
  // The box is moved onto the last node: a side of 10.1 at pitch 0.25 has 41 nodes, so its maximum
  // becomes the minimum + 10.0.
  g_workGridMax[0] = g_workBoxMax[0] = g_workOrigin[0] + (g_workNx - 1) * g_workPitch;
  g_workGridMax[1] = g_workBoxMax[1] = g_workOrigin[1] + (g_workNy - 1) * g_workPitch;
  g_workGridMax[2] = g_workBoxMax[2];
  if (!AllocateWorkGrid(1)) return 0;
  g_workGridAllocated = 1;
  g_paintMarkState = 0;
  // State 0 makes InitializeWorkAndView fill the block with the top Z; with the old state the
  // reused layer would keep the previous heights.
  g_workState = 0;
  InitializeWorkAndView();
  ClearCellLineNumbers();
  ClearCellAttributes();
  SaveWorkBackup();
  return 1;
}

DmfLoadResult LoadDmfWork(const char* path, DmfFault* fault) {
  if (OpenDmfForRead(path) == nullptr) return DmfLoadResult::NotOpened;
  const DmfFault found = CheckDmfWork();
  if (fault != nullptr) *fault = found;
  double origin[3];
  int32_t nx = 0, ny = 0;
  if (found != DmfFault::None || !ReadDmfHeader(origin, &nx, &ny)) {
    CloseDmf();
    return DmfLoadResult::Refused;
  }
  // Last check before the old work is given up; from here on a failure leaves no work.
  if (!WorkGridFitsMemory(nx, ny)) {
    CloseDmf();
    return DmfLoadResult::TooLarge;
  }
  FreeBasicModelBuffer();
  std::copy_n(origin, 3, g_workOrigin);
  std::copy_n(origin, 3, g_workBoxMin);
  g_workNx = nx;
  g_workNy = ny;
  g_workLastIx = nx - 1;
  g_workLastIy = ny - 1;
  g_workCellCount = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
  if (!AllocateWorkGrid(0)) {
    CloseDmf();
    return DmfLoadResult::NoMemory;
  }
  if (!ReadDmfGridIntoWork()) {
    CloseDmf();
    FreeWorkGrid();
    return DmfLoadResult::ReadFailed;
  }
  CloseDmf();
  InitializeWorkAndView();
  if (g_stlFilter) ClampWorkToBaseZ();
  g_workGridAllocated = 1;
  return DmfLoadResult::Loaded;
}

StlLoadResult LoadStlWork(platform::WindowHandle window, StlKind kind, const char* path) {
  // A failed scan returns before anything is released here. After a good one g_workNx, g_workNy
  // and g_workCellCount must describe the new grid, since the allocation and the clears below use
  // them and this function does not set them.
  switch (ScanStlBounds(window, kind, path)) {
    case StlScanResult::Scanned: break;
    case StlScanResult::NotOpened: return StlLoadResult::NotOpened;
    case StlScanResult::NoVertices: return StlLoadResult::NoVertices;
    case StlScanResult::BadCoordinates: return StlLoadResult::BadCoordinates;
    case StlScanResult::TooLarge: return StlLoadResult::TooLarge;
    case StlScanResult::FileCut: return StlLoadResult::FileCut;
    case StlScanResult::TextCut: return StlLoadResult::TextCut;
  }
  FreeBasicModelBuffer();
  if (!AllocateWorkGrid(1)) return StlLoadResult::NoMemory;
  if (!ComputeWorkZFromStl(window, kind, path)) {
    FreeWorkGrid();
    return StlLoadResult::ReadFailed;
  }
  g_paintMarkState = 0;
  ClearCellLineNumbers();
  ClearCellAttributes();
  InitializeWorkAndView();
  if (g_stlFilter) FilterStlHoles();
  g_workGridAllocated = 1;
  return StlLoadResult::Loaded;
}
