// The Save Work command (interactive, or unattended with the kind in lparam)
// with the save plug-in protocol, and the Define Work command that builds a
// block from two corners.
#pragma once

#include <cstdint>

#include "platform/window.h"
#include "work/export_path.h"

// The save format: 1 DMF, 2 STL text, 3 STL binary Intel, 4 STL binary
// Motorola, 5 VRML facets, 6 VRML grid points, 7..9 save plug-in slot 0..2.
extern int32_t g_workSaveKind;

// CMD_SAVE_WORK: lparam 0 asks with the save dialog; 1..9 saves that kind to
// g_exportPath without asking (a bare name goes to the settings' work
// folder), failures then going to the log instead of a box.
intptr_t SaveWorkCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
// CMD_DEFINE_WORK: the block from the "Define Work" dialog's box.
intptr_t DefineWorkCommand(platform::WindowHandle window, uint32_t id, uintptr_t wparam, intptr_t lparam);
