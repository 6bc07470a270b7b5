// Allocation and release of the work grid's layers and tables: heap blocks,
// or owner-only named shared memory for the layers partners watch.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/settings.h"
#include "platform/system_info.h"
#include "work/offset_workers.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

bool (*g_workAllocationHook)(const char* buffer, uint64_t bytes) = nullptr;

namespace {

// Set at the end of AllocateLayers and zeroed by ReleaseLayers, so it is nonzero only while a
// complete set of layers exists.
uint64_t s_layerCells = 0;
// Never reset, not even when the B pair is freed, so a number noted earlier cannot match a later
// pair.
uint64_t s_backupGeneration = 0;
// Lengths of the tables as allocated (elements).
uint64_t s_cellCoordLength = 0;
uint64_t s_rowBufferBytes = 0;
uint64_t s_sidePointsXLength = 0;
uint64_t s_sidePointsYLength = 0;
uint64_t s_polyPointsLength = 0;

// The names the three mappings were opened under, to remove them again.
std::string s_topName;
std::string s_topcName;
std::string s_topnName;

// The smaller of the free physical memory and the free address space (kB);
// 0 or below when the system gives no figure.
double AvailableMemoryKb() {
  const platform::MemoryStatusKb status = platform::GetMemoryStatusKb();
  double availableKb = status.availablePhysical;
  // An unknown physical figure gives way to the address space: 0 and 2,000,000 kB give 2,000,000.
  if (status.availableAddressSpace > 0 && (availableKb <= 0 || status.availableAddressSpace < availableKb))
    availableKb = status.availableAddressSpace;
  return availableKb;
}

bool AllowAllocation(const char* buffer, uint64_t bytes) {
  return g_workAllocationHook == nullptr || g_workAllocationHook(buffer, bytes);
}

// count elements of T, zeroed, on the heap; false (pointer null) on failure.
template <typename T>
bool AllocateHeap(T*& pointer, uint64_t count, const char* buffer) {
  // The old block is not freed here, so the pointer passed in must not own one.
  pointer = nullptr;
  // The limit is tested by division because count * sizeof(T) could wrap round and pass as a small
  // size.
  if (count == 0 || count > SIZE_MAX / sizeof(T)) return false;
  if (!AllowAllocation(buffer, count * sizeof(T))) return false;
  pointer = static_cast<T*>(std::calloc(static_cast<size_t>(count), sizeof(T)));
  return pointer != nullptr;
}

template <typename T>
void FreeHeap(T*& pointer) {
  // Freeing null does nothing, so a release may be repeated. The null left behind is what tells
  // AllocateMissingBuffers to allocate again.
  std::free(pointer);
  pointer = nullptr;
}

// The layer as the mapping "SHARE NAME" + suffix, exactly bytes long.
template <typename T>
bool AllocateShared(T*& pointer, platform::SharedMemory& mapping, std::string& name,
                    const char* suffix, uint64_t bytes, const char* buffer) {
  pointer = nullptr;
  if (bytes > SIZE_MAX || !AllowAllocation(buffer, bytes)) return false;
  char fullName[48];
  std::snprintf(fullName, sizeof fullName, "%s%s", g_shareName, suffix);
  if (platform::OpenSharedMemory(fullName, static_cast<size_t>(bytes), mapping) !=
      platform::SharedMemoryStatus::Ok)
    return false;
  // Kept exactly as opened, cut to the 47 characters that fit, so ReleaseLayer removes the same
  // name even if g_shareName has changed since.
  name = fullName;
  pointer = static_cast<T*>(mapping.data);
  return true;
}

// A layer that is a mapping is unmapped and its name removed (a partner still
// attached keeps its view); any other is freed.
template <typename T>
void ReleaseLayer(T*& pointer, platform::SharedMemory& mapping, std::string& name) {
  // The pointer itself shows how the layer was allocated. g_shareMode may have changed since then,
  // and passing a mapping to free would corrupt the heap.
  if (pointer != nullptr && pointer == mapping.data) {
    platform::CloseSharedMemory(mapping);
    platform::UnlinkSharedMemory(name);
    name.clear();
    pointer = nullptr;
  } else {
    FreeHeap(pointer);
  }
}

void ReleaseLayers() {
  ReleaseLayer(g_workLineNumbers, g_topnMapping, s_topnName);
  FreeHeap(g_workAttributesB);
  FreeHeap(g_workHeightsB);
  ReleaseLayer(g_workAttributesA, g_topcMapping, s_topcName);
  ReleaseLayer(g_workHeightsA, g_topMapping, s_topName);
  FreeHeap(g_workScreenXY);
  // The current pointers are aliases of A or B and own nothing, so they are cleared and not freed.
  g_workHeights = nullptr;
  g_workAttributes = nullptr;
  s_layerCells = 0;
}

void ReleaseEverything() {
  FreeHeap(g_workSidePointsX);
  FreeHeap(g_workSidePointsY);
  FreeHeap(g_workRowBuffer);
  ReleaseLayers();
  FreeHeap(g_cellCoord);
  FreeHeap(g_polyPoints);
}

// A failure leaves the layers made so far in place; AllocateWorkGrid then releases them through
// FreeWorkGrid.
bool AllocateLayers(uint64_t cells) {
  if (!AllocateHeap(g_workScreenXY, 2 * cells, "g_workScreenXY")) return false;
  if (g_shareMode) {
    // AllocateShared takes bytes where AllocateHeap takes elements: 501,501 cells need 2,006,004
    // bytes of heights but 501,501 bytes of attributes.
    if (!AllocateShared(g_workHeightsA, g_topMapping, s_topName, "_TOP", 4 * cells,
                        "g_workHeightsA") ||
        !AllocateShared(g_workAttributesA, g_topcMapping, s_topcName, "_TOPC", cells,
                        "g_workAttributesA"))
      return false;
  } else if (!AllocateHeap(g_workHeightsA, cells, "g_workHeightsA") ||
             !AllocateHeap(g_workAttributesA, cells, "g_workAttributesA")) {
    return false;
  }
  g_workHeights = g_workHeightsA;
  g_workAttributes = g_workAttributesA;
  // The B pair is on the heap in share mode too, so partners see only the A buffers.
  if (g_keepBackupLayers) {
    if (!AllocateHeap(g_workHeightsB, cells, "g_workHeightsB") ||
        !AllocateHeap(g_workAttributesB, cells, "g_workAttributesB"))
      return false;
    ++s_backupGeneration;
  }
  if (g_keepLineNumberLayer) {
    const bool ok = g_shareMode ? AllocateShared(g_workLineNumbers, g_topnMapping, s_topnName,
                                                 "_TOPN", 4 * cells, "g_workLineNumbers")
                                : AllocateHeap(g_workLineNumbers, cells, "g_workLineNumbers");
    if (!ok) return false;
  }
  s_layerCells = cells;
  return true;
}

bool AllocateMissingBuffers() {
  const uint64_t nx = static_cast<uint64_t>(g_workNx);
  const uint64_t ny = static_cast<uint64_t>(g_workNy);
  const uint64_t largest = std::max(nx, ny);
  if (g_polyPoints == nullptr) {
    // At least 303 points, whatever the grid: a longest side of 200 gives 303, one of 500 gives
    // 503. ReleaseWorkGridIfGrown relies on this minimum.
    const uint64_t points = std::max<uint64_t>(largest, 300) + 3;
    if (!AllocateHeap(g_polyPoints, points, "g_polyPoints")) return false;
    s_polyPointsLength = points;
  }
  if (g_cellCoord == nullptr) {
    if (!AllocateHeap(g_cellCoord, largest, "g_cellCoord")) return false;
    s_cellCoordLength = largest;
  }
  // Heights A stands for the whole set of layers, which is allocated and released together.
  if (g_workHeightsA == nullptr && !AllocateLayers(nx * ny)) return false;
  if (g_workRowBuffer == nullptr) {
    const uint64_t bytes = std::max<uint64_t>(4 * nx, 12);
    if (!AllocateHeap(g_workRowBuffer, bytes, "g_workRowBuffer")) return false;
    s_rowBufferBytes = bytes;
  }
  if (g_workSidePointsX == nullptr) {
    if (!AllocateHeap(g_workSidePointsX, nx + 2, "g_workSidePointsX")) return false;
    s_sidePointsXLength = nx + 2;
  }
  if (g_workSidePointsY == nullptr) {
    if (!AllocateHeap(g_workSidePointsY, ny + 2, "g_workSidePointsY")) return false;
    s_sidePointsYLength = ny + 2;
  }
  return true;
}

}  // namespace

