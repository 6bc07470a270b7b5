// TEMPORARY seams to modules that do not exist yet. Each one is a plain
// pointer that stays null until its owner sets it, and is replaced by a
// direct call when that owner arrives:
//   - the editor plug-in's setting entries (plug-in host),
//   - the plane selection of the NC state (SelectPlaneAxes),
//   - the main window's title (UpdateWindowTitle), the view's redraw of the
//     tool and the orientation tripod, the information panel (DrawInfoPanel),
//     the synchronisation plug-in's presence and the two sounds the table
//     watcher plays (toolchg.wav, workset.wav).
#pragma once

#include "platform/window.h"

// The editor plug-in's entries that are told the editor settings; each gets
// a pointer to the setting's text. Null when the plug-in or entry is missing.
struct EditorPluginSettingEntries {
  void (*execProgram)(char* text) = nullptr;  // VKEDITOREXECPROGRAM
  void (*execOption)(char* text) = nullptr;   // VKEDITOREXECOPTION
};
extern EditorPluginSettingEntries g_editorPluginSettingEntries;

// SelectPlaneAxes: turns the program plane g_planeCode into the machine plane
// and sets the plane axes.
extern void (*g_selectPlaneAxes)();

// UpdateWindowTitle: rebuilds the main window's title.
extern void (*g_updateWindowTitle)(platform::WindowHandle window);

// The view's redraw of the tool at the control point and of the orientation
// tripod (AcquireViewDC, RefreshToolArea, DrawOrientationTripod, ReleaseViewDC).
extern void (*g_redrawToolAndTripod)(platform::WindowHandle window);

// DrawInfoPanel: redraws the whole information panel.
extern void (*g_drawInfoPanel)();

// True when the synchronisation plug-in is loaded.
extern bool (*g_syncPluginLoaded)();

// Play the in-memory sounds g_soundToolChange and g_soundWorkSet once,
// asynchronously.
extern void (*g_playToolChangeSound)();
extern void (*g_playWorkSetSound)();
