/*
 * Defines the path buffer, empty at start: 255 characters plus terminator.
 */
#include "work/export_path.h"

char g_exportPath[256] = "";