uint64_t WorkLayerCells() { return s_layerCells; }

bool BufferFitsMemory(double bytes) {
  const double availableKb = AvailableMemoryKb();
  return availableKb <= 0 || bytes <= availableKb * 1024.0;
}

void* AllocateWorkScratch(uint64_t count, size_t size, const char* buffer) {
  // The zero tests come first because the limit divides by size.
  if (count == 0 || size == 0 || count > SIZE_MAX / size || !AllowAllocation(buffer, count * size)) return nullptr;
  return std::calloc(static_cast<size_t>(count), size);
}

void FreeWorkScratch(void* scratch) { std::free(scratch); }

bool WorkGridFitsMemory(int64_t nx, int64_t ny) {
  if (nx < 0 || ny < 0) return false;
  // Screen positions, heights and attributes, the backup pair, the line numbers.
  double bytesPerNode = 4 + 4 + 1;
  if (g_keepBackupLayers) bytesPerNode += 4 + 1;
  if (g_keepLineNumberLayer) bytesPerNode += 4;
  // With the backup pair and line numbers a node takes 9 + 5 + 4 = 18 bytes, so 1001 x 1001 nodes
  // need 18,036,018 bytes plus 8,008 for the coordinates. Doubles keep large products from
  // overflowing.
  const double needed = static_cast<double>(nx) * static_cast<double>(ny) * bytesPerNode +
                        8.0 * static_cast<double>(std::max(nx, ny));
  const double availableKb = AvailableMemoryKb();
  if (availableKb <= 0) return true;
  const double released = static_cast<double>(s_layerCells) * bytesPerNode +
                          4.0 * static_cast<double>(g_basicModelCapacity);
  return needed <= availableKb * 1024.0 + released;
}

