#include "platform/shared_memory.h"

#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr size_t kMaxNameBytes = 255;  // one file name in the shared memory folder
constexpr int kOpenAttempts = 8;       // create/open races with a partner unlinking

std::string SystemName(std::string_view name) {
  std::string systemName = "/";
  systemName.append(name);
  return systemName;
}

// Opens the object, creating it when missing. Creation uses O_EXCL so that
// "newly created" is certain; an object unlinked between the two tries is
// simply tried again.
int CreateOrOpen(const std::string& systemName, bool& created) {
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    int fd = shm_open(systemName.c_str(), O_RDWR | O_CREAT | O_EXCL, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
      created = true;
      return fd;
    }
    if (errno != EEXIST) return -1;
    fd = shm_open(systemName.c_str(), O_RDWR, 0);
    if (fd >= 0) {
      created = false;
      return fd;
    }
    if (errno != ENOENT) return -1;
  }
  return -1;
}

// Checks owner and kind, keeps access owner-only and grows a short object.
SharedMemoryStatus PrepareObject(int fd, size_t size) {
  struct stat info {};
  if (fstat(fd, &info) != 0) return SharedMemoryStatus::OpenFailed;
  if (info.st_uid != geteuid()) return SharedMemoryStatus::ForeignOwner;
  if (!S_ISREG(info.st_mode)) return SharedMemoryStatus::NotShared;
  if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0 && fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
    return SharedMemoryStatus::OpenFailed;
  }
  if (static_cast<unsigned long long>(info.st_size) < size &&
      ftruncate(fd, static_cast<off_t>(size)) != 0) {
    return SharedMemoryStatus::ResizeFailed;
  }
  return SharedMemoryStatus::Ok;
}

}  // namespace

bool IsValidSharedMemoryName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameBytes) return false;
  if (name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

SharedMemoryStatus OpenSharedMemory(std::string_view name, size_t size, SharedMemory& memory) {
  memory = SharedMemory{};
  if (!IsValidSharedMemoryName(name)) return SharedMemoryStatus::BadName;
  if (size == 0) return SharedMemoryStatus::BadSize;
  if (size > static_cast<size_t>(std::numeric_limits<off_t>::max())) {
    return SharedMemoryStatus::ResizeFailed;
  }

  const std::string systemName = SystemName(name);
  bool created = false;
  int fd = CreateOrOpen(systemName, created);
  if (fd < 0) return SharedMemoryStatus::OpenFailed;

  SharedMemoryStatus status = PrepareObject(fd, size);
  void* data = MAP_FAILED;
  if (status == SharedMemoryStatus::Ok) {
    data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) status = SharedMemoryStatus::MapFailed;
  }
  close(fd);  // the mapping keeps the object alive
  if (status != SharedMemoryStatus::Ok) {
    // An object made by this call and never handed out is removed again.
    if (created) shm_unlink(systemName.c_str());
    return status;
  }
  memory.data = data;
  memory.size = size;
  memory.newlyCreated = created;
  return SharedMemoryStatus::Ok;
}

void CloseSharedMemory(SharedMemory& memory) {
  if (memory.data != nullptr) munmap(memory.data, memory.size);
  memory = SharedMemory{};
}

SharedMemoryStatus UnlinkSharedMemory(std::string_view name) {
  if (!IsValidSharedMemoryName(name)) return SharedMemoryStatus::BadName;
  if (shm_unlink(SystemName(name).c_str()) == 0) return SharedMemoryStatus::Ok;
  return errno == ENOENT ? SharedMemoryStatus::NotFound : SharedMemoryStatus::OpenFailed;
}

}  // namespace platform
