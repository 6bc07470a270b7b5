#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "config/table_scan.h"

namespace {

// One scan of a line: a first value at `start`, then `commaValues` comma
// values; the values read and the index after each read.
struct ValueScanCase {
  const char* line;
  int32_t start;
  int commaValues;
  double values[4];
  int32_t indices[4];
};

TEST(ConfigScan, ValueScanTable) {
  const ValueScanCase cases[] = {
      {"TOOL CHANGE TIME = 2.5\n", 16, 0, {2.5}, {19}},
      {"TOOL CHANGE TIME =\n", 16, 0, {0}, {16}},  // line feed first: no number
      {"X 40, 50, 60\n", 1, 2, {40, 50, 60}, {2, 6, 10}},
      {"1,,2\n", 0, 2, {1, 2, 0}, {0, 3, 3}},
      {"V -3\n", 1, 0, {-3}, {2}},
      {"V .5\n", 1, 0, {0.5}, {2}},
      {"D 12.5mm\n", 1, 0, {12.5}, {2}},
      {"P 10\n", 0, 0, {10}, {2}},
      {"0x10\n", 0, 0, {0}, {0}},
      {"1e5\n", 0, 0, {100000}, {0}},
      {"2.5E-2,1e+2\n", 0, 1, {0.025, 100}, {0, 7}},
      {"A inf, nan\n", 0, 1, {0, 0}, {0, 5}},
      {"A -inf\n", 0, 0, {0}, {2}},  // a minus with no digits reads 0
      {"A 7", 0, 1, {7, 0}, {2, 2}},  // no line feed, no comma
      {"A 1, x\n", 0, 1, {1, 0}, {2, 3}},  // comma without a number stays on it
      {"A 1e999, 3\n", 0, 1, {0, 3}, {2, 9}},
      {"A = 10\n", 1, 0, {10}, {4}},
      {"A:10\n", 1, 0, {10}, {2}},
      {"", 0, 1, {0, 0}, {0, 0}},
  };
  for (const ValueScanCase& c : cases) {
    SCOPED_TRACE(c.line);
    int32_t index = c.start;
    double value = -1;
    ParseDoubleField(index, c.line, value);
    EXPECT_DOUBLE_EQ(value, c.values[0]);
    EXPECT_EQ(index, c.indices[0]);
    for (int n = 1; n <= c.commaValues; ++n) {
      ParseNextCommaDouble(index, c.line, value);
      EXPECT_DOUBLE_EQ(value, c.values[n]) << "comma value " << n;
      EXPECT_EQ(index, c.indices[n]) << "comma value " << n;
    }
    // The f32 forms find the same positions and give the double converted.
    int32_t floatIndex = c.start;
    float floatValue = -1;
    ParseFloatField(floatIndex, c.line, floatValue);
    EXPECT_EQ(floatValue, static_cast<float>(c.values[0]));
    EXPECT_EQ(floatIndex, c.indices[0]);
    for (int n = 1; n <= c.commaValues; ++n) {
      ParseNextCommaFloat(floatIndex, c.line, floatValue);
      EXPECT_EQ(floatValue, static_cast<float>(c.values[n]));
      EXPECT_EQ(floatIndex, c.indices[n]);
    }
  }
}

TEST(ConfigScan, FloatBeyondItsRangeIsNoNumber) {
  int32_t index = 0;
  float value = -1;
  ParseFloatField(index, "1e39\n", value);
  EXPECT_EQ(value, 0.0f);
  double wide = 0;
  ParseDoubleField(index, "1e39\n", wide);
  EXPECT_EQ(wide, 1e39);
}

TEST(ConfigScan, SkipBlanksAndEquals) {
  int32_t index = 4;
  SkipBlanksAndEquals(index, "NAME = \t=WORD\n");
  EXPECT_EQ(index, 9);
  SkipBlanksAndEquals(index, "NAME = \t=WORD\n");
  EXPECT_EQ(index, 9);
  index = 0;
  SkipBlanksAndEquals(index, "  ");
  EXPECT_EQ(index, 2);  // stops on the terminator
}

TEST(ConfigScan, IsPercentValueTable) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {
      {"50%, 20\n", true}, {"50, 20%\n", false}, {"50%\n", false}, {"50\n", false},
      {",%", false},       {"%,", true},         {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPercentValue(c.text), c.expected) << c.text;
}

TEST(ConfigScan, KeyTestComparesTheKeysFullLengthIgnoringCase) {
  EXPECT_TRUE(MatchesTableKey("length2 = 5\n", "LENGTH2"));
  EXPECT_TRUE(MatchesTableKey("LENGTH2=5\n", "LENGTH"));  // why longer keys are tested first
  EXPECT_FALSE(MatchesTableKey("LENGTH\n", "LENGTH2"));
  EXPECT_FALSE(MatchesTableKey("LENG", "LENGTH"));  // the line ends inside the key
  EXPECT_TRUE(MatchesTableKey("Maximum Feedrate(x) 5\n", "MAXIMUM FEEDRATE(X)"));
  EXPECT_FALSE(MatchesTableKey(" LENGTH\n", "LENGTH"));
}

TEST(ConfigScan, QuotedStrings) {
  char* text = nullptr;
  int32_t index = 0;
  const char* line = "NAME \"Ball 10\" \"second\"\n";
  ParseQuotedString(index, line, text);
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "Ball 10");
  EXPECT_EQ(index, 13);  // on the closing quote
  ++index;
  ParseQuotedString(index, line, text);  // releases the first string
  EXPECT_STREQ(text, "second");
  EXPECT_EQ(line[index], '"');

  index = 0;
  ParseQuotedString(index, "NAME \"unclosed name\n", text);
  EXPECT_STREQ(text, "unclosed name");
  EXPECT_EQ(index, 19);  // on the line feed

  index = 0;
  ParseQuotedString(index, "NAME \"unclosed", text);
  EXPECT_STREQ(text, "unclosed");
  EXPECT_EQ(index, 14);  // on the terminator

  index = 0;
  ParseQuotedString(index, "NAME \"\"\n", text);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(index, 6);

  index = 3;
  ParseQuotedString(index, "NAME none\n", text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(index, 3);
  ReleaseQuotedString(text);
}

}  // namespace
