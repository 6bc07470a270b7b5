// The font hook of the canvas: measuring and drawing text is left to the
// backend. The headless default renders the packaged IPA Gothic face with
// FreeType in monochrome, so metrics and pixels are the same every run; the
// Qt backend installs a renderer that paints with QPainter on the surface.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/canvas.h"

namespace platform {

class FontRenderer {
 public:
  virtual ~FontRenderer() = default;
  virtual FontMetrics Metrics(const FontSpec& font) = 0;
  // Advance width of the UTF-8 text in pixels.
  virtual int32_t TextWidth(const FontSpec& font, std::string_view utf8) = 0;
  // Draws the text with the top-left of its cell at (x, y), in colour,
  // touching only pixels inside clip (already within the surface).
  virtual void DrawText(Surface* surface, const FontSpec& font, int32_t x, int32_t y,
                        std::string_view utf8, Color color, const Rect& clip) = 0;
};

// The renderer the canvas uses. Setting null restores the default. The
// renderer must outlive its use; set it before drawing starts.
void SetFontRenderer(FontRenderer* renderer);
FontRenderer* CurrentFontRenderer();

// The headless renderer: FreeType with the packaged IPA Gothic face
// (whatever face a font names), monochrome, heights up to 2048 pixels.
FontRenderer* DefaultFontRenderer();
// Path of the face the default renderer uses; empty when none was found.
const std::string& DefaultFontPath();

}  // namespace platform
