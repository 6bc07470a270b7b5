// "alarm.txt": the list of the places where a compensated path could not be
// joined. The compensation opens it at its first entry of a run or data
// check; the end of the run or check closes it.
#pragma once

#include <cstdint>
#include <cstdio>

// The open "alarm.txt" of the current run or data check, or null.
extern FILE* g_alarmFile;

// Lists a corner that could not be joined under the radius offset: the block
// just read (its physical line number and its text as read, ending in its
// line feed). Under CHECK RADIUS OFFSET LIST or OPEN the first entry of a run
// opens "alarm.txt" in the current folder, replacing an earlier one, and
// writes its header; otherwise nothing is written (nor when the list cannot be opened).
void ListRadiusOffsetInterference(double radiusOffset, int32_t lineNumber, const char* lineText);

// Clears the run's radius-offset interference flag and, when "alarm.txt" is
// open, closes and forgets it; with CHECK RADIUS OFFSET OPEN and a display it
// is then opened with the desktop's default program.
void CloseAlarmList();
