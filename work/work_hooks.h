// What the work asks of the layers above it: the shell's progress display
// while a long file is read, the NC state's work coordinate origin, which the
// backup keeps with the work, and the view, which follows a new or resized
// work. The shell fills the table at start-up; an entry left empty does
// nothing.
#pragma once

#include <cstdint>

#include "config/config_hooks.h"
#include "platform/window.h"

struct WorkHooks {
  // Starts the display of one operation over `total` units (useTotal 0: the
  // size in bytes of the file at path) with the caption of the language.
  void (*startProgress)(platform::WindowHandle window, int32_t useTotal, uint64_t total, const char* path,
                        const char* japanese, const char* english) = nullptr;
  void (*addProgress)(int32_t n) = nullptr;
  void (*updateProgress)(int32_t force) = nullptr;
  void (*endProgress)() = nullptr;
  // Copies the NC state's work coordinate origin into origin, or swaps it
  // with origin.
  void (*copyNcWorkOrigin)(double origin[3]) = nullptr;
  void (*swapNcWorkOrigin)(double origin[3]) = nullptr;
  // The view of a work just defined or loaded: rotation centre, eye distance
  // and the discoloration bands the user did not set.
  void (*initializeViewForWork)() = nullptr;
  // A failure of a model load or a difference step for the user: a box with
  // text and caption (top-most, OK, no icon), or in an unattended run the
  // log's failure line for path (status 2).
  void (*reportFailure)(platform::WindowHandle window, const char* path, const char* text,
                        const char* caption) = nullptr;
  // The view of a work whose grid changed size: the displayed lattice anew,
  // the view centre kept on the same part of the work.
  void (*followResizedWork)(const double oldOrigin[2]) = nullptr;
};
extern WorkHooks g_workHooks;
