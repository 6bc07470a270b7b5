// Tool data that an NC program brings along (NC comments, reader plug-ins).
#pragma once

#include <cstdint>

// 1 when the open NC file defined tool 0 itself (kept across the reset).
extern int32_t g_ncFileToolFound;
// 1 when the open NC file defined the length of tool 0 itself.
extern int32_t g_ncFileToolLengthFound;
// 1 while a length defined by the NC program stands for the tool in use;
// making a tool of the tool table current clears it.
extern int32_t g_ncToolLengthDefined;
// The answers of the comment-line tool, tool-length and arbor entries in this
// run; 2 means the entry is not asked again.
extern int32_t g_commentToolAnswer;
extern int32_t g_commentToolLengthAnswer;
extern int32_t g_commentArborAnswer;
