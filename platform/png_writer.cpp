// PNG output through libpng. libpng reports errors by a long jump back to
// the setjmp in WriteImage; that function holds only plain values, so the
// jump skips no destructor, and the caller releases everything it owns.
#include "platform/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <string>
#include <vector>

#include <png.h>

#include "platform/canvas_internal.h"

namespace platform {
namespace {

void OnPngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnPngWarning(png_structp, png_const_charp) {}

// Converts row y of rect into red, green, blue bytes.
void FillRgbRow(const Surface* surface, const Rect& rect, int32_t y, png_byte* out) {
  const uint32_t* row = SurfaceRow(surface, y);
  for (int64_t x = rect.left; x < rect.right; ++x, out += 3) {
    uint32_t pixel = row && x >= 0 && x < surface->width ? row[x] : ColorToPixel(Rgb(255, 255, 255));
    out[0] = static_cast<png_byte>(pixel >> 16);
    out[1] = static_cast<png_byte>(pixel >> 8);
    out[2] = static_cast<png_byte>(pixel);
  }
}

// Writes the whole image to the open stream; false on any library error.
bool WriteImage(FILE* file, const Surface* surface, const Rect& rect, png_byte* rowBuffer) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(rect.right - rect.left),
               static_cast<png_uint_32>(rect.bottom - rect.top), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = rect.top; y < rect.bottom; ++y) {
    FillRgbRow(surface, rect, y, rowBuffer);
    png_write_row(png, rowBuffer);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Creates a new file next to path; returns its descriptor and name.
int CreateTemporaryFile(const std::string& path, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter++);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WritePng(const std::string& path, const Surface* surface, const Rect& rect) {
  if (!surface || path.empty() || RectIsEmpty(rect)) return false;
  std::vector<png_byte> rowBuffer;
  try {
    rowBuffer.resize(static_cast<size_t>(int64_t{rect.right} - rect.left) * 3);
  } catch (const std::exception&) {
    return false;
  }
  std::string temporary;
  int fd = CreateTemporaryFile(path, temporary);
  if (fd < 0) return false;
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  bool written = WriteImage(file, surface, rect, rowBuffer.data());
  written = std::fflush(file) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace platform
