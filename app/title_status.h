// The main window's title and the status bar's parts 2 to 9.
#pragma once

#include <string>
#include <vector>

#include "platform/window.h"
#include "cutting/run_state.h"

// The longest title, in bytes (cut on a character boundary).
constexpr size_t WINDOW_TITLE_LIMIT = 255;

// The title from the current state: machine, NC program, work, tables and
// the running operation.
std::string BuildWindowTitle();
// Rebuilds the window's title, unless the progress display or a partner wait owns it.
void UpdateWindowTitle(platform::WindowHandle window);
// Rebuilds status parts 2 to 9 when a work exists.
void UpdateStatusBar();
// The ten part edges for a client width: 140, 190, 190 + trunc(k·d/8), the last -1.
std::vector<int> StatusBarPartEdges(int clientWidth);
