// The shared cursors, pens and brushes.
#include "config/cursors_pens.h"

#include <initializer_list>

#include "config/cursor_pictures.h"
#include "config/main_window_objects.h"
#include "config/palette.h"
#include "config/settings.h"
#include "config/tool_assembly.h"
#include "platform/window.h"

// While this is nonzero, RestoreModeCursor picks a mode cursor instead of the arrow.
uint32_t g_viewSpinning = 0;

// The two system cursors hold usable ids even before LoadCursors runs; the resource cursors below
// start at 0 and must not be shown until then.
int g_arrowCursor = platform::CursorArrow;
int g_waitCursor = platform::CursorWait;
int g_cursor238, g_cursor239, g_cursor240, g_cursor241, g_cursor242, g_cursor243;
int g_cursor244, g_cursor245, g_cursor246, g_cursor247, g_cursor248, g_cursor249;
int g_cursor250, g_cursor251, g_cursor252, g_cursor253, g_cursor254, g_cursor255;
int g_cursor257, g_cursor258, g_cursor265, g_cursor266;

// Static storage starts every pen pointer at null, and MakePen relies on this when it passes the
// old value to DeletePen on the first run.
platform::Pen* g_nullPen;
platform::Pen* g_redPen;
platform::Pen* g_redDotPen;
platform::Pen* g_redWidePen;
platform::Pen* g_greenPen;
platform::Pen* g_greyPen;
platform::Pen* g_workPen;
platform::Pen* g_currentToolPen;
platform::Pen* g_toolSidePen;
platform::Pen* g_arborPen;
platform::Pen* g_attachmentPen;
platform::Pen* g_topPathPen;
platform::Pen* g_topPathDotPen;
platform::Pen* g_topPathDashDotPen;
platform::Pen* g_controlPathPen;
platform::Pen* g_controlPathDotPen;
platform::Pen* g_controlPathDashDotPen;
platform::Pen* g_cutPathPen;
platform::Pen* g_cutPathDotPen;
platform::Pen* g_cutPathDashDotPen;
platform::Pen* g_constructionPen;
platform::Pen* g_plusPen;
platform::Pen* g_minusPen;
platform::Pen* g_readPluginPathPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
platform::Pen* g_readPluginPathDotPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];
platform::Pen* g_readPluginPathDashDotPens[PLUGIN_SLOTS][PLUGIN_PATH_COLORS];

platform::Color g_toolTopPenColor;
platform::Brush* g_backgroundBrush;

