// Text through QPainter on the canvas's own pixel memory.
#include "platform/qt/qt_font_renderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>

#include "platform/canvas.h"

namespace platform {
namespace {

// Used when a font spec gives height 0.
constexpr int kDefaultHeight = 16;

// A string_view need not end in a zero byte, so the length is passed along.
QString ToQString(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// A font whose cell height (ascent plus descent) is the requested height,
// or whose em size is it for a negative height.
QFont MakeFont(const FontSpec& spec) {
  QFont font = spec.face.empty() ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                                 : QFont(QString::fromStdString(spec.face));
  font.setBold(spec.bold);
  int height = spec.height == 0 ? kDefaultHeight : spec.height;
  // A height of -12 asks for an em of 12 pixels and needs no measuring.
  if (height < 0) {
    font.setPixelSize(-height);
    return font;
  }
  font.setPixelSize(height);
  QFontMetrics metrics(font);
  int cell = metrics.ascent() + metrics.descent();
  if (cell > 0 && cell != height) {
    // Scales the em by the ratio of wanted to measured cell: for height 16 and a cell of 19, 16 *
    // 16 / 19 = 13.47 gives 13 pixels. Rounding can leave the cell slightly off, and the size
    // never falls below 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
  }
  return font;
}

// Measuring and drawing both go through MakeFont, so widths and heights agree with what is drawn.
class QtFontRendererImpl final : public FontRenderer {
 public:
  FontMetrics Metrics(const FontSpec& spec) override {
    if (!QGuiApplication::instance()) return DefaultFontRenderer()->Metrics(spec);
    QFont font = MakeFont(spec);
    QFontMetrics metrics(font);
    FontMetrics result;
    result.ascent = metrics.ascent();
    result.descent = metrics.descent();
    result.height = result.ascent + result.descent;
    // The part of the cell beyond the em: a cell of 19 with an em of 16 gives 3.
    result.internalLeading = std::max(0, result.height - font.pixelSize());
    result.averageCharWidth = metrics.averageCharWidth();
    return result;
  }

  int32_t TextWidth(const FontSpec& spec, std::string_view utf8) override {
    if (!QGuiApplication::instance()) return DefaultFontRenderer()->TextWidth(spec, utf8);
    return QFontMetrics(MakeFont(spec)).horizontalAdvance(ToQString(utf8));
  }

  void DrawText(Surface* surface, const FontSpec& spec, int32_t x, int32_t y, std::string_view utf8, Color color,
                const Rect& clip) override {
    if (!QGuiApplication::instance()) {
      DefaultFontRenderer()->DrawText(surface, spec, x, y, utf8, color, clip);
      return;
    }
    // The image wraps the surface memory without copying, so painting changes the surface itself.
    // The stride counts pixels of 4 bytes: 104 pixels make 416 bytes a row.
    QImage image(reinterpret_cast<uchar*>(SurfaceRow(surface, 0)), SurfaceWidth(surface), SurfaceHeight(surface),
                 static_cast<qsizetype>(SurfaceStride(surface)) * 4, QImage::Format_RGB32);
    QPainter painter(&image);
    // The right and bottom edges are exclusive: left 10 and right 30 give a width of 20.
    painter.setClipRect(QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    QFont font = MakeFont(spec);
    painter.setFont(font);
    painter.setPen(QColor(static_cast<int>(ColorRed(color)), static_cast<int>(ColorGreen(color)),
                          static_cast<int>(ColorBlue(color))));
    // `y` is the top of the text while Qt draws from the baseline: y 20 with an ascent of 12 draws
    // at 32.
    painter.drawText(x, y + QFontMetrics(font).ascent(), ToQString(utf8));
  }
};

}  // namespace

FontRenderer* QtFontRenderer() {
  // Created on the first call and shared by all callers, who must not delete it.
  static QtFontRendererImpl renderer;
  return &renderer;
}

}  // namespace platform
