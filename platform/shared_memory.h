// Named shared memory between processes: the work layers that partner
// programs read and write while a simulation runs, and the small blocks that
// partner instances meet in. Objects are POSIX shared memory, owner-only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

enum class SharedMemoryStatus {
  Ok,
  BadName,       // empty, "/" inside, "." or "..", a NUL byte, or too long
  BadSize,       // a size of 0 bytes
  ForeignOwner,  // an object of that name exists but belongs to another user
  NotShared,     // the name exists but is not a plain shared memory object
  OpenFailed,    // the system refused to create or open the object
  ResizeFailed,  // the object was smaller than asked and could not be grown
  MapFailed,     // the object could not be mapped
  NotFound,      // unlink: no object of that name
};

struct SharedMemory {
  void* data = nullptr;    // size bytes, readable and writable
  size_t size = 0;         // the mapped size: the size that was asked for
  bool newlyCreated = false;  // true: made by this call, all bytes 0;
                              // false: an object another holder made earlier
};

// True when the name may be handed to the system: not empty, no "/", no NUL,
// not "." or "..", at most 255 bytes. The layer adds the leading "/".
bool IsValidSharedMemoryName(std::string_view name);

// Creates the object "name" with owner-only access (0600), or opens it when
// it exists and belongs to this process's user, and maps `size` bytes of it.
// An existing object smaller than `size` is grown (its new bytes are 0); a
// larger one keeps its size. On failure `memory` is left empty.
SharedMemoryStatus OpenSharedMemory(std::string_view name, size_t size, SharedMemory& memory);

// Unmaps the block and empties `memory`. The object stays until it is
// unlinked; doing nothing for an empty `memory`.
void CloseSharedMemory(SharedMemory& memory);

// Removes the name: later opens get a new object, while mappings already
// made stay valid until they are closed.
SharedMemoryStatus UnlinkSharedMemory(std::string_view name);

}  // namespace platform
