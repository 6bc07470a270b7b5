// The work side of the commands that replace the work: defining a block from
// the work box and loading a DMF file. The shell's commands call these and
// show the messages; nothing here talks to the user.
#pragma once

#include <cstdint>

#include "work/dmf_file.h"
#include "work/stl_import.h"

enum class DmfLoadResult {
  Loaded,      // the file is the work now (state 1, or 2 in share mode or for a grid)
  NotOpened,   // the file cannot be opened; the work is as it was
  Refused,     // the file is no DMF work this system can read (see DmfFault); the work is as it was
  TooLarge,    // the grid needs more memory than is available; the work is as it was
  NoMemory,    // the grid could not be allocated; there is no work (state 0)
  ReadFailed,  // the file changed while it was read; there is no work (state 0)
};

// Defines a block from g_workBoxMin/Max: the pitch chosen (ChooseWorkPitch),
// the geometry, the grid allocated, the layers cleared, the block filled with
// the top Z (InitializeWorkAndView) and marked allocated, the backup taken.
// 1 done; 0 when the box gives no grid at this pitch (work unchanged) or the
// allocation failed (no work).
int32_t DefineBlockWork();

// Loads the DMF file at path as the work: the whole file checked and the
// grid's memory compared with the memory available before anything is
// released or allocated, the layers read, the work completed
// (InitializeWorkAndView, the clamp to the base Z with "STL FILTER") and
// marked allocated. *fault (when given) says why a file was refused.
DmfLoadResult LoadDmfWork(const char* path, DmfFault* fault = nullptr);

enum class StlLoadResult {
  Loaded,          // the file is the work now (state 2)
  NotOpened,       // the file cannot be opened; the work is as it was
  NoVertices,      // the file holds no vertex; the work is as it was
  BadCoordinates,  // a coordinate is no finite number; the work is as it was
  TooLarge,        // the grid does not fit the node counts or the memory available; the work is as it was
  FileCut,         // a binary file holds fewer triangles than its head says; the work is as it was
  TextCut,         // a text file ends before its "endsolid" line; the work is as it was
  NoMemory,        // the grid could not be allocated; there is no work (state 0)
  ReadFailed,      // the file could not be opened again for its second pass; no work
};

// Loads the STL (or DME) file at path of the given kind as the work: the
// first pass, the grid allocated, the heights rasterised, attributes and line
// numbers cleared, the work completed (InitializeWorkAndView), the drop-outs
// filled with "STL FILTER", and the work marked allocated. The shell draws
// the wireframe afterwards when "STL CHECK" asks for it.
StlLoadResult LoadStlWork(platform::WindowHandle window, StlKind kind, const char* path);
