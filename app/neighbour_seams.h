// TEMPORARY seams of the command line and the unattended run to shell
// modules that do not exist yet. Each is replaced by the owner's own
// declaration when that module arrives:
//   - the file dialogs' plug-in suffix matching (MatchesExtensionList);
//   - the work loading's result flag for a command-line work file;
//   - for the keyboard: the mouse handling's zoom-rectangle and drag flags,
//     the image commands' copy and quick image of the view, the loading of
//     the Basic Model, and the panel's work extents.
#pragma once

#include <cstdint>
#include <string>

#include "platform/modules.h"
#include "platform/window.h"

// MatchesExtensionList: 1 when `name` ends with one of the ";"-separated
// entries of `list` (ASCII case ignored); an empty slot (no module) never
// matches. Null: no plug-in suffix matches.
extern int32_t (*g_matchesExtensionList)(const platform::Module& module, const std::string& name,
                                         const char* list);

// Set by the work load command: the command-line work file was found.
extern int32_t g_workCheckFile;

// ---- Keyboard's neighbours (TEMPORARY as well) ------------------------------
// The mouse handling: the zoom-rectangle flag (every key is ignored while it
// is set) and the light drag under way (keys past Ctrl ignored, as during
// the view drag of run_seams.h).
extern int32_t g_zoomRectMode;
extern int32_t g_lightDragging;

// The image commands' copy of the view to the clipboard and quick PNG image
// ("tmp.png" opened with the desktop's program). Null: nothing happens.
extern void (*g_copyViewToClipboard)(platform::WindowHandle window);
extern void (*g_saveQuickViewImage)(platform::WindowHandle window);

// The reference models: loads the named Basic Model; 1 loaded, 0 failed (it
// reports the failure itself). Null: the load fails.
extern int32_t (*g_loadReferenceModel)(platform::WindowHandle window);

// The information panel's work extents (draws nothing for now).
void ShowWorkExtents();
