#include "app/neighbour_seams.h"

int32_t (*g_matchesExtensionList)(const platform::Module& module, const std::string& name,
                                  const char* list) = nullptr;
int32_t g_workCheckFile = 0;
