/*
 * Writes one rectangle of a device context's surface to a PNG file and, when that does not
 * succeed, records the path in the log.
 */
#include "view/png_snapshot.h"

#include <cstdio>
#include <string>

#include "config/log.h"
#include "platform/png_writer.h"

void SaveDcRectAsPng(const char* path, platform::DeviceContext* dc, int32_t left, int32_t top,
                     int32_t width, int32_t height) {
  const platform::Surface* surface = dc != nullptr ? platform::SurfaceOf(dc) : nullptr;
  bool written = false;
  if (path != nullptr && surface != nullptr && width > 0 && height > 0) {
    const platform::Rect rect = {left, top, static_cast<int32_t>(int64_t{left} + width),
                                 static_cast<int32_t>(int64_t{top} + height)};
    // Both ends are summed in 64 bits: left 2147483647 with width 1 stops here, before the
    // narrowed rectangle reaches the encoder.
    written = int64_t{left} + width <= INT32_MAX && int64_t{top} + height <= INT32_MAX &&
              platform::WritePng(path, surface, rect);
  }
  if (written) return;
  // A log that was already open stays open for its owner.
  const bool opened = g_logFile == nullptr;
  if (opened && OpenLogFile() == nullptr) return;
  const std::string line = std::string("PNG file not written: ") + (path != nullptr ? path : "");
  WriteLogLine(line.c_str());
  EndLogEntry();
  if (opened) CloseLogFile();
}
