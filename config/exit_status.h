// The exit status of an unattended run that ends by itself, as diff gives
// it: 0 when the requested output and the log were written and the log lists
// no alarm, 1 when they were written and the log lists alarms or NC errors,
// 2 when the requested output or the log was not written. Whatever writes
// the log or an output notes here what went wrong, with the text of its log
// line; the program's end prints the text that explains the status.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr int32_t EXIT_STATUS_CLEAN = 0;
inline constexpr int32_t EXIT_STATUS_ALARMS = 1;
inline constexpr int32_t EXIT_STATUS_FAILED = 2;

// Raises the status to `status` (it never falls). The first text noted at
// the highest status so far is the one that explains it.
void NoteExitStatus(int32_t status, const std::string& text);

// The run stops short of its output: status 2, explained by what was noted
// before (the cause of the stop), or by text when nothing was.
void NoteRunStopped(const std::string& text);

int32_t ExitStatus();

// Prints "vornak: <text>" and a line feed on out unless the status is 0;
// returns the status.
int32_t ReportExitStatus(FILE* out);

// Back to status 0 with no text.
void ResetExitStatus();
