// Settings from the settings file and the start-up paths.
#pragma once

// The program file's folder, ending in a separator.
extern char g_programDir[256];
