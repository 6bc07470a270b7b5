// The link to the external text editor: starting an editor on a file, the
// NC program opened in the configured editor, and the editor kept on the NC
// line while it follows a run. The editor plug-in's entries (vkeditor) take
// precedence where present. Every start goes through an argument list, never
// a shell; nothing here waits for another program. UI thread only.
//
// The editor kind g_editorKind (config/settings.h) and the follow flag
// g_editorShowsNc (nc/nc_reader.h) live with their readers.
#pragma once

#include <cstdint>

#include "config/path_size.h"

#include "config/settings.h"
#include "nc/nc_reader.h"
#include "platform/window.h"

// The timer of the editor window search and how long the search goes on.
constexpr uint32_t TIMER_EDITOR_SEARCH = 7;
constexpr uint32_t EDITOR_SEARCH_PERIOD_MS = 100;
constexpr uint32_t EDITOR_SEARCH_LIMIT_MS = 5000;

// The editor's window once found (0: none), the path of the NC program it
// shows, and the command that makes Hidemaru or Maruo run the jump macro.
extern uint64_t g_editorWindow;
extern char g_editorShownFile[PATH_BUFFER_SIZE];
extern int32_t g_editorMacroCommand;

// The editor state back to its start (no window, nothing shown, no search).
void ResetEditorLink();

// Starts `program` on `file`, the file as one argument. "notepad" (or
// "notepad.exe", any case) opens the file with the desktop's default
// program; a name with a folder separator is started by its path, any
// other through the PATH search.
void LaunchWithEditor(platform::WindowHandle window, const char* program, const char* file);

// Opens the selected NC program in EXEC_PROGRAM with the EXEC_OPTION
// arguments ("%1" the path, "%2" the line), then looks for the editor's
// window so that it can follow the run; with the plug-in's FINDWINDOW the
// plug-in is asked instead.
void OpenNcInEditor(platform::WindowHandle window);
// One step of the editor's window search (the search timer's handler).
void OnEditorSearchTimer(platform::WindowHandle window);

// Keeps the following editor on the NC line just read: line 1 its top,
// any other line one line down.
void StepEditorLine(int32_t editorKind, int32_t line);
// Makes the following editor jump to a line (progress: the bytes read).
void JumpEditorToLine(int32_t editorKind, int32_t line, uint32_t progress);
// Writes the Hidemaru/Maruo jump macro for the line (kind 1 only).
void WriteEditorJumpMacro(int32_t editorKind, int32_t line);
// Closes the followed editor at the end of the program.
void CloseEditor(int32_t editorKind);
