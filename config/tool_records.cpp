/*
 * Owns the storage that the table readers fill and share through global pointers and records. The
 * per-magazine arrays are allocated and released as one set with a common entry count, so one slot
 * number is valid in each of them. A set that comes out incomplete is released whole before a
 * smaller one is tried.
 */
#include "config/tool_records.h"

#include <algorithm>
#include <new>

#include "config/settings.h"

uint8_t* g_toolUsed = nullptr;
ToolDefinition* g_toolDefinitions = nullptr;
ToolLength* g_toolLengths = nullptr;
ArborDefinition* g_toolArbors = nullptr;
FeedOptimizeTable* g_toolFeedOptimize = nullptr;
ToolLimit* g_toolLimits = nullptr;
float* g_toolShift = nullptr;
int32_t* g_toolPen = nullptr;

ArborDefinition g_arbor;
AttachmentDefinition g_attachments[MAX_ATTACHMENTS + 1];
int32_t g_attachmentNumbers[MAX_ATTACHMENTS + 1];
int32_t g_attachmentCount = 0;
int32_t g_initialAttachment = 0;
int32_t g_highestMagazine = MIN_HIGHEST_MAGAZINE;
int32_t g_activeToolNo = 1;

namespace {

// Value-initialised array of count entries, null when the memory is missing.
template <typename T>
T* NewArray(size_t count) {
  return new (std::nothrow) T[count]();
}

template <typename T>
void DeleteArray(T*& array) {
  delete[] array;
  // Null makes a repeated release harmless, and ReadToolTable tests for it before touching the
  // slots.
  array = nullptr;
}

// The largest array first: a request too large fails before the smaller
// ones have been cleared.
bool AllocateArrays(size_t count) {
  g_toolFeedOptimize = NewArray<FeedOptimizeTable>(count);
  if (g_toolFeedOptimize == nullptr) return false;
  g_toolArbors = NewArray<ArborDefinition>(count);
  g_toolDefinitions = NewArray<ToolDefinition>(count);
  g_toolLengths = NewArray<ToolLength>(count);
  g_toolLimits = NewArray<ToolLimit>(count);
  g_toolUsed = NewArray<uint8_t>(count);
  g_toolShift = NewArray<float>(count);
  g_toolPen = NewArray<int32_t>(count);
  // A false result can leave some arrays allocated; the caller has to release them.
  return g_toolUsed != nullptr && g_toolDefinitions != nullptr && g_toolLengths != nullptr &&
         g_toolArbors != nullptr && g_toolFeedOptimize != nullptr && g_toolLimits != nullptr &&
         g_toolShift != nullptr && g_toolPen != nullptr;
}

}  // namespace

void AllocateToolArrays() {
  FreeToolArrays();
  // The extra entry is slot 0: a g_maxMagazine of 5 gives 12 entries, 200 gives 201.
  size_t count = static_cast<size_t>(std::max(g_maxMagazine, MIN_HIGHEST_MAGAZINE)) + 1;
  if (AllocateArrays(count)) return;
  FreeToolArrays();
  // Loops run to g_maxMagazine, so the old bound would overrun the 12 entries taken next.
  g_maxMagazine = 0;
  if (!AllocateArrays(MIN_HIGHEST_MAGAZINE + 1)) FreeToolArrays();
}

void FreeToolArrays() {
  DeleteArray(g_toolUsed);
  DeleteArray(g_toolDefinitions);
  DeleteArray(g_toolLengths);
  DeleteArray(g_toolArbors);
  DeleteArray(g_toolFeedOptimize);
  DeleteArray(g_toolLimits);
  DeleteArray(g_toolShift);
  DeleteArray(g_toolPen);
}
