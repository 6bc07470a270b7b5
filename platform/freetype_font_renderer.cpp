// The headless font renderer: FreeType with the packaged IPA Gothic face,
// hinted for monochrome output, so that metrics and pixels depend only on
// the font file and the library, never on a font configuration.
//
// Metrics follow the desktop convention: the cell height is the face's
// Windows ascent plus descent, the em size is the cell height minus the
// internal leading.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include "platform/canvas_internal.h"
#include "platform/font_renderer.h"

namespace platform {
namespace {

constexpr const char* kPackagedFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
constexpr int32_t kDefaultHeight = 16;
constexpr int32_t kMaxHeight = 2048;  // larger requests are drawn at this size

// Decodes the code point at text[i] and moves i past it; malformed bytes
// give U+FFFD one byte at a time.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = byte(i);
  // The lead byte's top bits give the sequence length: 110 means 2, 1110 means 3, 11110 means 4. A
  // continuation byte cannot lead and gives 0.
  int length = first < 0x80 ? 1 : (first >> 5) == 6 ? 2 : (first >> 4) == 14 ? 3 : (first >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) {
    ++i;
    return first < 0x80 ? first : 0xFFFD;
  }
  // The mask keeps the lead byte's payload, 0x0F for length 3. E3 81 82 yields 3, then 0xC1, then
  // 0x3042.
  char32_t cp = length == 1 ? first : first & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  static const char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  i += length;
  // Refuses overlong forms, surrogates and values past Unicode's end. The whole sequence has been
  // passed by now, so C0 80 gives a single U+FFFD.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

// A cached glyph. Its default value draws nothing and takes no room, which is also the result when
// loading fails.
struct Glyph {
  int32_t left = 0;  // bitmap offset from the pen position
  int32_t top = 0;   // bitmap top above the baseline
  int32_t width = 0;
  int32_t rows = 0;
  int32_t advance = 0;
  std::vector<uint8_t> ink;  // width x rows, 1 where the glyph is drawn
};

struct SizeInfo {
  FontMetrics metrics;
  FT_F26Dot6 em64 = 0;  // em size in 1/64 pixel
};

// Sizes and glyphs are worked out on first use and cached. The public methods take the mutex,
// because the caches and the one FreeType face are shared; the private ones expect it to be held
// already and must not lock it again.
class FreeTypeFontRenderer final : public FontRenderer {
 public:
  ~FreeTypeFontRenderer() override {
    // The face belongs to the library, so it has to go first.
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }

  FontMetrics Metrics(const FontSpec& font) override {
    std::lock_guard lock(mutex_);
    return Size(font).metrics;
  }

  int32_t TextWidth(const FontSpec& font, std::string_view utf8) override {
    std::lock_guard lock(mutex_);
    // References into an unordered_map survive later insertions, so size stays valid while GlyphOf
    // adds glyphs.
    const SizeInfo& size = Size(font);
    int32_t width = 0;
    for (size_t i = 0; i < utf8.size();) width += GlyphOf(size, font.bold, NextCodePoint(utf8, i)).advance;
    return width;
  }

  void DrawText(Surface* surface, const FontSpec& font, int32_t x, int32_t y, std::string_view utf8, Color color,
                const Rect& clip) override {
    std::lock_guard lock(mutex_);
    const SizeInfo& size = Size(font);
    uint32_t pixel = ColorToPixel(color);
    // Positions are 64-bit so that a long text or a far-off start cannot overflow before clipping.
    int64_t penX = x;
    int64_t baseline = int64_t{y} + size.metrics.ascent;
    for (size_t i = 0; i < utf8.size();) {
      const Glyph& glyph = GlyphOf(size, font.bold, NextCodePoint(utf8, i));
      for (int32_t row = 0; row < glyph.rows; ++row) {
        // top counts upwards and rows count downwards: with baseline 14 and top 12, row 0 lands on
        // y 2.
        int64_t py = baseline - glyph.top + row;
        if (py < clip.top || py >= clip.bottom) continue;
        uint32_t* line = surface->pixels + static_cast<ptrdiff_t>(py) * surface->stride;
        for (int32_t col = 0; col < glyph.width; ++col) {
          int64_t px = penX + glyph.left + col;
          // Only inked pixels are written, so the background shows through elsewhere.
          if (glyph.ink[row * glyph.width + col] && px >= clip.left && px < clip.right) line[px] = pixel;
        }
      }
      penX += glyph.advance;
    }
  }

 private:
  bool LoadFace() {
    // Loading is tried once; a failure is remembered and not repeated for each new size.
    if (triedLoad_) return face_ != nullptr;
    triedLoad_ = true;
    const std::string& path = DefaultFontPath();
    if (path.empty() || FT_Init_FreeType(&library_) != 0) return false;
    if (FT_New_Face(library_, path.c_str(), 0, &face_) != 0) face_ = nullptr;
    return face_ != nullptr;
  }

