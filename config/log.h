// The log file "vornak.log" of unattended runs. An entry is one line: it
// begins with the time stamp and a text and stays open for what writers add
// to it (the alarms of a run) until it is ended by its line feed. Whatever
// happens, the log holds whole lines in the order they were begun.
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
// folder, one level); shows nothing. A log already open stays as it is, with
// its open entry. Returns the stream, or null when the log cannot be opened
// (noted for the exit status as a log not written).
FILE* OpenLogFile();

// Begins an entry "YYYY/MM/DD hh:mm:ss：text" with the current local time
// (kept in g_logTime), after ending the open one. Does nothing while the log
// is closed.
void WriteLogLine(const char* text);

// Adds text to the open entry; with none open, begins one with lead first.
void AppendLogEntry(const char* lead, const char* text);

// Ends the open entry with its line feed; nothing when none is open.
void EndLogEntry();

// Ends the open entry, closes g_logFile and sets it to null. A log whose
// writes or close failed is noted for the exit status as not written.
void CloseLogFile();

// Why the unattended run fails: a whole entry "path - message" (after the
// open one, which is ended first) in the log, opened for it when closed and
// then closed again; noted for the exit status with that text (status 2),
// also when the log cannot be written.
void LogPathMessage(const char* path, const char* message);
