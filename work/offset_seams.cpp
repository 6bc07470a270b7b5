/*
 * Answers each start request with 0 and touches neither buffer.
 */
#include "work/offset_seams.h"

int32_t StartOffsetThreads(const float*, float, float*) { return 0; }
