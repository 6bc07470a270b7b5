#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "config/table_scan.h"
#include "config/text_lines.h"
#include "tests/platform/temp_folder.h"

namespace {

struct Line {
  std::string text;
  int32_t taken;
};

// Every line of the file as the source hands them out with the given limit.
std::vector<Line> ReadAllLines(const std::string& path, int32_t maxBytes) {
  std::vector<Line> lines;
  FILE* file = std::fopen(path.c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (file == nullptr) return lines;
  TextLineSource source;
  StartTextLines(source, file);
  std::vector<char> out(static_cast<size_t>(maxBytes) + 1);
  while (int32_t taken = ReadTextLine(source, out.data(), maxBytes)) lines.push_back({out.data(), taken});
  EXPECT_STREQ(out.data(), "");
  std::fclose(file);
  return lines;
}

void ExpectLines(const std::vector<Line>& actual, const std::vector<Line>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(actual[n].text, expected[n].text) << "line " << n;
    EXPECT_EQ(actual[n].taken, expected[n].taken) << "line " << n;
  }
}

TEST(ConfigScanLines, CrlfFileAndALastLineWithoutLineFeed) {
  TempFolder folder;
  std::string path = folder.Write("t.mtl", "A = 1\r\nB\r\n\r\nlone\rcr\n\r\r\nlast");
  ExpectLines(ReadAllLines(path, TABLE_LINE_BYTES), {{"A = 1\n", 7},
                                                     {"B\n", 3},
                                                     {"\n", 2},
                                                     {"lone\rcr\n", 8},  // a CR elsewhere stays
                                                     {"\r\n", 3},
                                                     {"last", 4}});
  ExpectLines(ReadAllLines(folder.Write("empty.mtl", ""), TABLE_LINE_BYTES), {});
}

TEST(ConfigScanLines, Cp932FileWithAJapaneseQuotedName) {
  TempFolder folder;
  // An ASCII line first leaves the encoding open; the name's line decides
  // CP932, so a later line that would pass as UTF-8 is still converted.
  std::string path = folder.Write("t.ttl",
                                  "MAGAZINE 1\r\n"
                                  "NAME \"\x8D\x48\x8B\xEF\"\r\n"  // "工具" in CP932
                                  "X \xE5\x90\x8D\n");
  std::vector<Line> lines = ReadAllLines(path, TABLE_LINE_BYTES);
  ExpectLines(lines, {{"MAGAZINE 1\n", 12},
                      {"NAME \"\xE5\xB7\xA5\xE5\x85\xB7\"\n", 13},
                      {"X \xE8\x9C\xB7\xEF\xBF\xBD\n", 6}});  // 蜷 and a lone lead byte
  char* name = nullptr;
  int32_t index = 4;
  ParseQuotedString(index, lines[1].text.c_str(), name);
  EXPECT_STREQ(name, "工具");
  ReleaseQuotedString(name);
}

TEST(ConfigScanLines, Utf8FileKeepsItsBytes) {
  TempFolder folder;
  std::string path = folder.Write("t.ttl", "NAME \"工具\"\nBAD \x8D\x48\n");
  ExpectLines(ReadAllLines(path, TABLE_LINE_BYTES), {{"NAME \"工具\"\n", 14}, {"BAD \x8D\x48\n", 7}});
}

TEST(ConfigScanLines, LongLinesComeOutInPiecesOnCharacterBoundaries) {
  TempFolder folder;
  std::string path = folder.Write("long.nc", std::string(300, 'a') + "\r\n" + std::string(255, 'b') + "\n");
  ExpectLines(ReadAllLines(path, TABLE_LINE_BYTES), {{std::string(255, 'a'), 255},
                                                     {std::string(45, 'a') + "\n", 47},
                                                     {std::string(255, 'b'), 255},
                                                     {"\n", 1}});
  ExpectLines(ReadAllLines(path, 254), {{std::string(254, 'a'), 254},
                                        {std::string(46, 'a') + "\n", 48},
                                        {std::string(254, 'b'), 254},
                                        {"b\n", 2}});

  // A UTF-8 character across the limit moves whole into the next piece.
  std::string utf8 = folder.Write("u.nc", std::string(253, 'c') + "名x\n");
  ExpectLines(ReadAllLines(utf8, TABLE_LINE_BYTES), {{std::string(253, 'c'), 253}, {"名x\n", 5}});

  // CP932: 200 kanji are 400 file bytes and 600 UTF-8 bytes; a piece holds 85.
  std::string kanji;
  std::string kanjiUtf8;
  for (int n = 0; n < 200; ++n) kanji += "\x8D\x48", kanjiUtf8 += "工";
  std::string cp932 = folder.Write("k.ttl", kanji + "\n");
  ExpectLines(ReadAllLines(cp932, TABLE_LINE_BYTES), {{kanjiUtf8.substr(0, 255), 170},
                                                      {kanjiUtf8.substr(255, 255), 170},
                                                      {kanjiUtf8.substr(510) + "\n", 61}});
}

TEST(ConfigScanLines, Cp932BytesOutsideTheCodePageStillCountTheirBytes) {
  TempFolder folder;
  // 0x85 0x40 is no CP932 character; 0xA0 and a lead byte before LF are none either.
  std::string raw = "A\x85\x40 \xA0 \x8D\n";
  std::string path = folder.Write("bad.ttl", raw);
  std::vector<Line> lines = ReadAllLines(path, TABLE_LINE_BYTES);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].taken, static_cast<int32_t>(raw.size()));
  EXPECT_EQ(lines[0].text.back(), '\n');
  EXPECT_NE(lines[0].text.find('@'), std::string::npos);
}

}  // namespace
