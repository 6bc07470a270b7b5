// Every work-grid global, the allocation bookkeeping, the DMF state, the
// backup and the settings the work reads, put back to a program start with
// the settings file's defaults: each case starts from a fresh work.
#pragma once

#include <cstring>

#include "app/run_state.h"
#include "config/settings.h"
#include "config/work_box.h"
#include "cutting/cut_results.h"
#include "nc/nc_state.h"
#include "platform/system_info.h"
#include "work/checked_write.h"
#include "work/dmf_file.h"
#include "view/view_state.h"
#include "config/tool_records.h"
#include "work/work_backup.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

inline void ResetWorkState() {
  g_workAllocationHook = nullptr;
  g_checkedWriteHook = nullptr;
  platform::SetAvailableMemoryKbForTests(-1.0);
  FreeWorkGrid();
  FreeBasicModelBuffer();
  CloseDmf();
  g_workPitch = 0.0;
  g_workPitchSetting = 1.0;
  for (int i = 0; i < 3; ++i) g_workBoxMin[i] = 0.0;
  g_workBoxMax[0] = g_workBoxMax[1] = 100.0;
  g_workBoxMax[2] = 30.0;
  g_workPitchSquared = 0.0;
  g_workNx = g_workNy = g_workLastIx = g_workLastIy = 0;
  g_workCellCount = 0;
  for (int i = 0; i < 3; ++i) g_workOrigin[i] = g_workGridMax[i] = 0.0;
  g_workBottomZ = 0.0;
  g_workGridCapacityNx = g_workGridCapacityNy = 0;
  g_workBackup = WorkBackup{};
  g_workBackupValid = 0;
  std::memset(g_dmfMagic, 0, sizeof g_dmfMagic);
  std::memset(g_dmfTransform, 0, sizeof g_dmfTransform);
  g_dmfZUnit = 0.001f;
  g_dmfIntegerHeights = 0;
  // Settings as the settings file's defaults give them.
  g_keepLineNumberLayer = 1;
  g_keepBackupLayers = 1;
  g_shareMode = 0;
  g_saveLevel = 1;
  g_valueTypeInt = 0;
  g_stlFilter = 0;
  g_autoWorkPitch = 0;
  g_autoPitchCells = 20000;
  g_minimumWorkPitch = 0.001;
  g_autoMovePitch = 0;
  g_movePitchFactor = 1.0;
  g_movePitch = 1.0;
  g_thinCount = 5;
  g_thinXEdgeAdd = g_thinYEdgeAdd = 1;
  // Neighbours.
  g_activeToolNo = 1;
  g_targetArea = 0;
  g_viewCentreX = g_viewCentreY = g_viewCentreZ = 0.0;
  g_eyeDistance = 300.0;
  for (int i = 0; i < 3; ++i) {
    g_discolorLower[i] = g_discolorUpper[i] = 0.0f;
    g_discolorUserSet[i] = 0;
    g_nc.workCoordinateOrigin[i] = g_toolPosition[i] = 0.0;
  }
  g_stopCell = 0;
  g_paintMarkState = 0;
  g_watchedCellLine = 0;
}
