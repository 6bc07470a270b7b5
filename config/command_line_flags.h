// What the command line gave that the settings reader and the tables read:
// while a "from command line" flag is set, the settings reader leaves the
// matching keys alone.
#pragma once

#include <cstdint>

extern int32_t g_workFromCommandLine;        // a work file or work box was named
extern int32_t g_startPointFromCommandLine;  // a start point was given
extern int32_t g_ttlFromCommandLine;         // a tool table was named (in g_ttlPath)
extern int32_t g_ctlFromCommandLine;         // a controller table was named (g_ctlPath)
extern int32_t g_mtlFromCommandLine;         // a machine table was named (g_mtlPath)
extern int32_t g_windowRectFromCommandLine;  // a window rectangle was given
extern int32_t g_commandLineTool;            // the initial tool given with the tool table (0 none)
// The single work operation (0 none).
extern int32_t g_batchOffsetMode;       // 11, 12 Z; 1, 2, 3 N; 21, 22, 23 H
// Run without display: the window stays minimised and nothing is painted.
extern int32_t g_noDisplay;
