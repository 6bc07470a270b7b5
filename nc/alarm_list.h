// "alarm.txt": the list of the places where a compensated path could not be
// joined. The compensation opens it at its first entry of a run or data
// check; the end of the run or check closes it.
#pragma once

#include <cstdio>

// The open "alarm.txt" of the current run or data check, or null.
extern FILE* g_alarmFile;

// Clears the run's radius-offset interference flag and, when "alarm.txt" is
// open, closes and forgets it; with CHECK RADIUS OFFSET OPEN and a display it
// is then opened with the desktop's default program.
void CloseAlarmList();
