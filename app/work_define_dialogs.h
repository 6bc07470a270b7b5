// The dialogs that set up a new work and the tool's start point: the work
// definition (corners, pitch, where the tool starts), the work and moving
// pitches, the control point's three coordinates, and the note that tells
// whether the active work coordinate system is offset from the machine's.
#pragma once

#include <cstdint>

#include "platform/window.h"

// The control point dialog's working copy: the caller fills it before the
// dialog opens and reads it back after OK.
extern double g_controlPointEdit[3];

// g_workBoxMin, g_workBoxMax and g_workPitchSetting at OK (a pitch of 0 or
// less is refused with the pitch warning and the dialog stays open); the
// control point mode at its click; the specified point, with its settings
// file entry, at the control point dialog's OK.
intptr_t ShowDefineWorkDialog(platform::WindowHandle owner);

// The work pitch, the automatic pitch's cell count and minimum, the moving
// pitch and its rate at OK, when the work pitch is above 0 and the moving
// pitch not below 0; the two automatic flags at their click.
intptr_t ShowPitchDialog(platform::WindowHandle owner);

// g_controlPointEdit at OK.
intptr_t ShowControlPointDialog(platform::WindowHandle owner);

// Opens the control basis note at `client` (pixels of the owner's client
// area), closing an earlier one; it ends at a command or a mouse button
// pressed or released inside it. CloseControlBasisNote ends it from outside.
void OpenControlBasisNote(platform::WindowHandle owner, platform::Point client);
void CloseControlBasisNote();
// The open note, or kNoWindow.
platform::WindowHandle ControlBasisNote();
