// Small helpers for the canvas tests: a surface with its context, and pixel
// sets read back from it.
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "platform/canvas.h"

namespace canvas_test {

// Owns a surface and the device context made on it. The constructor relies on surface being
// declared before dc: members are initialised in declaration order, and the context is created
// from the surface. The destructor releases them in reverse.
struct Canvas {
  platform::Surface* surface;
  platform::DeviceContext* dc;
  Canvas(int32_t width, int32_t height)
      : surface(platform::CreateSurface(width, height)), dc(platform::CreateDeviceContext(surface)) {}
  ~Canvas() {
    platform::DeleteDeviceContext(dc);
    platform::DeleteSurface(surface);
  }
  // A copy would hold the same two pointers, and both would be deleted twice.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  platform::Color At(int32_t x, int32_t y) const { return platform::GetPixel(dc, x, y); }
  void Clear(platform::Color color) {
    platform::Brush* brush = platform::CreateSolidBrush(color);
    platform::FillRect(dc, platform::Rect{0, 0, platform::SurfaceWidth(surface), platform::SurfaceHeight(surface)},
                       brush);
    platform::DeleteBrush(brush);
  }
  // Every pixel of the colour, as (x, y).
  std::set<std::pair<int32_t, int32_t>> PixelsOf(platform::Color color) const {
    std::set<std::pair<int32_t, int32_t>> found;
    for (int32_t y = 0; y < platform::SurfaceHeight(surface); ++y) {
      for (int32_t x = 0; x < platform::SurfaceWidth(surface); ++x) {
        if (At(x, y) == color) found.insert({x, y});
      }
    }
    return found;
  }
};

// Left and top are included, right and bottom are not: {0, 0, 2, 1} gives (0, 0) and (1, 0). A
// rectangle whose right is not above its left gives an empty set.
inline std::set<std::pair<int32_t, int32_t>> BoxPixels(const platform::Rect& r) {
  std::set<std::pair<int32_t, int32_t>> box;
  for (int32_t y = r.top; y < r.bottom; ++y) {
    for (int32_t x = r.left; x < r.right; ++x) box.insert({x, y});
  }
  return box;
}

}  // namespace canvas_test
