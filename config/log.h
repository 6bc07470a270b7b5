// The log file "vornak.log" of unattended runs. Entries are time-stamped and
// carry no line end of their own: writers append to g_logFile after an entry
// and put the line end themselves.
#pragma once

#include <cstdio>

#include "platform/clock.h"

// The open log stream, null while the log is closed.
extern FILE* g_logFile;
// The local time of the last log entry.
extern platform::LocalTime g_logTime;
// The log's folder ([OUTPUTdata] "Target_LOGdir"); empty means the current folder.
extern char g_logFolder[256];

// Opens g_logFolder/vornak.log for appending into g_logFile (creating a missing
// folder, one level); shows nothing. Returns the stream or null.
FILE* OpenLogFile();

// Writes "YYYY/MM/DD hh:mm:ss：text" with the current local time (kept in
// g_logTime). Does nothing while the log is closed.
void WriteLogLine(const char* text);

// Closes g_logFile and sets it to null.
void CloseLogFile();

// One whole entry in a log opened and closed for it: the time-stamped path,
// " - ", the message and a line feed.
void LogPathMessage(const char* path, const char* message);
