// Digit grouping of the figures the dialogs show (memory sizes, node counts).
#pragma once

// Rewrites a decimal number string in place with "," between groups of three
// characters counted from the right end, none before the first character.
// The string holds at most 18 characters (a longer one is left as it is);
// the buffer has room for 5 more.
void InsertThousandsSeparators(char* text);
