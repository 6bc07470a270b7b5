// The controller table reader. The settings it fills are declared in
// config/controller_settings.h and config/axis_mapping.h.
#pragma once

// Resets every controller setting to its default (apart from the name, the R
// tolerance, the smooth angle, the G73/G83 D values and the F memories, which
// a read keeps), then reads g_ctlPath over them: g_ctlStatus 1, or -1 when the
// file cannot be opened. Afterwards deletes the stale synchronisation files of
// the wait M codes, builds the panel's axis labels, computes the plane codes
// and selects the plane axes of INITIAL PLANE (after a failed open as well).
void ReadControllerTable();

// Releases the texts of the replace rules; the count becomes 0.
void FreeControllerReplaceRules();
