// Large pages for big zeroed blocks: the work grid's layers are touched
// node by node on the first run, and faulting them in 2 MB pages instead of
// 4 kB ones takes a few hundred page faults instead of tens of thousands.
#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back the whole 2 MB pages inside the block with large
// pages when they are first touched. Only a hint: nothing changes when the
// system has none to give or the block is smaller than one.
void AdviseLargePages(void* data, size_t bytes);

}  // namespace platform
