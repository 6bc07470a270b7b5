/*
 * Checks the PNG writer by reading its files back and taking them apart independently. Each case
 * draws on a 4 x 3 surface, saves a rectangle of it and parses the file into chunk names, header
 * fields and inflated rows. Further cases cover replacing an existing file and the log lines left
 * by a failed write.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/log.h"
#include "platform/canvas.h"
#include "view/png_snapshot.h"

namespace {

// Gives an empty vector when the file cannot be opened, which the failing-write case uses to show
// that no picture was left.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The first byte is widened before the shift, since 0x80 and above shifted by 24 would not fit a
// signed int. Bytes 0, 0, 0, 13 give 13.
uint32_t BigEndian(const uint8_t* p) { return uint32_t{p[0]} << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// The chunk names of a PNG file in order, and the inflated image data.
struct PngContents {
  std::vector<std::string> chunks;
  uint32_t width = 0, height = 0;
  uint8_t bitDepth = 0, colourType = 0, interlace = 0;
  std::vector<uint8_t> rows;  // filter byte + RGB per row
};

PngContents ParsePng(const std::vector<uint8_t>& file) {
  PngContents png;
  std::vector<uint8_t> compressed;
  // Starts behind the 8-byte signature. A chunk is a length, a name, the data and a checksum, so
  // it takes 12 bytes more than its data. The checksum is not verified.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = BigEndian(&file[at]);
    const std::string name(file.begin() + at + 4, file.begin() + at + 8);
    const uint8_t* data = &file[at + 8];
    png.chunks.push_back(name);
    if (name == "IHDR") {
      png.width = BigEndian(data), png.height = BigEndian(data + 4);
      png.bitDepth = data[8], png.colourType = data[9], png.interlace = data[12];
    }
    // The compressed stream may be split over several IDAT chunks, so the pieces are joined before
    // inflating.
    if (name == "IDAT") compressed.insert(compressed.end(), data, data + length);
    at += 12 + length;
  }
  // A row is one filter byte and three bytes per pixel: for 4 x 3 that is (12 + 1) * 3 = 39. If
  // inflating fails, rows is left empty.
  uLongf size = (png.width * 3 + 1) * png.height;
  png.rows.resize(size);
  if (uncompress(png.rows.data(), &size, compressed.data(), compressed.size()) != Z_OK) png.rows.clear();
  return png;
}

class PngSnapshot : public testing::Test {
 protected:
  void SetUp() override {
    surface_ = platform::CreateSurface(4, 3);
    dc_ = platform::CreateDeviceContext(surface_);
    // One file per case: ctest runs the cases in parallel.
    path_ = testing::TempDir() + "vornak_" + testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
  }
  void TearDown() override {
    platform::DeleteDeviceContext(dc_);
    platform::DeleteSurface(surface_);
    std::remove(path_.c_str());
  }
  platform::Surface* surface_ = nullptr;
  platform::DeviceContext* dc_ = nullptr;
  std::string path_;
};

TEST_F(PngSnapshot, OnePixelRectanglesGiveRgbBytes) {
  platform::SetPixel(dc_, 1, 1, 0x00FFFFFF);
  platform::SetPixel(dc_, 2, 1, 0x000000FF);  // pure red
  struct Case {
    int32_t left;
    std::vector<uint8_t> bytes;
  };
  // The leading 0 is the filter byte. A Color keeps red in its lowest byte while PNG puts red
  // first, so swapped channels would make the red pixel 0, 0, 0xFF.
  for (const Case& c : {Case{1, {0, 0xFF, 0xFF, 0xFF}}, Case{2, {0, 0xFF, 0x00, 0x00}}}) {
    SaveDcRectAsPng(path_.c_str(), dc_, c.left, 1, 1, 1);
    const PngContents png = ParsePng(ReadBytes(path_));
    EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    EXPECT_EQ(png.width, 1u);
    EXPECT_EQ(png.height, 1u);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colourType, 2);
    EXPECT_EQ(png.interlace, 0);
    EXPECT_EQ(png.rows, c.bytes);
  }
}

TEST_F(PngSnapshot, AnExistingFileIsReplaced) {
  {
    // The inner block closes the stream, so the old content is on disk before the picture is
    // saved.
    std::ofstream old(path_, std::ios::binary);
    old << std::string(5000, 'x');
  }
  SaveDcRectAsPng(path_.c_str(), dc_, 0, 0, 4, 3);
  const std::vector<uint8_t> file = ReadBytes(path_);
  ASSERT_GT(file.size(), 8u);
  // Writing over the old bytes without truncating would leave the file at 5000 bytes.
  EXPECT_LT(file.size(), 5000u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4), (std::vector<uint8_t>{0x89, 'P', 'N', 'G'}));
  EXPECT_EQ(ParsePng(file).rows.size(), 3u * (4 * 3 + 1));
}

TEST_F(PngSnapshot, AFailingWriteLeavesALogLine) {
  const std::string folder = testing::TempDir() + "vornak_png_log";
  std::snprintf(g_logFolder, sizeof g_logFolder, "%s", folder.c_str());
  const std::string log = folder + "/vornak.log";
  // Removes a log from an earlier run, so that the lines found below come from this one.
  std::remove(log.c_str());
  SaveDcRectAsPng("/nonexistent-folder/picture.png", dc_, 0, 0, 4, 3);
  SaveDcRectAsPng(path_.c_str(), dc_, 0, 0, 0, 3);  // an empty rectangle
  const std::vector<uint8_t> text = ReadBytes(log);
  const std::string content(text.begin(), text.end());
  EXPECT_NE(content.find("PNG file not written: /nonexistent-folder/picture.png\n"), std::string::npos);
  EXPECT_NE(content.find("PNG file not written: " + path_ + "\n"), std::string::npos);
  EXPECT_TRUE(ReadBytes(path_).empty());
  EXPECT_EQ(g_logFile, nullptr);  // closed again
  std::remove(log.c_str());
  // The folder can be removed only when it is empty, so the log goes first.
  std::remove(folder.c_str());
  g_logFolder[0] = '\0';
}

}  // namespace
