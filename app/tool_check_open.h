// The opening of the tool-check report at the start of a run: its name by
// "NAMING MODE(LENGTH)", its folder, the append or create mode and its
// first line. The lines themselves are written per tool by WriteToolCheckLine.
#pragma once

#include <cstddef>
#include <string>

// The report's path for the NC program at ncPath: FIXED "length.txt", AUTO
// the program's path with "_length.txt" in place of its extension, otherwise
// the first check at its report level in the language's name; FIXED and the
// check names in "Target_LENGTHdir".
std::string ToolCheckReportPath(const char* ncPath);

// Opens the report when a check is at its report level (OUTPUT) and the run
// mode is below 4; a report that cannot be opened is left out without a
// message. Resets the tool-check maxima and g_toolCutInRun.
void OpenToolCheckReport();
