// The Load Work command: the work from a DMF, STL or ".DME" file, from a
// load plug-in's format, or a block from the command line's work box; and
// the steps every command that puts a new work in place shares (a block
// from a box, the tool's start point, the view and sound of a new work).
#pragma once

#include <cstdint>

#include "config/path_size.h"
#include "platform/window.h"
#include "work/stl_reader.h"

// The kind of the work file: 1 DMF, 2 STL text, 3 STL binary little-endian,
// 4 STL binary big-endian, 6, 7, 8 load plug-in slot 0, 1, 2, 101 ".DME".
extern int32_t g_workFileType;
// 1 when the command line's work file was found, 0 when the probe failed
// (the unattended run ends then).
extern int32_t g_workCheckFile;
// The name the Save Image command offers: the loaded work's file name
// without its extension.
extern char g_imageFileName[256];
// The work file the last Load Work command refused: its path, " - " and the
// reason (the text the log shows after the time); empty when that command
// refused no file. The unattended run goes no further after a refusal.
extern char g_workLoadRefusal[PATH_BUFFER_SIZE + 256];

constexpr int32_t WORK_KIND_DMF = 1;
constexpr int32_t WORK_KIND_PLUGIN = 6;  // + load plug-in slot
constexpr int32_t WORK_KIND_DME = 101;

// The kind of a work path by its end: ".DMF" 1, a load plug-in slot whose
// list matches 6..8, ".DME" 101, else 2 (case ignored).
int32_t WorkKindOfPath(const char* path);

// CMD_LOAD_WORK, and CMD_LOAD_WORK_SWING and CMD_LOAD_WORK_REVERSE, which
// load the work turned about an axis or reversed (g_openForSwing,
// g_reversePressOnLoad; the command line sets them for CMD_LOAD_WORK).
// Returns 1 when a command-line work file was not found.
intptr_t LoadWorkCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);

enum class BlockResult {
  Built,     // the box is the work: a never-cut block, backup taken
  Refused,   // no grid at this pitch for the box (pitch not above 0, too many
             // nodes); the work and the pitches are as they were
  NoMemory,  // the allocation failed; there is no work
};
// A block from the box: the pitch chosen for it, the current tool made fit
// the pitch, nx and ny by max(2, trunc(extent / pitch + 1.5)), base Z the
// box's minimum Z and top Z its maximum Z.
BlockResult BuildBlockWork(const double boxMin[3], const double boxMax[3]);

// The box "Memory over! Try again!" / "Work Size" and the view cleared; in
// an unattended run with nobody to answer it, the log's failure line instead
// (the work's path, or "Work Size" for a block).
void ReportWorkSizeFailure(platform::WindowHandle window);

// A failure of a model load or a difference step: a box with text and
// caption (top-most, OK), or in an unattended run that logs its failures (or
// without display) the log's failure line for path with caption and text.
void ReportWorkFailure(platform::WindowHandle window, const char* path, const char* text, const char* caption);

// Places the tool on a new work by a control point mode: 0 over the origin
// at the top, 1 raised to the top when below it, 2 at the point.
void PlaceToolOnNewWork(int32_t mode, const double point[3]);

// The pitch setting, and with the automatic move pitch the move pitch,
// follow the work's pitch (after a DMF load or a swap with the backup).
void FollowWorkPitch();

// Shows a new work: view rotation, zoom fitted, grid projected and a full
// repaint (not without display), "workset.wav" with sound on, and the menu
// check marks.
void ShowNewWork(platform::WindowHandle window, bool playWorkSetSound);

// A box, or in an unattended run that ends by itself (also with a step of 5
// or more, or a pending offset, paint or pen-removal step) the log's failure
// line: the path, then "The Work data does not exist.".
void ReportWorkMissing(platform::WindowHandle window, const char* path);
