// What the program asks the system about itself: the version code and name,
// the processors, the memory figures, the other windows, and the desktop
// features (visual themes, composition, ideal processor) that this system
// answers as "not available".
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window.h"

extern int32_t g_windowsVersionCode;    // 200..299 after start-up; 200: not recognised
extern char g_windowsVersionName[64];   // the system's name for people
extern int32_t g_cpuCount;              // processors the system reports (>= 1)
extern int32_t g_idealProcessor;        // the command line's processor number, -1 none
extern int32_t g_uxThemeState;          // theme library: -1 not tried, 0 not available, 1 loaded

// Fills the version code, the name (nameSize bytes) and the service-pack
// text (servicePackSize bytes, "" when the system has none).
void GetWindowsVersionName(int32_t& code, char* name, size_t nameSize, char* servicePack,
                           size_t servicePackSize);

// The product code of the extended version information (24, 25, 124, 125,
// 30, 40, 41, 50, 51), 0 when there is none. flag is always 0.
int32_t GetWindowsProductCode(int32_t flag);

// Stores the processor count in g_cpuCount.
void GetProcessorInfo();

// The number of top-level windows other than window. write is always 0
// (no list file is written).
int32_t ListOtherWindows(platform::WindowHandle window, int32_t write);

// The memory status in KB: physical total and available, commit limit and
// what is left of it, the process's address space and what is left of it.
void GetMemoryStatusKb(double& totalPhysical, double& availablePhysical, double& totalPageFile,
                       double& availablePageFile, double& totalVirtual, double& availableVirtual);

// Gives a dialog with tab controls the themed tab background when a theme is
// active; FreeUxTheme releases the theme library at the end.
void EnableDialogTabTexture(platform::WindowHandle dialog);
void FreeUxTheme();

// isVistaOrLater is 1 for a version code in 240..299; compositionOn is 1
// when the desktop also reports composition on. Both 0 otherwise.
void DetectVistaAndComposition(int32_t& isVistaOrLater, int32_t& compositionOn);

// Would make g_idealProcessor the main thread's preferred processor; threads
// are not bound to processors on this system, so it changes nothing.
void SetMainThreadIdealProcessor();
