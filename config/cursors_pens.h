// The cursors, pens and brushes every drawing part shares, created once at
// start-up from the colour settings and deleted at exit. Pens are not
// recreated when a colour setting changes later.
#pragma once

#include <cstdint>

#include "config/plugins.h"
#include "platform/canvas.h"

// ---- Cursors: ids of the window system, set by CreateCursorsPensAndPalette.
extern int g_arrowCursor;  // the system arrow
extern int g_waitCursor;   // the system hourglass
extern int g_cursor238, g_cursor239, g_cursor240, g_cursor241, g_cursor242, g_cursor243;
extern int g_cursor244, g_cursor245, g_cursor246, g_cursor247, g_cursor248, g_cursor249;
extern int g_cursor250, g_cursor251, g_cursor252, g_cursor253, g_cursor254, g_cursor255;
extern int g_cursor257, g_cursor258, g_cursor265, g_cursor266;

// ---- Pens, in the order they are made.
extern platform::Pen* g_nullPen;          // no outline
extern platform::Pen* g_redPen;           // solid, 1, RGB(255,0,0)
extern platform::Pen* g_redDotPen;        // dotted, 1, red
extern platform::Pen* g_redWidePen;       // dotted, 2, red (a styled pen of width 2 draws solid)
extern platform::Pen* g_greenPen;         // solid, 1, RGB(0,255,0)
extern platform::Pen* g_greyPen;          // solid, 1, RGB(191,191,191)
extern platform::Pen* g_workPen;          // "WORK COLOR"
extern platform::Pen* g_currentToolPen;   // g_toolTopPenColor; the current tool replaces it
extern platform::Pen* g_toolSidePen;      // "TOOL-SIDE COLOR"
extern platform::Pen* g_arborPen;         // "ARBOR COLOR"
extern platform::Pen* g_attachmentPen;    // "ATTACHMENT COLOR"
extern platform::Pen* g_topPathPen;       // "TOP-PATH COLOR": solid, dotted, dash-dot
extern platform::Pen* g_topPathDotPen;
extern platform::Pen* g_topPathDashDotPen;
extern platform::Pen* g_controlPathPen;   // "CONTROL-PATH COLOR"
extern platform::Pen* g_controlPathDotPen;
extern platform::Pen* g_controlPathDashDotPen;
extern platform::Pen* g_cutPathPen;       // "CUT-PATH COLOR"
extern platform::Pen* g_cutPathDotPen;
extern platform::Pen* g_cutPathDashDotPen;
extern platform::Pen* g_constructionPen;  // "CONSTRUCTION COLOR"
extern platform::Pen* g_plusPen;          // "PLUS COLOR"
extern platform::Pen* g_minusPen;         // "MINUS COLOR"
// Path pens of read plug-in i, colour j (null for j at or above its count).
extern platform::Pen* g_readPluginPathPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
extern platform::Pen* g_readPluginPathDotPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
extern platform::Pen* g_readPluginPathDashDotPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];

// The colour of g_currentToolPen: with "TOOL-TOP COLOR MODE" PEN the colour
// of the current tool's pen (a pen number outside 0..15 takes the work
// colour), otherwise "TOOL-TOP COLOR".
extern platform::Color g_toolTopPenColor;
// Solid brush of "BACKGROUND".
extern platform::Brush* g_backgroundBrush;

// Registers and takes the 2 system and 22 resource cursors, makes the pens,
// the read plug-ins' path pens, the shade palette by colour mode and the
// background brush. Returns the background brush.
platform::Brush* CreateCursorsPensAndPalette();

// Fills the shade palette from the colour settings: group 0 the work colour,
// 16..18 CHANGE1..3, by "COLOR MODE" 1..15 the pens (0), 1..3 the cut
// directions (1) or 1 the user colour (2), 19 penki, 20 pure red.
void FillShadePalette();

// Shows the cursor.
void SetCursorTo(int cursor);
// The arrow while the view is not spinning, else cursor 238 in mouse mode 11
// and 258 in any other mode.
void RestoreModeCursor();

// Deletes the main window's back buffer, clip region and controller brush,
// the background brush, the palette, the path pens, every pen above and the
// panel font, leaving each variable null. Null entries are skipped.
void DeleteGdiResources();

// 1 while the view keeps spinning after a fast drag.
extern uint32_t g_viewSpinning;