namespace {

using platform::PenStyle;

// Ties a global to a resource number. The same number selects the picture and becomes the cursor's
// id in the window system.
struct CursorSlot {
  int* variable;
  int id;
};

// A cursor missing from this table would keep id 0, since LoadCursors assigns the resource globals
// only through it.
const CursorSlot kResourceCursors[] = {
    {&g_cursor238, 238}, {&g_cursor239, 239}, {&g_cursor240, 240}, {&g_cursor241, 241}, {&g_cursor242, 242},
    {&g_cursor243, 243}, {&g_cursor244, 244}, {&g_cursor245, 245}, {&g_cursor246, 246}, {&g_cursor247, 247},
    {&g_cursor248, 248}, {&g_cursor249, 249}, {&g_cursor250, 250}, {&g_cursor251, 251}, {&g_cursor252, 252},
    {&g_cursor253, 253}, {&g_cursor254, 254}, {&g_cursor255, 255}, {&g_cursor257, 257}, {&g_cursor258, 258},
    {&g_cursor265, 265}, {&g_cursor266, 266},
};

// A resource cursor that cannot be decoded shows the arrow.
void LoadCursors() {
  g_arrowCursor = platform::CursorArrow;
  g_waitCursor = platform::CursorWait;
  for (const CursorSlot& slot : kResourceCursors) {
    platform::CursorImage image;
    *slot.variable = platform::CursorArrow;
    // The arrow is stored before decoding, so a failed picture needs no further handling and its
    // number is never registered.
    if (!LoadCursorResource(slot.id, &image)) continue;
    // Registration comes before the assignment, so the variable takes the number only once the
    // window system knows it.
    platform::RegisterCursor(slot.id, image);
    *slot.variable = slot.id;
  }
}

// Makes a pen into its variable, deleting one made before.
void MakePen(platform::Pen*& pen, PenStyle style, int32_t width, platform::Color color) {
  // The old pen goes first, because overwriting the pointer would lose it. A copy of the pointer
  // held elsewhere is dangling after this.
  platform::DeletePen(pen);
  pen = platform::CreatePen(style, width, color);
}

// Clears the variable as well, so that a later MakePen or a second deletion does not meet the
// freed pen.
void DeletePenOf(platform::Pen*& pen) {
  platform::DeletePen(pen);
  pen = nullptr;
}

// A nonzero mode takes the fixed colour. Otherwise the pen number is range-checked before the
// lookup: pen 7 gives g_penColors[7], while -1 or 16 gives g_penColors[0].
platform::Color ToolTopPenColor() {
  if (g_toolTopColorMode != 0) return g_toolTopColor;
  int32_t pen = g_currentPen >= 0 && g_currentPen < 16 ? g_currentPen : 0;
  return g_penColors[pen];
}

// Copies the colour settings into pens at the moment of the call, so the settings have to be
// loaded before it.
void MakePens() {
  const platform::Color red = platform::Rgb(255, 0, 0);
  MakePen(g_nullPen, PenStyle::Null, 0, platform::Rgb(0, 0, 0));
  MakePen(g_redPen, PenStyle::Solid, 1, red);
  MakePen(g_redDotPen, PenStyle::Dot, 1, red);
  MakePen(g_redWidePen, PenStyle::Dot, 2, red);
  MakePen(g_greenPen, PenStyle::Solid, 1, platform::Rgb(0, 255, 0));
  MakePen(g_greyPen, PenStyle::Solid, 1, platform::Rgb(191, 191, 191));
  MakePen(g_workPen, PenStyle::Solid, 1, g_penColors[0]);
  // Stored first and then used for the pen, which keeps g_toolTopPenColor and g_currentToolPen in
  // agreement.
  g_toolTopPenColor = ToolTopPenColor();
  MakePen(g_currentToolPen, PenStyle::Solid, 1, g_toolTopPenColor);
  MakePen(g_toolSidePen, PenStyle::Solid, 1, g_toolSideColor);
  MakePen(g_arborPen, PenStyle::Solid, 1, g_arborColor);
  MakePen(g_attachmentPen, PenStyle::Solid, 1, g_attachmentColor);
  MakePen(g_topPathPen, PenStyle::Solid, 1, g_topPathColor);
  MakePen(g_topPathDotPen, PenStyle::Dot, 1, g_topPathColor);
  MakePen(g_topPathDashDotPen, PenStyle::DashDot, 1, g_topPathColor);
  MakePen(g_controlPathPen, PenStyle::Solid, 1, g_controlPathColor);
  MakePen(g_controlPathDotPen, PenStyle::Dot, 1, g_controlPathColor);
  MakePen(g_controlPathDashDotPen, PenStyle::DashDot, 1, g_controlPathColor);
  MakePen(g_cutPathPen, PenStyle::Solid, 1, g_cutPathColor);
  MakePen(g_cutPathDotPen, PenStyle::Dot, 1, g_cutPathColor);
  MakePen(g_cutPathDashDotPen, PenStyle::DashDot, 1, g_cutPathColor);
  MakePen(g_constructionPen, PenStyle::Solid, 1, g_constructionColor);
  MakePen(g_plusPen, PenStyle::Solid, 1, g_plusColor);
  MakePen(g_minusPen, PenStyle::Solid, 1, g_minusColor);
}

// Walks the whole table and not only the loaded plug-ins, so a repeated call also releases pens
// that are no longer wanted. With g_readPluginCount at 2, slot 2 and those after it get a count of
// 0 and lose their pens.
void MakeReadPluginPathPens() {
  for (int32_t i = 0; i < PLUGIN_SLOTS; ++i) {
    int32_t count = i < g_readPluginCount ? g_readPluginPathColorCounts[i] : 0;
    for (int32_t j = 0; j < PLUGIN_PATH_COLORS; ++j) {
      if (j >= count) {
        DeletePenOf(g_readPluginPathPens[i][j]);
        DeletePenOf(g_readPluginPathDotPens[i][j]);
        DeletePenOf(g_readPluginPathDashDotPens[i][j]);
        continue;
      }
      // Here j is below both count and PLUGIN_PATH_COLORS, so a count larger than the table's
      // width is cut off and not followed past the row.
      platform::Color color = g_readPluginPathColors[i][j];
      MakePen(g_readPluginPathPens[i][j], PenStyle::Solid, 1, color);
      MakePen(g_readPluginPathDotPens[i][j], PenStyle::Dot, 1, color);
      MakePen(g_readPluginPathDashDotPens[i][j], PenStyle::DashDot, 1, color);
    }
  }
}

// Object is deduced from both arguments, so passing the delete function of another type does not
// compile. The reference lets the caller's variable be nulled.
template <typename Object>
void DeleteObjectOf(Object*& object, bool (*remove)(Object*)) {
  remove(object);
  object = nullptr;
}

}  // namespace

