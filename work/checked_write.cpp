/*
 * Takes a save from a caller's body function to a finished file. WriteFileChecked begins a
 * replacement, hands its stream to the body, then commits or abandons it and turns errno into a
 * result code. WriteItemsChecked, which a body can use for its output, goes through WriteItems,
 * where the hook takes the place of fwrite.
 */
#include "work/checked_write.h"

#include <algorithm>
#include <cerrno>

#include "platform/files.h"

size_t (*g_checkedWriteHook)(const void*, size_t, size_t, FILE*) = nullptr;

namespace {

size_t WriteItems(const void* items, size_t size, size_t count, FILE* stream) {
  if (g_checkedWriteHook != nullptr) return g_checkedWriteHook(items, size, count, stream);
  return std::fwrite(items, size, count, stream);
}

uint32_t FailureCode(int error) {
  return error == ENOMEM || error == ENOBUFS ? CHECKED_WRITE_NO_RESOURCES : CHECKED_WRITE_FAILED;
}

}  // namespace

bool WriteItemsChecked(const void* items, size_t size, size_t count, FILE* stream) {
  const auto* bytes = static_cast<const unsigned char*>(items);
  size_t done = WriteItems(bytes, size, count, stream);
  if (done == count) return true;
  // For count 1000 and a first write of 300, the rest goes out as 300, 300 and 100.
  size_t chunk = done > 0 ? done : 100;
  while (done < count) {
    const size_t written = WriteItems(bytes + done * size, size, std::min(chunk, count - done), stream);
    if (written == 0) return false;
    chunk = std::min(chunk, written);
    done += written;
  }
  return true;
}

uint32_t WriteFileChecked(const char* path, bool (*writeBody)(FILE* stream, void* context),
                          void* context) {
  platform::FileReplacement replacement;
  if (!platform::BeginFileReplacement(path, replacement)) return FailureCode(errno);
  if (!writeBody(replacement.stream, context)) {
    // Saved first, because abandoning the replacement may overwrite errno.
    const int error = errno;
    platform::AbandonFileReplacement(replacement);
    return FailureCode(error);
  }
  if (!platform::CommitFileReplacement(replacement)) return FailureCode(errno);
  return CHECKED_WRITE_DONE;
}
