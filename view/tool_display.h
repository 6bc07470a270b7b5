// The tool display window's contents: the tool in use as a scaled side view
// with its numbers, the parameter column and the window caption, and the
// strip of 11 magazine pockets around the selected tool. Drawn through the
// window's own DC on the UI thread; nothing in no-display mode. Each tool
// drawn is made current with pitch 0 for its exact envelope, and the tool in
// use is made current again at the end.
#pragma once

#include <cstdint>
#include <string>

#include "config/tool_records.h"
#include "config/tool_table.h"
#include "platform/canvas.h"

// The window's rectangles (client pixels), set where the window is made.
constexpr int32_t MAGAZINE_POCKETS = 11;
constexpr int32_t READY_POCKET = 5;  // the pocket of the selected tool
extern platform::Rect g_toolShapeRect;
extern platform::Rect g_magazinePocketRects[MAGAZINE_POCKETS];

// The tool shown in pocket 5 when it is not the tool in use; -1 none yet.
extern int32_t g_readyToolNo;

// The first thirteen parameter labels (Japanese, or English with the English
// text file): diameter, corner radius, E-w, F-h, bottom and side angle, flute
// length, protrusion, TopR, Cp-w, Lu, Lt, Ds.
constexpr int TOOL_DISPLAY_LABEL_COUNT = 13;
extern std::string g_toolDisplayLabels[TOOL_DISPLAY_LABEL_COUNT];

// The magazine number pocket i shows: the selected tool in pocket 5, its
// neighbours around it, wrapping over the highest magazine number.
int32_t PocketTool(int32_t pocket);

// g_readyToolNo back to its start value.
void ResetToolDisplayState();

// The parameter column beside the shape rectangle, and the window caption.
void DrawToolParameterPanel(platform::DeviceContext* dc, const platform::Rect& shape, int32_t toolNo,
                            const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor);
// The side view of one tool (the current tool's envelope) inside rect; its
// diameter and number. Nothing for a slot without tool.
void DrawToolShape(platform::DeviceContext* dc, const platform::Rect& rect, int32_t toolNo,
                   const ToolDefinition& tool, const ToolLength& length, const ArborDefinition& arbor,
                   float shift, int32_t pen);
// Redraws the window g_toolDisplayWindow: modes 1 and 3 also the tool in use
// and its parameters, every mode the magazine strip.
void DrawToolDisplay(int32_t mode);
// The same drawing on a given DC of the window.
void DrawToolDisplayOn(platform::DeviceContext* dc, int32_t mode);
