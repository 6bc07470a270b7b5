// What the work grid's allocation keeps beside the buffers, for the backup and
// the readers that must know how long the layers really are, and the hook
// through which tests watch and fail the allocations.
#pragma once

#include <cstddef>
#include <cstdint>

// The number of nodes the layers were allocated for (0 when there are none).
// It can be larger than g_workCellCount after a work of fewer nodes reused
// them.
uint64_t WorkLayerCells();

// True when every layer and table is long enough for an nx x ny grid (the
// buffers as they are now, whatever the capacities say).
bool WorkGridHolds(int32_t nx, int32_t ny);

// True when the layers and tables of an nx x ny work fit the memory this
// machine has available now (the smaller of the free physical memory and the
// process's free address space), the current layers and the Basic Model
// counted as free since a new work releases or reuses them. Loads ask this
// before they release anything; true when the system gives no figure.
bool WorkGridFitsMemory(int64_t nx, int64_t ny);

// True when a buffer of `bytes` fits the memory available now (as above,
// nothing counted as released); true when the system gives no figure.
bool BufferFitsMemory(double bytes);

// Makes the tables that depend on the grid's shape (the DMF row buffer and
// the side points) fit an nx x ny grid of no more nodes than the layers hold
// and no longer side than the coordinate table, allocating the new tables
// before the old ones go: 1 when the grid then fits (the layers and their
// contents untouched), 0 when it cannot, with nothing changed.
int32_t ReserveWorkTablesForShape(int32_t nx, int32_t ny);
// A zeroed scratch buffer of count elements of `size` bytes for the work's
// operations (model grids, copies), asked of g_workAllocationHook under
// `buffer`; null when it cannot be had. Freed with FreeWorkScratch.
void* AllocateWorkScratch(uint64_t count, size_t size, const char* buffer);
void FreeWorkScratch(void* scratch);

// Counts the allocations of the B pair: a backup taken before the count
// changed lies in buffers that no longer hold it.
uint64_t WorkBackupBuffersGeneration();

// Asked before every allocation of a work buffer or mapping, with the
// buffer's variable name ("g_workHeightsA", "g_polyPoints", ...) and its size
// in bytes. Returning false makes that allocation fail. Null (the default):
// every allocation goes ahead.
extern bool (*g_workAllocationHook)(const char* buffer, uint64_t bytes);
