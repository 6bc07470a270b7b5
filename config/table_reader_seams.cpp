// TEMPORARY: see table_reader_seams.h.
#include "config/table_reader_seams.h"

void (*g_allocateToolProfileBuffers)() = nullptr;
