/*
 * Defines the process-wide variables that describe the work, and the operations that size, clear
 * and complete it. ChooseWorkPitch settles g_workPitch, WorkNodeCount turns a side of the box and
 * that pitch into nodes, and once the layers exist the clear functions and InitializeWorkAndView
 * give them their starting contents. The fills run over g_workCellCount nodes, so the layers must
 * be at least that long before they are called.
 */
#include "work/work_grid.h"

#include <algorithm>
#include <cmath>

#include "config/settings.h"
#include "work/work_hooks.h"

double g_workPitchSquared = 0.0;
int32_t g_workNx = 0;
int32_t g_workNy = 0;
uint64_t g_workCellCount = 0;
int32_t g_workLastIx = 0;
int32_t g_workLastIy = 0;
double g_workOrigin[3] = {0.0, 0.0, 0.0};
double g_workGridMax[3] = {0.0, 0.0, 0.0};
double g_workBottomZ = 0.0;
uint32_t g_workState = 0;
double* g_cellCoord = nullptr;
int32_t g_watchedCellLine = 0;
int32_t g_paintMarkState = 0;
int64_t g_stopCell = 1;

float* g_workHeightsA = nullptr;
float* g_workHeightsB = nullptr;
float* g_workHeights = nullptr;
uint8_t* g_workAttributesA = nullptr;
uint8_t* g_workAttributesB = nullptr;
uint8_t* g_workAttributes = nullptr;
int32_t* g_workLineNumbers = nullptr;
int16_t* g_workScreenXY = nullptr;

uint8_t* g_workRowBuffer = nullptr;
platform::Point* g_workSidePointsX = nullptr;
platform::Point* g_workSidePointsY = nullptr;
platform::Point* g_polyPoints = nullptr;

int32_t g_workGridCapacityNx = 0;
int32_t g_workGridCapacityNy = 0;
platform::SharedMemory g_topMapping;
platform::SharedMemory g_topcMapping;
platform::SharedMemory g_topnMapping;

float* g_basicModelHeights = nullptr;
uint64_t g_basicModelCapacity = 0;

int64_t WorkNodeCount(double extent, double pitch) {
  if (!std::isfinite(pitch) || !(pitch > 0.0)) return -1;
  // Rounds to the nearest whole step and adds the first node: 10.1 mm at 0.25 gives 40.4 + 1.5 =
  // 41.9, so 41 nodes over 40 steps.
  const double nodes = std::trunc(extent / pitch + 1.5);
  // A count below zero compares as a huge unsigned number: it never fits.
  if (!(nodes >= 0.0) || nodes > static_cast<double>(INT32_MAX)) return -1;
  return std::max<int64_t>(static_cast<int64_t>(nodes), 2);
}

void ClearCellLineNumbers() {
  if (!g_keepLineNumberLayer || g_workLineNumbers == nullptr) return;
  std::fill_n(g_workLineNumbers, g_workCellCount, 0);
}

void ClearCellAttributes() {
  if (g_workAttributesA != nullptr) std::fill_n(g_workAttributesA, g_workCellCount, 0);
  if (g_keepBackupLayers && g_workAttributesB != nullptr)
    std::fill_n(g_workAttributesB, g_workCellCount, 0);
}

void InitializeWorkAndView() {
  const double top = g_workGridMax[2];
  const double base = g_workOrigin[2];
  // Only state 0 is filled; a grid whose state is already set keeps its heights.
  if (g_workState == 0) {
    std::fill_n(g_workHeights, g_workCellCount, static_cast<float>(top));
    g_workBottomZ = base;
    g_workState = g_shareMode ? 2 : 1;
  }
  g_watchedCellLine = 0;
  g_stopCell = static_cast<int64_t>(g_workCellCount) + 1;
  CallHook(g_workHooks.initializeViewForWork);
}

namespace {

// True when a work of the box at this pitch stays within the cell budget.
bool PitchFitsBudget(double pitch) {
  const int64_t nx = WorkNodeCount(g_workBoxMax[0] - g_workBoxMin[0], pitch);
  const int64_t ny = WorkNodeCount(g_workBoxMax[1] - g_workBoxMin[1], pitch);
  // Neither count exceeds INT32_MAX, so the product cannot overflow 64 bits.
  return nx > 0 && ny > 0 && nx * ny <= static_cast<int64_t>(g_autoPitchCells);
}

}  // namespace

void ChooseWorkPitch() {
  if (g_autoWorkPitch) {
    // The first pitch that fits is the finest. For a 100 x 100 box and a budget of 1,000,000
    // cells, 0.1 needs 1001 * 1001 = 1,002,001 and fails, while 0.2 needs 251,001 and is taken. If
    // none fits, the setting stays as it was.
    for (double pitch : PITCH_TABLE) {
      if (PitchFitsBudget(pitch)) {
        g_workPitchSetting = pitch;
        break;
      }
    }
    if (g_minimumWorkPitch > 0.0 && g_workPitchSetting <= g_minimumWorkPitch)
      g_workPitchSetting = g_minimumWorkPitch;
  }
  g_workPitch = g_workPitchSetting;
  if (g_autoMovePitch) g_movePitch = g_movePitchFactor * g_workPitch;
}
