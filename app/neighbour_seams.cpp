#include "app/neighbour_seams.h"

int32_t (*g_matchesExtensionList)(const platform::Module& module, const std::string& name,
                                  const char* list) = nullptr;
int32_t g_workCheckFile = 0;

int32_t g_zoomRectMode = 0;
int32_t g_lightDragging = 0;
void (*g_copyViewToClipboard)(platform::WindowHandle) = nullptr;
void (*g_saveQuickViewImage)(platform::WindowHandle) = nullptr;
int32_t (*g_loadReferenceModel)(platform::WindowHandle) = nullptr;
void ShowWorkExtents() {}
