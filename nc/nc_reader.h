// The NC line reader: hands the interpreter one block at a time, a line of
// the NC program in g_lineBuffer or one record of the active reader plug-in
// in the record fields of g_nc. A text line is counted, followed in the
// editor, added to the progress, rewritten by the REPLACE rules, checked
// under CODE CHECK, dropped when an optional-skip switch says so, and ends in
// exactly one line feed. A line of any length is read whole (g_lineBuffer
// grows to hold it), so every word is read as written and the line number
// always counts the file's lines.
#pragma once

#include <cstdint>

// Opens path "rb" as the NC program (closing one still open). False when it
// cannot be opened.
bool OpenNcFile(const char* path);
// Closes the NC program; reading then ends the data.
void CloseNcFile();

// Reads the next block. 1 when one is ready; 0 at the end of the data
// (g_nc.ncEndState 1 with cycle or corner sub-moves pending, else 2, and G90)
// or on error 4 or 5 of this line, or 8 of a reader record (g_nc.ncError). A held line (g_running)
// is handed out again without reading.
int32_t ReadNextNcBlock();

// Applies the REPLACE rules to the line in g_lineBuffer: matches are found on
// the unchanged line from left to right, the first rule in table order at a
// position, compared without regard to case, never overlapping. lineLength
// changes by the change of the line's length; the buffer grows as the line
// does, keeping room for a line feed.
void ApplyReplaceTable(int32_t& lineLength);

// CODE CHECK of line: up to two trailing CR/LF are not examined, inside a
// comment only ")" is; a character outside CHECK CHAR (digits always pass)
// gives error 4, a second decimal point in a word error 5 (a letter "A".."Z"
// or "#" starts a new word). Returns 1 with g_nc.ncError, the 1-based column
// and (error 4) g_nc.invalidCharacter set; 0 when the line passes.
int32_t CheckNcLineCharacters(const char* line, int32_t& column);

// 1 when the line in g_lineBuffer starts with "/" and its switch is set:
// "/1".."/9" that switch, any other "/" switch 0.
int32_t IsOptionalBlockSkipped();

// 1 when the run is to stop at the line in g_lineBuffer: a pending
// g_stopAtNextBlock (cleared), STOP OPTION SINGLE (plug-in records too),
// NORMAL when the last M word of the line is M0, M01 when it is M0 or M1
// (each comment on the way is offered to ReadToolFromNcComment), DEFINE when
// a STOP CHARACTER word occurs in the line.
int32_t CheckStopCondition();

// 1 when line is a start-code line: its first character is EOR, or a blank
// followed by EOR. Never with a blank EOR or with a reader plug-in active.
int32_t IsStartCodeLine(const char* line);

// value * g_ncUnit rounded half away from zero (ToNcUnits).
int32_t RoundToNcUnits(double value);

// 1 when the tracked editor shows the selected NC program.
extern int32_t g_editorShowsNc;