uint64_t WorkBackupBuffersGeneration() { return s_backupGeneration; }

bool WorkGridHolds(int32_t nx, int32_t ny) {
  if (nx < 2 || ny < 2 || g_workHeightsA == nullptr) return false;
  const uint64_t x = static_cast<uint64_t>(nx), y = static_cast<uint64_t>(ny);
  // The recorded table lengths are not reset when a table is freed, so they count only together
  // with a pointer that is not null.
  return g_cellCoord != nullptr && g_workRowBuffer != nullptr && g_workSidePointsX != nullptr &&
         g_workSidePointsY != nullptr && g_polyPoints != nullptr && x * y <= s_layerCells &&
         std::max(x, y) <= s_cellCoordLength && 4 * x <= s_rowBufferBytes &&
         x + 2 <= s_sidePointsXLength && y + 2 <= s_sidePointsYLength &&
         std::max<uint64_t>(std::max(x, y), 300) + 3 <= s_polyPointsLength;
}

int32_t ReserveWorkTablesForShape(int32_t nx, int32_t ny) {
  if (nx < 2 || ny < 2) return 0;
  if (WorkGridHolds(nx, ny)) return 1;
  const uint64_t x = static_cast<uint64_t>(nx), y = static_cast<uint64_t>(ny);
  // The layers, coordinates and polygon points are not replaced here, so they must already be long
  // enough. Layers made for 100 x 200 can take 200 x 100, the same 20,000 nodes, but not 101 x
  // 200, which needs 20,200.
  if (g_workHeightsA == nullptr || x * y > s_layerCells || std::max(x, y) > s_cellCoordLength ||
      std::max<uint64_t>(std::max(x, y), 300) + 3 > s_polyPointsLength)
    return 0;
  // The new tables first; the old ones go only once all three exist.
  uint8_t* row = nullptr;
  platform::Point* sideX = nullptr;
  platform::Point* sideY = nullptr;
  const uint64_t rowBytes = std::max<uint64_t>(4 * x, 12);
  if (!AllocateHeap(row, rowBytes, "g_workRowBuffer") || !AllocateHeap(sideX, x + 2, "g_workSidePointsX") ||
      !AllocateHeap(sideY, y + 2, "g_workSidePointsY")) {
    FreeHeap(row);
    FreeHeap(sideX);
    FreeHeap(sideY);
    return 0;
  }
  FreeHeap(g_workRowBuffer);
  FreeHeap(g_workSidePointsX);
  FreeHeap(g_workSidePointsY);
  g_workRowBuffer = row;
  g_workSidePointsX = sideX;
  g_workSidePointsY = sideY;
  s_rowBufferBytes = rowBytes;
  s_sidePointsXLength = x + 2;
  s_sidePointsYLength = y + 2;
  // The capacities must follow the new tables. If 100 x 200 stayed recorded after a change to 200
  // x 100, a later ny of 200 would not count as growth and would reuse side points made for 100.
  g_workGridCapacityNx = nx;
  g_workGridCapacityNy = ny;
  return 1;
}

