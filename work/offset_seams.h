// TEMPORARY seam: the offset workers of the work model are not written yet.
// Until they arrive no offset worker can be started, so the Normal mode of
// the difference painting starts none and marks nothing.
#pragma once

#include <cstdint>

// Would start the offset of source by distance into target on the offset
// workers: always 0 (nothing started, target untouched) for now.
int32_t StartOffsetThreads(const float* source, float distance, float* target);
