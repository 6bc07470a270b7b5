// A reader plug-in (family vkread) in place of the NC text: opening the
// program through it (tool 0, its length and arbor, the start point) and
// reading one motion record per call.
#pragma once

#include <cstdint>

// Opens g_ncPath through the active reader plug-in (VKREADOPEN) and takes
// the tool it gives as tool 0 and the tool in use, its length and arbor,
// then the start point as the position of everything. Called after
// ResetNcInterpreter. 1 when the plug-in has VKREADSTARTPOINT and the point
// was taken; 0 otherwise. A start point that is not finite or lies beyond
// the move range is NC error 8 and is not taken.
int32_t OpenNcThroughReaderPlugin();

// One VKREADPATH call of the active reader plug-in into the record fields
// of g_nc; delivered 0 when no record came (or no reader entry is there).
// The line text is kept as UTF-8 (converted from code page 932 when it is
// not), at most 255 bytes cut on a character boundary. A delivered move
// whose end (or an arc's centre) is not finite or lies beyond the move
// range sets NC error 8.
void ReadPluginPathRecord(int32_t& delivered);

// The same call with the motion and the end into the side record
// (g_nc.panelRecordMotion, g_nc.panelRecordEnd) and every other output into
// the record fields.
void ReadPluginPathRecordSide(int32_t& delivered);