// Compares the new shape with the capacities, so these must not exceed what the buffers hold.
// Going from 100 x 200 to 200 x 100 frees the X side points and the row buffer but keeps the
// layers and the coordinates, as neither the node count nor the longest side grew.
void ReleaseWorkGridIfGrown() {
  // 64-bit copies, because a product such as 50,000 * 50,000 does not fit an int32_t.
  const int64_t nx = g_workNx, ny = g_workNy;
  const int64_t capacityNx = g_workGridCapacityNx, capacityNy = g_workGridCapacityNy;
  if (ny > capacityNy) FreeHeap(g_workSidePointsY);
  if (nx > capacityNx) {
    FreeHeap(g_workSidePointsX);
    FreeHeap(g_workRowBuffer);
  }
  if (nx * ny > capacityNx * capacityNy) ReleaseLayers();
  const int64_t largest = std::max(nx, ny);
  if (largest > std::max(capacityNx, capacityNy)) {
    FreeHeap(g_cellCoord);
    // Up to 300 nodes the minimum of 303 points is enough; 301 nodes need 304.
    if (largest >= 301) FreeHeap(g_polyPoints);
  }
}

// Layers kept for reuse still hold the previous work's values, so the caller must fill or clear
// them. g_workGridAllocated is also left for the caller to set.
int32_t AllocateWorkGrid(int32_t fillCoordinates) {
  if (g_workNx < 2 || g_workNy < 2) {
    FreeWorkGrid();
    return 0;
  }
  // Buffers of a grid that was never completed are not trusted for reuse.
  if (g_workGridAllocated)
    ReleaseWorkGridIfGrown();
  else
    ReleaseEverything();
  if (!AllocateMissingBuffers()) {
    FreeWorkGrid();
    return 0;
  }
  g_workGridCapacityNx = g_workNx;
  g_workGridCapacityNy = g_workNy;
  if (fillCoordinates) {
    const int32_t largest = std::max(g_workNx, g_workNy);
    // A product for each node and not a running sum, so rounding errors do not build up along the
    // axis.
    for (int32_t i = 0; i < largest; ++i) g_cellCoord[i] = i * g_workPitch;
  }
  return 1;
}

void UpdateDerivedWorkGeometry() {
  g_workLastIx = g_workNx - 1;
  g_workLastIy = g_workNy - 1;
  // A negative count cast to unsigned would become huge, so it is taken as 0.
  g_workCellCount = static_cast<uint64_t>(std::max(g_workNx, 0)) *
                    static_cast<uint64_t>(std::max(g_workNy, 0));
  g_workPitchSquared = g_workPitch * g_workPitch;
  if (g_cellCoord == nullptr) return;
  // The table may still have the old grid's length when this runs before AllocateWorkGrid, as in
  // DefineBlockWork: with 300 entries and a new side of 500, only 300 are written.
  const uint64_t filled = std::min<uint64_t>(std::max(g_workNx, g_workNy), s_cellCoordLength);
  for (uint64_t i = 0; i < filled; ++i) g_cellCoord[i] = static_cast<double>(i) * g_workPitch;
}

void FreeWorkGrid() {
  StopOffsetWorkers();  // no worker outlives the layers it reads and writes
  ReleaseEverything();
  // The capacities keep their old values, but with this flag at 0 the next AllocateWorkGrid does
  // not consult them and starts from empty buffers.
  g_workGridAllocated = 0;
  g_workState = 0;
}

int32_t AllocateBasicModelBuffer() {
  // A kept buffer still has its earlier heights and a new one has zeros, which count as a surface,
  // so the caller must write every node.
  if (g_basicModelHeights != nullptr && g_basicModelCapacity == g_workCellCount) return 1;
  FreeBasicModelBuffer();
  if (!AllocateHeap(g_basicModelHeights, g_workCellCount, "g_basicModelHeights")) return 0;
  g_basicModelCapacity = g_workCellCount;
  return 1;
}

void FreeBasicModelBuffer() {
  FreeHeap(g_basicModelHeights);
  // WorkGridFitsMemory counts this capacity as memory to be released, so it must drop to 0 with
  // the buffer.
  g_basicModelCapacity = 0;
}
