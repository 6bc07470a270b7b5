// Text in rectangles and status-text cells, through the backend's font hook.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/canvas_internal.h"
#include "platform/font_renderer.h"

namespace platform {
namespace {

// Null stands for the default renderer, so read it through CurrentFontRenderer, which makes that
// substitution. Nothing here deletes the renderer, so one that was set must stay alive until it is
// replaced.
FontRenderer* g_fontRenderer = nullptr;

// Positions are worked out in 64 bits and clamped at the end, so a rectangle near the int32 limits
// sticks to the limit instead of wrapping to the opposite side.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Left edge of a text of the given width aligned in [left, right).
int32_t AlignedLeft(int64_t left, int64_t right, int64_t width, TextAlign align) {
  switch (align) {
    case TextAlign::Left: return Saturate(left);
    // With left 10, right 110 and width 40 this gives 10 + 60 / 2 = 40. A width of 140 gives 10 -
    // 40 / 2 = -10: too long a text overhangs both sides equally and the clip cuts it.
    case TextAlign::Center: return Saturate(left + (right - left - width) / 2);
    case TextAlign::Right: return Saturate(right - width);
  }
  return Saturate(left);
}

// Draws one line aligned in rect, centred vertically, cut at clip.
void DrawAligned(DeviceContext* dc, const Rect& rect, const Rect& clip, std::string_view text, TextAlign align,
                 bool opaque) {
  FontRenderer* renderer = CurrentFontRenderer();
  const FontSpec& font = dc->font->spec;
  FontMetrics metrics = renderer->Metrics(font);
  int32_t width = renderer->TextWidth(font, text);
  int32_t x = AlignedLeft(rect.left, rect.right, width, align);
  int32_t y = Saturate(rect.top + (int64_t{rect.bottom} - rect.top - metrics.height) / 2);
  if (RectIsEmpty(clip)) return;
  if (opaque) {
    // The background covers only the extent of the text, not the whole rectangle.
    Rect box{x, y, Saturate(int64_t{x} + width), Saturate(int64_t{y} + metrics.height)};
    FillRectRaw(dc->surface, clip, box, ColorToPixel(dc->backgroundColor));
  }
  if (!text.empty()) renderer->DrawText(dc->surface, font, x, y, text, dc->textColor, clip);
}

}  // namespace

void SetFontRenderer(FontRenderer* renderer) { g_fontRenderer = renderer; }

FontRenderer* CurrentFontRenderer() { return g_fontRenderer ? g_fontRenderer : DefaultFontRenderer(); }

FontMetrics GetFontMetrics(const DeviceContext* dc) { return CurrentFontRenderer()->Metrics(dc->font->spec); }

int32_t TextWidth(const DeviceContext* dc, std::string_view utf8) {
  return CurrentFontRenderer()->TextWidth(dc->font->spec, utf8);
}

int32_t DrawTextInRect(DeviceContext* dc, const Rect& rect, std::string_view utf8, TextAlign align) {
  // The text is drawn only when BeginCall returns true, but the line height is returned either
  // way, so callers can advance to the next line.
  if (BeginCall(dc, CanvasOp::Text, [&](CanvasCall& call) {
    call.rect = rect;
    call.text = std::string(utf8);
    call.option = static_cast<int32_t>(align);
  })) {
    DrawAligned(dc, rect, IntersectRects(DrawableArea(dc), rect), utf8, align,
                dc->backgroundMode == BackgroundMode::Opaque);
  }
  return GetFontMetrics(dc).height;
}

void DrawStatusText(DeviceContext* dc, const Rect& rect, std::string_view utf8, CellEdge edge) {
  // BeginCall stands first in the condition, so it also runs for an empty rectangle.
  if (!BeginCall(dc, CanvasOp::StatusText, [&](CanvasCall& call) {
    call.rect = rect;
    call.text = std::string(utf8);
    call.option = static_cast<int32_t>(edge);
  }) || RectIsEmpty(rect)) return;
  Rect area = IntersectRects(DrawableArea(dc), rect);
  Rect face = rect;
  if (edge != CellEdge::None) {
    uint32_t light = ColorToPixel(edge == CellEdge::Raised ? kCellHighlightColor : kCellShadowColor);
    uint32_t dark = ColorToPixel(edge == CellEdge::Raised ? kCellShadowColor : kCellHighlightColor);
    // The light lines go first and the dark ones over them, so the top right and bottom left
    // corner pixels end up dark.
    FillRectRaw(dc->surface, area, Rect{rect.left, rect.top, rect.right, rect.top + 1}, light);
    FillRectRaw(dc->surface, area, Rect{rect.left, rect.top, rect.left + 1, rect.bottom}, light);
    FillRectRaw(dc->surface, area, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, dark);
    FillRectRaw(dc->surface, area, Rect{rect.right - 1, rect.top, rect.right, rect.bottom}, dark);
    // The face shrinks by the one-pixel edge, otherwise the fill below would paint over the lines
    // just drawn.
    face = Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
  }
  FillRectRaw(dc->surface, area, face, ColorToPixel(kCellFaceColor));

  // Before the first tab: left; up to the second: centred; the rest: right.
  std::string_view parts[3];
  int part = 0;
  size_t start = 0;
  for (size_t i = 0; i < utf8.size() && part < 2; ++i) {
    if (utf8[i] != '\t') continue;
    parts[part++] = utf8.substr(start, i - start);
    start = i + 1;
  }
  // The loop stops after two tabs, so any further tab stays in the last part: "A\tB\tC\tD" gives
  // "A", "B" and "C\tD". Without a tab the whole text lands in parts[0].
  parts[part] = utf8.substr(start);
  constexpr int32_t kPadding = 2;
  Rect textRect{Saturate(int64_t{face.left} + kPadding), face.top, Saturate(int64_t{face.right} - kPadding),
                face.bottom};
  // The clip is the face, not the padded rectangle, so a long text may run into the padding but
  // not onto the edge lines.
  Rect clip = IntersectRects(area, face);
  const TextAlign aligns[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
  for (int i = 0; i < 3; ++i) {
    // Not opaque, because the face is already filled; a background box would also erase an earlier
    // part that this one overlaps.
    if (!parts[i].empty()) DrawAligned(dc, textRect, clip, parts[i], aligns[i], false);
  }
}

}  // namespace platform
