// The Qt backend as a module of its own ("vornak_qt.so" in the program's
// folder), so that a run without display never loads the GUI libraries. The
// module is loaded by absolute path from the folder of /proc/self/exe, never
// through a search path or the current folder.
#pragma once

#include <string>

namespace platform {

// The module's file name and the name of its installing entry,
// bool (int* argc, char** argv).
inline constexpr const char* QT_MODULE_NAME = "vornak_qt.so";
inline constexpr const char* QT_MODULE_ENTRY = "VornakInstallQtBackend";

// True when a display may be reachable: QT_QPA_PLATFORM, DISPLAY or
// WAYLAND_DISPLAY is set and not empty.
bool DisplayReachable();

// Loads the module from the program's folder and installs the Qt backend on
// the calling thread (argc and argv must outlive it). False when the module
// cannot be loaded (error then says why) or the backend not installed.
bool InstallQtBackendModule(int& argc, char** argv, std::string* error);

}  // namespace platform
