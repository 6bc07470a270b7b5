// PNG output: pixels read back with libpng, replacement, and clean failure.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/canvas.h"
#include "platform/png_writer.h"
#include "tests/platform/canvas_test_support.h"

using namespace platform;
using canvas_test::Canvas;
namespace fs = std::filesystem;

namespace {

// Holds what ReadPng found in a file. The -1 defaults match no PNG colour type or interlace
// method, so a field that was never filled cannot pass a check. The rgb bytes are packed row after
// row without padding, three per pixel.
struct Image {
  uint32_t width = 0, height = 0;
  int bitDepth = 0, colorType = -1, interlace = -1;
  std::vector<uint8_t> rgb;
};

// Decodes a file with libpng itself, so the tests judge WritePng by an independent reader. Returns
// false when the file cannot be opened or libpng raises an error.
bool ReadPng(const fs::path& path, Image& image) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point, so it must be set before the first read
  // call. The file, png and info variables are assigned earlier and not changed in between, which
  // keeps them valid for the cleanup here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  image.bitDepth = png_get_bit_depth(png, info);
  image.colorType = png_get_color_type(png, info);
  image.interlace = png_get_interlace_type(png, info);
  image.rgb.resize(size_t{image.width} * image.height * 3);
  for (uint32_t y = 0; y < image.height; ++y) png_read_row(png, image.rgb.data() + y * image.width * 3, nullptr);
  // Reads on through the closing chunk, so a file cut off after its last row still counts as a
  // failure.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}

// Gives each test its own folder, named by process id and test name, so parallel runs do not meet
// and the file counts cover only what the test itself made.
class CanvasPng : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("canvas_png_" + std::to_string(getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left, since leftovers would
    // upset the counts.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  // Counts direct entries only: a subfolder is one entry, whatever it holds.
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {})); }
  fs::path folder_;
};

}  // namespace

TEST_F(CanvasPng, OnePixelIsStoredAsRedGreenBlue) {
  // The last colour has three different channel values, so any swap of channels shows up.
  const Color colors[] = {Rgb(255, 255, 255), Rgb(255, 0, 0), Rgb(1, 2, 3)};
  for (Color color : colors) {
    Canvas canvas(1, 1);
    canvas.Clear(color);
    fs::path path = folder_ / "one.png";
    // The path is the same on each pass, so the second and third writes also replace an existing
    // file.
    ASSERT_TRUE(WritePng(path.string(), canvas.surface, Rect{0, 0, 1, 1}));
    Image image;
    ASSERT_TRUE(ReadPng(path, image));
    EXPECT_EQ(image.width, 1u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_EQ(image.bitDepth, 8);
    EXPECT_EQ(image.colorType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(image.interlace, PNG_INTERLACE_NONE);
    EXPECT_EQ(image.rgb, (std::vector<uint8_t>{uint8_t(ColorRed(color)), uint8_t(ColorGreen(color)),
                                               uint8_t(ColorBlue(color))}));
  }
}

TEST_F(CanvasPng, RectangleOfASurfaceReadsBackPixelForPixel) {
  Canvas canvas(5, 4);
  for (int32_t y = 0; y < 4; ++y) {
    // The colours differ from pixel to pixel, so a shifted row or column cannot go unnoticed; (3,
    // 2) for example gets (30, 40, 23).
    for (int32_t x = 0; x < 5; ++x) SetPixel(canvas.dc, x, y, Rgb(10 * x, 20 * y, 7 * x + y));
  }
  fs::path path = folder_ / "six.png";
  std::ofstream(path) << "an older file";
  // Right and bottom are exclusive: columns 1 to 3 and rows 2 to 3 are written.
  ASSERT_TRUE(WritePng(path.string(), canvas.surface, Rect{1, 2, 4, 4}));  // 3 x 2
  Image image;
  ASSERT_TRUE(ReadPng(path, image));
  ASSERT_EQ(image.width, 3u);
  ASSERT_EQ(image.height, 2u);
  for (uint32_t y = 0; y < 2; ++y) {
    for (uint32_t x = 0; x < 3; ++x) {
      Color c = canvas.At(1 + x, 2 + y);
      // For x = 2, y = 1 the offset is (1 * 3 + 2) * 3 = 15, the last of the six pixels, compared
      // with canvas pixel (3, 3).
      const uint8_t* p = &image.rgb[(y * 3 + x) * 3];
      EXPECT_EQ(p[0], ColorRed(c));
      EXPECT_EQ(p[1], ColorGreen(c));
      EXPECT_EQ(p[2], ColorBlue(c));
    }
  }
  EXPECT_EQ(FilesInFolder(), 1u);  // no temporary left behind
}

TEST_F(CanvasPng, FailuresLeaveNoFileAndKeepTheOldOne) {
  Canvas canvas(3, 2);
  // A folder that does not exist.
  fs::path missing = folder_ / "no such folder" / "a.png";
  EXPECT_FALSE(WritePng(missing.string(), canvas.surface, Rect{0, 0, 3, 2}));
  EXPECT_FALSE(fs::exists(missing.parent_path()));
  // Empty rectangles and no surface.
  fs::path path = folder_ / "b.png";
  EXPECT_FALSE(WritePng(path.string(), canvas.surface, Rect{0, 0, 0, 2}));
  EXPECT_FALSE(WritePng(path.string(), nullptr, Rect{0, 0, 1, 1}));
  EXPECT_EQ(FilesInFolder(), 0u);
  // A library error during the write (an image wider than libpng accepts)
  // ends it cleanly: failure, the old file untouched, no temporary left.
  std::ofstream(path) << "keep me";
  // One pixel more than libpng's default width limit of 1000000.
  Surface* wide = CreateSurface(1000001, 1);
  ASSERT_NE(wide, nullptr);
  EXPECT_FALSE(WritePng(path.string(), wide, Rect{0, 0, 1000001, 1}));
  DeleteSurface(wide);
  std::ifstream kept(path);
  std::string content((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(content, "keep me");
  EXPECT_EQ(FilesInFolder(), 1u);
  // The target being a folder: the rename fails and the temporary goes.
  fs::create_directories(folder_ / "dir.png" / "inside");
  EXPECT_FALSE(WritePng((folder_ / "dir.png").string(), canvas.surface, Rect{0, 0, 3, 2}));
  // The two entries are b.png and dir.png; the nested folder is not counted, and a leftover
  // temporary would be a third.
  EXPECT_EQ(FilesInFolder(), 2u);
}
