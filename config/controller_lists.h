// The list values of the controller table: REPLACE, CHECK RADIUS OFFSET,
// STOP CHARACTER and WAIT M-CODE, and the clean-up of the wait M codes'
// synchronisation files. Each reader takes the line and the index just after
// its key.
#pragma once

#include <cstdint>

// Adds one replace rule from the line's first two double-quoted texts (either
// may be empty); a line without any quote adds none. At most 30 rules.
void ReadReplaceRule(const char* line, int32_t index);

// Sets the CHECK RADIUS OFFSET flags from the words STOP, LIST, OPEN, PENKI
// joined with "+".
void ReadCheckRadiusOffset(const char* line, int32_t index);

// Appends the words after the first "=" (split at blanks, tabs and commas)
// to the stop words; a word longer than 10 bytes is cut on a character
// boundary, words beyond the 20th are dropped.
void ReadStopCharacters(const char* line, int32_t index);

// Appends the M codes of a list such as "100, fileA, 101": a number opens an
// entry named "waitfile", a word names the last entry's file (at most 14
// bytes; only a plain file name is taken). At most 10 entries.
void ReadWaitMCodes(const char* line, int32_t index);

// Deletes the synchronisation file of each wait M code when it is a regular
// file in the current folder.
void DeleteStaleWaitFiles();

// Clears the replace rules, stop words and wait M codes.
void ClearControllerLists();
