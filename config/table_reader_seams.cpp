// TEMPORARY: see table_reader_seams.h.
#include "config/table_reader_seams.h"

void (*g_setCurrentTool)(int32_t tool, int32_t refreshDisplay, double pitch) = nullptr;
double g_toolCornerCentreZ = 0.0;
double g_toolProtrusion = 0.0;
AttachmentDefinition g_currentAttachment;
void (*g_allocateToolProfileBuffers)() = nullptr;