// The first argument of CreateShadeBrushes is 50 times the group number: pen 15 goes to 750,
// directly below CHANGE1 at 800, which is group 16.
void FillShadePalette() {
  CreateShadeBrushes(0, g_penColors[0]);
  CreateShadeBrushes(800, g_changeColors[0]);
  CreateShadeBrushes(850, g_changeColors[1]);
  CreateShadeBrushes(900, g_changeColors[2]);
  // Only the groups of the current mode are filled. In mode 1, for example, this function does not
  // touch groups 4 to 15, so they keep what an earlier call gave them.
  if (g_colorMode == 0) {
    for (int32_t n = 1; n <= 15; ++n) CreateShadeBrushes(50 * n, g_penColors[n]);
  } else if (g_colorMode == 1) {
    CreateShadeBrushes(50, g_upCutColor);
    CreateShadeBrushes(100, g_downCutColor);
    CreateShadeBrushes(150, g_verticalCutColor);
  } else if (g_colorMode == 2) {
    CreateShadeBrushes(50, g_userColor);
  }
  CreateShadeBrushes(950, g_penkiColor);
  CreateShadeBrushes(1000, platform::Rgb(255, 0, 0));
}

// A repeated call replaces the pens and the background brush, as the old ones are deleted first.
// The returned brush still belongs to g_backgroundBrush and is deleted by DeleteGdiResources, so
// the caller must not delete it.
platform::Brush* CreateCursorsPensAndPalette() {
  LoadCursors();
  MakePens();
  MakeReadPluginPathPens();
  FillShadePalette();
  platform::DeleteBrush(g_backgroundBrush);
  g_backgroundBrush = platform::CreateSolidBrush(g_backgroundColor);
  return g_backgroundBrush;
}

void SetCursorTo(int cursor) { platform::SetCursor(cursor); }

void RestoreModeCursor() {
  if (g_viewSpinning == 0) {
    SetCursorTo(g_arrowCursor);
  } else {
    SetCursorTo(g_mouseMode == 11 ? g_cursor238 : g_cursor258);
  }
}

void DeleteGdiResources() {
  // The context goes before its bitmap, so the surface is not deleted while a live context may
  // still have it selected.
  platform::DeleteDeviceContext(g_backBufferDc);
  g_backBufferDc = nullptr;
  DeleteObjectOf(g_backBufferBitmap, platform::DeleteSurface);
  DeleteObjectOf(g_viewClipRgn, platform::DeleteRegion);
  DeleteObjectOf(g_controllerColorBrush, platform::DeleteBrush);
  DeleteObjectOf(g_backgroundBrush, platform::DeleteBrush);
  DeleteShadeBrushes();
  // Runs over every slot whatever g_readPluginCount says, so pens are released even if the count
  // fell after they were made.
  for (int32_t i = 0; i < PLUGIN_SLOTS; ++i) {
    for (int32_t j = 0; j < PLUGIN_PATH_COLORS; ++j) {
      DeletePenOf(g_readPluginPathDashDotPens[i][j]);
      DeletePenOf(g_readPluginPathDotPens[i][j]);
      DeletePenOf(g_readPluginPathPens[i][j]);
    }
  }
  // The list holds addresses of the variables, which lets DeletePenOf null the globals themselves.
  // A pen added to MakePens must be added here too, or it outlives this call.
  for (platform::Pen** pen : {&g_nullPen, &g_redWidePen, &g_redPen, &g_redDotPen, &g_greenPen, &g_greyPen,
                              &g_workPen, &g_currentToolPen, &g_toolSidePen, &g_arborPen, &g_attachmentPen,
                              &g_topPathPen, &g_topPathDotPen, &g_topPathDashDotPen, &g_controlPathPen,
                              &g_controlPathDotPen, &g_controlPathDashDotPen, &g_cutPathPen, &g_cutPathDotPen,
                              &g_cutPathDashDotPen, &g_constructionPen, &g_plusPen, &g_minusPen}) {
    DeletePenOf(*pen);
  }
  DeleteObjectOf(g_infoFont, platform::DeleteFont);
}
