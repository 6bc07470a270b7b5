// TEMPORARY: see run_seams.h.
#include "app/run_seams.h"

RunSeamCalls g_runSeamCalls;
