// The main window's view as the user sees it: its pixels on the window's
// front surface, the rows in which two such pictures differ, and the
// picture saved as a PNG file beside the test programs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "platform/png_writer.h"
#include "platform/window.h"
#include "view/work_painter.h"

struct ViewPicture {
  int32_t width = 0;
  std::vector<uint32_t> pixels;  // row after row
};

inline ViewPicture TakeViewPicture() {
  ViewPicture picture;
  platform::Surface* surface = platform::FrontSurface(g_mainWindow);
  const platform::Rect& v = g_viewRect;
  picture.width = v.right - v.left;
  for (int32_t y = v.top; y < v.bottom; ++y) {
    const uint32_t* row = platform::SurfaceRow(surface, y);
    picture.pixels.insert(picture.pixels.end(), row + v.left, row + v.right);
  }
  return picture;
}

// The rows (view coordinates) in which the pictures differ, the first 20
// with their first and last differing pixel and their count, then how many
// more; empty when the pictures are equal.
inline std::string DifferingRows(const ViewPicture& a, const ViewPicture& b) {
  if (a.width != b.width || a.pixels.size() != b.pixels.size()) return "the pictures differ in size";
  std::string rows;
  int32_t differing = 0;
  const size_t width = static_cast<size_t>(a.width);
  for (size_t y = 0; width > 0 && y < a.pixels.size() / width; ++y) {
    int32_t first = -1, last = -1, count = 0;
    for (size_t x = 0; x < width; ++x) {
      if (a.pixels[y * width + x] == b.pixels[y * width + x]) continue;
      if (first < 0) first = static_cast<int32_t>(x);
      last = static_cast<int32_t>(x);
      ++count;
    }
    if (count > 0 && ++differing <= 20)
      rows += "row " + std::to_string(y) + ": " + std::to_string(count) + " pixels in x " + std::to_string(first) +
              ".." + std::to_string(last) + "\n";
  }
  if (differing > 20) rows += "and " + std::to_string(differing - 20) + " more rows\n";
  return rows;
}

// The picture after a full repaint: the back buffer rendered again from the
// work and copied to the window, the tool and the tripod drawn over it.
inline ViewPicture FullRepaintPicture() {
  g_fullRepaint = 1;
  platform::InvalidateRect(g_mainWindow, nullptr, false);
  platform::UpdateWindow(g_mainWindow);
  return TakeViewPicture();
}

// Writes the view of the front surface to the folder of the test programs.
inline bool SaveViewPng(const std::string& name) {
  return platform::WritePng(std::string(VORNAK_BINARY_DIR) + "/" + name, platform::FrontSurface(g_mainWindow),
                            g_viewRect);
}
