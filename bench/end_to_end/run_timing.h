// Where an unattended run spends its time, measured inside the program: the
// benchmark runs the program's own start, run and exit in a child process
// (RunProgramTimed) with its entries into NC interpretation, the cutting
// kernel, drawing and the run's block loop wrapped at link time (the
// benchmark alone is linked with these wrappers; the program is not).
#pragma once

#include <string>
#include <vector>

// The split of one run: shares of the child's whole time (exclusive: a
// kernel call inside the block loop counts for the kernel only), the
// longest single kernel call and the run's time slice.
struct RunTiming {
  double interpretation = 0.0, kernel = 0.0, drawing = 0.0, runLoop = 0.0, other = 0.0;  // fractions
  double longestKernelMs = 0.0;
  int sliceMs = 0;
  int status = 0;  // the program's exit status, -1 when the child failed
};

// Runs the program (as build/bin/vornak would, without display) with these
// arguments in `folder`, in a forked child, and returns its timing.
RunTiming RunProgramTimed(const std::string& folder, const std::vector<std::string>& args);
