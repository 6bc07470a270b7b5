// The pens the overlays and the tool outline draw with, each in a colour of
// its own so that a recorded call tells which pen drew it.
#pragma once

#include "config/cursors_pens.h"
#include "platform/canvas.h"

// Three pens share RED and three share PATH, so for these a test must also compare style and
// width: red is solid 1, dotted 1 or dotted 2, and the path is solid, dotted or dash-dotted.
inline constexpr platform::Color RED = platform::Rgb(255, 0, 0);
inline constexpr platform::Color GREEN = platform::Rgb(0, 255, 0);
inline constexpr platform::Color WORK_LINE = platform::Rgb(200, 200, 210);
inline constexpr platform::Color TOOL_TOP = platform::Rgb(255, 255, 0);
inline constexpr platform::Color TOOL_SIDE = platform::Rgb(0, 255, 255);
inline constexpr platform::Color ARBOR = platform::Rgb(255, 128, 0);
inline constexpr platform::Color ATTACHMENT = platform::Rgb(128, 0, 255);
inline constexpr platform::Color CONSTRUCTION = platform::Rgb(255, 255, 255);
inline constexpr platform::Color PATH = platform::Rgb(0, 128, 255);
inline constexpr platform::Color PLUS = platform::Rgb(255, 0, 128);
inline constexpr platform::Color MINUS = platform::Rgb(0, 128, 128);

// Overwrites the global pens without releasing earlier ones, so each call needs a
// DeleteOverlayPens before the next.
inline void CreateOverlayPens() {
  using platform::CreatePen;
  using platform::PenStyle;
  g_redPen = CreatePen(PenStyle::Solid, 1, RED);
  g_redDotPen = CreatePen(PenStyle::Dot, 1, RED);
  g_greenPen = CreatePen(PenStyle::Solid, 1, GREEN);
  g_workPen = CreatePen(PenStyle::Solid, 1, WORK_LINE);
  g_currentToolPen = CreatePen(PenStyle::Solid, 1, TOOL_TOP);
  // A plain colour kept equal to that of g_currentToolPen; it owns nothing and is therefore absent
  // from the deletion list.
  g_toolTopPenColor = TOOL_TOP;
  g_toolSidePen = CreatePen(PenStyle::Solid, 1, TOOL_SIDE);
  g_arborPen = CreatePen(PenStyle::Solid, 1, ARBOR);
  g_attachmentPen = CreatePen(PenStyle::Solid, 1, ATTACHMENT);
  g_constructionPen = CreatePen(PenStyle::Solid, 1, CONSTRUCTION);
  g_cutPathPen = CreatePen(PenStyle::Solid, 1, PATH);
  g_cutPathDotPen = CreatePen(PenStyle::Dot, 1, PATH);
  g_cutPathDashDotPen = CreatePen(PenStyle::DashDot, 1, PATH);
  // Dotted although two wide; the boundary box and the highlighted light line are recognised by
  // exactly this pair.
  g_redWidePen = CreatePen(PenStyle::Dot, 2, RED);
  g_plusPen = CreatePen(PenStyle::Solid, 1, PLUS);
  g_minusPen = CreatePen(PenStyle::Solid, 1, MINUS);
}

// Select another pen into the device context first, as the fixtures do with the stock null pen, so
// that no pen is deleted while selected. The list holds addresses so that the globals themselves
// can be reset, and a pen added above must be added here too.
inline void DeleteOverlayPens() {
  for (platform::Pen** pen : {&g_redPen, &g_redDotPen, &g_greenPen, &g_workPen, &g_currentToolPen,
                              &g_toolSidePen, &g_arborPen, &g_attachmentPen, &g_constructionPen,
                              &g_cutPathPen, &g_cutPathDotPen, &g_cutPathDashDotPen, &g_redWidePen,
                              &g_plusPen, &g_minusPen}) {
    platform::DeletePen(*pen);
    *pen = nullptr;
  }
}
