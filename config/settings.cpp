/*
 * Defines the fixed buffer for the program's folder: 255 characters plus the terminating zero.
 */
#include "config/settings.h"

char g_programDir[256] = "";
