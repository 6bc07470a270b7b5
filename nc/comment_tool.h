// Tool 0 from the NC-comment plug-in ("rizavar"): the file-level entries
// read the selected NC program as a whole, the line-level entries one
// comment line. What a module answers becomes tool 0 with its length and
// arbor, and the tool in use.
#pragma once

#include <cstdint>

// 1 while the NC-comment plug-in is switched on (its menu item is marked
// while off).
extern int32_t g_ncCommentPluginEnabled;

// The file-level tool of the NC program g_ncPath (RIZAVARTOOLF, then
// RIZAVARTOOLLENF and RIZAVARARBORF on what it left). Only with the TOOLF
// entry and the plug-in switched on. A tool found sets g_ncFileToolFound and
// g_ncFileToolLengthFound, so that it outlasts the reset before each run.
void ReadToolFromNcFile();

// The line-level tool of the comment line in g_lineBuffer (RIZAVARTOOL, then
// RIZAVARTOOLLEN and RIZAVARARBOR), each entry asked until it answers 2 in
// the run. Only with the TOOL entry, the plug-in switched on and the program
// read as text.
void ReadToolFromNcComment();
