// The table change watcher: notices that a setting table was saved since it
// was read (the user edits the tables beside the running program), tells the
// user, reads it again and brings the screen up to date.
#pragma once

#include <cstdint>

#include "platform/window.h"

// 0 before the main window enables the watcher, 1 ready, 2 while a check runs.
extern int32_t g_tableWatchState;

// In state 1 and while the current folder is still the start-up folder
// (g_currentDir, compared exactly: folder names differ by case here): checks
// the tool, arbor, controller and machine tables in this order. A table whose
// last-write time differs from the one its reader stored is announced in a
// box owned by window and read again once the box is answered; a tool,
// controller or machine table its reader could not open is reported once
// (its status becomes 0). A write time that cannot be read counts as
// unchanged. State 2 during the check keeps the boxes' and repaints'
// messages from starting another one.
void ReloadChangedTables(platform::WindowHandle window);

// Reports the first of the tool, controller and machine tables whose reader
// did not read it (its status is not 1: not found, or found missing and
// reported since) in the table's own message, "The TTL-file is not found."
// and the like: a box owned by window, or with toLog the log's failure line
// "<table path> - <message>". False when all three were read.
bool ReportUnreadTable(platform::WindowHandle window, int32_t toLog);

// What follows a read of each table, from the watcher or a table command:
// tool table: title, "toolchg.wav", the tool display window and the tool in
// the view; controller table: its name brush made again, "workset.wav", the
// whole client area repainted; machine table: the current tool rebuilt
// (display flag 1 and pitch 0, then flag 0 and the work pitch), the panel
// with the partner plug-in, title, "workset.wav", tool display and tool.
void AfterToolTableRead(platform::WindowHandle window);
void AfterControllerTableRead(platform::WindowHandle window);
void AfterMachineTableRead(platform::WindowHandle window);
// The tool display window repainted, and with a work and the tool display
// on the tool and the tripod drawn again in the view.
void RefreshShownTool(platform::WindowHandle window);
// The brush of the controller's name colour made again.
void RemakeControllerBrush();
