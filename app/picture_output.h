// What the main window shows, taken out of the program: printed, saved as a
// PNG file, saved as "tmp.png" and opened at once, copied to the clipboard;
// and the path picked with the mouse written as an NC program. Every picture
// is the view rectangle of the back buffer, refined first when the view is
// thinned and the user agrees, with the tool and the orientation tripod
// drawn into it. UI thread only.
#pragma once

#include <cstdint>

#include "platform/common_dialogs.h"
#include "platform/window.h"

// The print set-up, kept from the first print until the main window goes;
// 1 once the default printer's set-up was fetched.
extern platform::PrintSetup g_printSetup;
extern int32_t g_printSetupFetched;

// Registers the handlers of CMD_PRINT, CMD_SAVE_IMAGE and CMD_NC_OUTPUT.
void RegisterPictureCommandHandlers();
// Forgets the print set-up (WM_DESTROY).
void ReleasePrintSetup();

// Ctrl+P: the view as "tmp.png" in the current folder, opened with the
// desktop's program. Ctrl+C: the view as a bitmap on the clipboard. The key
// handler checks the work, the window in front and Ctrl.
void SaveQuickViewImage(platform::WindowHandle window);
void CopyViewToClipboard(platform::WindowHandle window);
