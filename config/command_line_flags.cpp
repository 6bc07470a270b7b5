/*
 * Defines the command-line results, all starting at zero, so nothing counts as given until it is
 * set.
 */
#include "config/command_line_flags.h"

int32_t g_workFromCommandLine = 0;
int32_t g_startPointFromCommandLine = 0;
int32_t g_ttlFromCommandLine = 0;
int32_t g_ctlFromCommandLine = 0;
int32_t g_mtlFromCommandLine = 0;
int32_t g_windowRectFromCommandLine = 0;
int32_t g_commandLineTool = 0;
int32_t g_batchOffsetMode = 0;
int32_t g_noDisplay = 0;
