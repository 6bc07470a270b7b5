// Why the Load Work command refused a work file, as the user reads it (in
// the language of the settings): the reason a box or the log shows beside
// the file's path.
#pragma once

#include "work/work_load.h"

struct WorkLoadRefusal {
  const char* reason;  // the text that follows the path
  bool memory;         // "Memory over! Try again!": the grid does not fit the memory
};

// The refusal of a DMF load that did not give Loaded.
WorkLoadRefusal DmfLoadRefusal(DmfLoadResult result, DmfFault fault);

// The refusal of an STL or ".DME" load that did not give Loaded.
WorkLoadRefusal StlLoadRefusal(StlLoadResult result);

// A grid that does not fit the node counts or the memory.
WorkLoadRefusal MemoryRefusal();
