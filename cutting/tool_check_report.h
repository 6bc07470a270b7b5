// The tool-check report and the limit reports of a run.
//
// The tool-check report holds, per tool that cut, the protrusion, under-neck
// and flute lengths and the chip width the NC program needed (the checks at
// their report level "OUTPUT"). The run start names and opens it; a line is
// written at each tool change and at the end of the run.
//
// The limit reports "limitp.txt" (LIMIT P tools) and "limitsp.txt" (LIMITS P)
// list the steps at which such a tool exceeded its limit: "T%02d" at a tool
// change, "%d:X%fY%fZ%f:%f" with "(V)", "(U)", "(D)" or "(A)" per record.
#pragma once

#include <cstdint>
#include <cstdio>

// The tool-check report of the run and its path.
extern FILE* g_toolCheckFile;
extern char g_toolCheckReportPath[256];
// The limit report of the run: its stream, its kind (1 "limitp.txt",
// 2 "limitsp.txt") and the record lines written to it in this run.
extern FILE* g_limitReportFile;
extern int32_t g_limitReportKind;
extern int32_t g_limitReportLines;
// 1 while the current tool has cut since its last report line.
extern int32_t g_toolCutInRun;

// 1 when a check is at its report level (1) and the run mode is below 4: the
// run has a tool-check report.
int32_t ToolCheckReportWanted();

// Writes the current tool's line when a check is at its report level, the
// run mode is below 4, the tool cut and the report is open; then clears
// g_toolCutInRun and the needed lengths.
void WriteToolCheckLine();

// Creates the limit report for the limit type of tool `magazineNo` (11 LIMIT P
// "limitp.txt", 12 LIMITS P "limitsp.txt", in the current folder, replacing
// an earlier file) and sets the record count to 0; other types do nothing.
void OpenToolLimitReport(int32_t magazineNo);

// Closes the tool-check report when open; with openWithShell it is then
// opened with the desktop's default program.
void CloseToolCheckReport(int32_t openWithShell);

// Closes the limit report when open; with openWithShell, and when record
// lines were written to it, it is then opened with the desktop's default
// program.
void CloseToolLimitReport(int32_t openWithShell);