  const SizeInfo& Size(const FontSpec& font) {
    // Only the height decides the metrics, so bold and regular text share an entry.
    int64_t key = font.height;
    auto found = sizes_.find(key);
    if (found != sizes_.end()) return found->second;
    SizeInfo info;
    int32_t height = font.height == 0 ? kDefaultHeight : std::clamp(font.height, -kMaxHeight, kMaxHeight);
    if (!LoadFace()) {
      // No face: a plain box model keeps layouts working without text.
      int32_t cell = std::abs(height);
      // Height 16 gives 16, 12, 4, 0 and 8. Subtracting, instead of taking a fifth, makes the
      // second and third add up to the cell.
      info.metrics = FontMetrics{cell, cell * 4 / 5, cell - cell * 4 / 5, 0, cell / 2};
      return sizes_[key] = info;
    }
    double unitsPerEm = face_->units_per_EM;
    double ascentUnits = face_->ascender;
    // FreeType gives the descender as a negative number below the baseline. These values serve
    // when the face has no OS/2 table.
    double descentUnits = -face_->descender;
    double averageUnits = unitsPerEm / 2;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2))) {
      ascentUnits = os2->usWinAscent;
      descentUnits = os2->usWinDescent;
      averageUnits = os2->xAvgCharWidth;
    }
    double cellUnits = ascentUnits + descentUnits;
    // A positive height asks for the cell, a negative one for the em. With 1000 units per em and
    // 1250 per cell, height 20 gives em 16 and leading 4, and height -16 gives em 16 and cell 20.
    double em = height > 0 ? height * unitsPerEm / cellUnits : -height;
    int32_t cell = height > 0 ? height : static_cast<int32_t>(std::lround(em * cellUnits / unitsPerEm));
    int32_t ascent = static_cast<int32_t>(std::lround(ascentUnits * em / unitsPerEm));
    info.metrics.height = cell;
    info.metrics.ascent = ascent;
    // Taken as the remainder, so rounding cannot make ascent and descent miss the cell height.
    info.metrics.descent = cell - ascent;
    info.metrics.internalLeading = cell - static_cast<int32_t>(std::lround(em));
    info.metrics.averageCharWidth = static_cast<int32_t>(std::lround(averageUnits * em / unitsPerEm));
    info.em64 = static_cast<FT_F26Dot6>(std::lround(em * 64));
    return sizes_[key] = info;
  }

  const Glyph& GlyphOf(const SizeInfo& size, bool bold, char32_t cp) {
    // A code point fits in the low 21 bits, bold takes bit 21 and the em size starts at bit 22, so
    // the fields cannot overlap.
    uint64_t key = (static_cast<uint64_t>(size.em64) << 22) | (uint64_t{bold} << 21) | cp;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    // The entry is stored before loading, so a glyph that fails is cached as well and not tried at
    // every draw.
    Glyph& glyph = glyphs_[key];
    if (cp < 0x20 || cp == 0x7F) return glyph;  // control characters take no room
    if (!face_) {
      glyph.advance = size.metrics.averageCharWidth;
      return glyph;
    }
    // At 72 dpi a point is a pixel, so em64 is the size in pixels. It is set for each new glyph
    // because all sizes share the face.
    if (FT_Set_Char_Size(face_, 0, size.em64, 72, 72) != 0) return glyph;
    FT_UInt index = FT_Get_Char_Index(face_, cp);
    // Embedded bitmaps are skipped so that there is an outline for bold to thicken.
    if (FT_Load_Glyph(face_, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = face_->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Strength in 1/64 pixel: an em of 16 pixels gives 1024 / 24 = 42, and below 12 pixels the
      // minimum of half a pixel holds.
      FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(size.em64 / 24, 32));
      // 64 is one whole pixel, making room for the thicker strokes.
      slot->advance.x += 64;
    }
    // Adding 32 rounds to the nearest pixel: 540 becomes 8 and 550 becomes 9.
    glyph.advance = static_cast<int32_t>((slot->advance.x + 32) >> 6);
    // The advance is already set, so a glyph that cannot be drawn still keeps its place in the
    // line.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int32_t>(bitmap.width);
    glyph.rows = static_cast<int32_t>(bitmap.rows);
    glyph.ink.assign(static_cast<size_t>(glyph.width) * glyph.rows, 0);
    for (int32_t row = 0; row < glyph.rows; ++row) {
      // Rows are pitch bytes apart, which may be more than the width needs.
      const unsigned char* bits = bitmap.buffer + row * bitmap.pitch;
      for (int32_t col = 0; col < glyph.width; ++col) {
        // The leftmost pixel is the highest bit: column 10 is bit 5 of byte 1.
        glyph.ink[row * glyph.width + col] = (bits[col >> 3] >> (7 - (col & 7))) & 1;
      }
    }
    return glyph;
  }

  std::mutex mutex_;
  bool triedLoad_ = false;
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::unordered_map<int64_t, SizeInfo> sizes_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
};

std::string FindDefaultFont() {
  std::error_code error;
  // The error_code forms report a missing or unreadable folder without throwing, so the search
  // then ends with an empty path.
  if (std::filesystem::is_regular_file(kPackagedFont, error)) return kPackagedFont;
  std::filesystem::recursive_directory_iterator it(
      "/usr/share/fonts", std::filesystem::directory_options::skip_permission_denied, error);
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename() == "ipag.ttf" && it->is_regular_file(error)) return it->path().string();
  }
  return {};
}

}  // namespace

const std::string& DefaultFontPath() {
  // The disk is searched once, at the first call; a font installed later is not noticed until the
  // program restarts.
  static const std::string path = FindDefaultFont();
  return path;
}

FontRenderer* DefaultFontRenderer() {
  // Built at the first call and kept until the program ends; the face itself is loaded only when a
  // size is first needed.
  static FreeTypeFontRenderer renderer;
  return &renderer;
}

}  // namespace platform
