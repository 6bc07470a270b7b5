// One output file of a run, written through a temporary file beside its
// target: the target appears (or is replaced) only when the whole file was
// written, so a failed or interrupted write never leaves half a file. A file
// that cannot be created, or whose writes fail, is noted for the exit status
// with its path and the reason, and logged when alarms go to the log; a
// failed write of an interactive run is also shown in a box.
#pragma once

#include <cstddef>
#include <cstdio>

#include "platform/files.h"

struct RunOutputFile {
  platform::FileReplacement replacement;
  bool written = false;  // the last close put the whole file in place
};

// Joins folder and name into path (size bytes) and creates the temporary
// file for it. Null (the failure noted) when the path does not fit or the
// file cannot be created; else the stream to write to.
FILE* BeginRunOutput(RunOutputFile& output, const char* folder, const char* name, char* path, size_t size);

// Puts the written file in place when every write succeeded; otherwise
// removes it and reports the failure. Nothing when the output is not open.
void EndRunOutput(RunOutputFile& output);

// Removes an open output's temporary file without a report; written := false.
void DropRunOutput(RunOutputFile& output);
