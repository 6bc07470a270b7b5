// The dialogs that edit the controller table's memories the NC interpreter
// applies: the tool length (H) or radius (D) offsets with their wear, and the
// work coordinates G54..G59 and G54.1 P1..P194. Each shows its table in pages
// on a tab control, edits a working copy, copies it back on OK (answer 1) and,
// with "Modify CTL-File" on and a value really changed, has the controller
// table rewritten. Cancel answers 0 and leaves the tables as they were.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The "Modify CTL-File" box of both dialogs: toggled at the click, kept across
// dialogs and after Cancel, 1 at program start and never stored.
extern int32_t g_modifyCtlFile;
// Which table the tool offset dialog edits: 1 the H codes, 0 the D codes.
extern int32_t g_offsetDialogHCode;

intptr_t ShowToolOffsetDialog(platform::WindowHandle owner);
intptr_t ShowWorkCoordinateDialog(platform::WindowHandle owner);
