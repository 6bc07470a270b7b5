// The keys that start something elsewhere: the function keys F1 to F9 (help,
// the setting files in their editors, the run commands) and the letter keys
// E, Y, N, H and X (commands of the menu, a second instance of the program).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/window.h"

// F1 to F9: true when the key was taken (F8 and F9 only with their
// simulator plug-in; without a selected NC program F5 to F9 do nothing).
bool HandleFunctionKey(platform::WindowHandle window, uint32_t virtualKey);

// E, Y, N, H, X: true when the key was taken (Y only with the mesh off).
bool HandleLetterKey(platform::WindowHandle window, char32_t character);

// Starts a second instance: the program's own file with the [ExecSelf]
// options as its arguments, in the start-up folder, never through a shell.
void StartSecondInstance();

// An option text as separate arguments: split at blanks, a pair of double
// quotes keeps its blanks inside one argument (the quotes themselves go).
std::vector<std::string> SplitOptionWords(const std::string& text);
