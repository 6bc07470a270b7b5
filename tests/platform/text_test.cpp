#include "platform/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "german_locale.h"

namespace {

TEST(PlatformOsText, ValidatesUtf8) {
  const struct {
    const char* bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII", true},
      {"日本語：", true},
      {"\xF0\x9F\x98\x80", true},       // U+1F600
      {"\xC3\x28", false},              // lead byte without continuation
      {"\xC0\xAF", false},              // overlong "/"
      {"\xE0\x80\xAF", false},          // overlong "/"
      {"\xED\xA0\x80", false},          // surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xE6\x97", false},              // cut off at the end
      {"\x93\xfa\x96\x7b", false},      // 日本 in code page 932
  };
  for (const auto& c : cases) EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(PlatformOsText, ConvertsCodePage932) {
  // 日本, the full-width colon, a half-width katakana, ASCII with "\" and "~".
  EXPECT_EQ(platform::Cp932ToUtf8("\x93\xfa\x96\x7b\x81\x46\xb1 C:\\dir~1"), "日本：ｱ C:\\dir~1");
  // Bytes that are not code page 932 become U+FFFD; the rest still converts.
  EXPECT_EQ(platform::Cp932ToUtf8("a\xFF" "b\x93"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");

  std::string sjis = "unchanged";
  ASSERT_TRUE(platform::Utf8ToCp932("日本：ｱ", sjis));
  EXPECT_EQ(sjis, "\x93\xfa\x96\x7b\x81\x46\xb1");
  sjis = "unchanged";
  EXPECT_FALSE(platform::Utf8ToCp932("\xF0\x9F\x98\x80", sjis));  // no CP932 form
  EXPECT_FALSE(platform::Utf8ToCp932("\x93\xfa", sjis));          // not UTF-8
  EXPECT_EQ(sjis, "unchanged");
}

TEST(PlatformOsText, OutsideFileTextBecomesUtf8) {
  // A verify form line as saved by a Japanese editor in code page 932.
  EXPECT_EQ(platform::TextFromOutsideFile("\x8d\xed\x8f\x9c\x97\xca=%V\r\n"), "削除量=%V\r\n");
  // UTF-8 stays as it is, even where its bytes would also be CP932.
  EXPECT_EQ(platform::TextFromOutsideFile("削除量=%V"), "削除量=%V");
  EXPECT_EQ(platform::TextFromOutsideFile(""), "");
}

TEST(PlatformOsText, CutsOnCharacterBoundaries) {
  const struct {
    const char* text;
    size_t maxBytes;
    const char* expected;
  } cases[] = {
      {"日本語", 9, "日本語"}, {"日本語", 8, "日本"}, {"日本語", 7, "日本"}, {"日本語", 6, "日本"},
      {"日本語", 2, ""},       {"aé", 2, "a"},       {"abc", 0, ""},         {"abc", 10, "abc"},
      {"a\xF0\x9F\x98\x80", 4, "a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::CutUtf8(c.text, c.maxBytes), c.expected) << c.text << " " << c.maxBytes;
}

TEST(PlatformOsText, ComparesIgnoringAsciiCase) {
  EXPECT_TRUE(platform::EqualsIgnoringCase("Target_TTLdir", "TARGET_ttlDIR"));
  EXPECT_FALSE(platform::EqualsIgnoringCase("Table", "Tables"));
  EXPECT_FALSE(platform::EqualsIgnoringCase("[", "{"));  // only letters fold
  EXPECT_TRUE(platform::EqualsIgnoringCase("日本", "日本"));
  EXPECT_TRUE(platform::StartsWithIgnoringCase("yes please", "YES"));
  EXPECT_FALSE(platform::StartsWithIgnoringCase("Y", "YES"));
  EXPECT_TRUE(platform::StartsWithIgnoringCase("anything", ""));
}

// Runs with the whole process in a locale whose decimal separator is ",".
class PlatformOsTextGermanLocale : public testing::Test {
 protected:
  void SetUp() override {
    locale_.Enter();
    if (!locale_.Active()) GTEST_SKIP() << locale_.SkipReason();
  }
  void TearDown() override { locale_.Leave(); }

  GermanNumericLocale locale_;
};

TEST_F(PlatformOsTextGermanLocale, ParsesAndFormatsWithADecimalPoint) {
  ASSERT_EQ(std::strtod("1.5", nullptr), 1.0) << "the locale should read only the 1";

  const char* end = nullptr;
  const char* text = "12.5mm";
  EXPECT_EQ(platform::ParseDoubleC(text, &end), 12.5);
  EXPECT_EQ(end, text + 4);
  EXPECT_EQ(platform::ParseDoubleC("  -.5"), -0.5);
  EXPECT_EQ(platform::ParseDoubleC("1e3,5"), 1000.0);
  text = "abc";
  EXPECT_EQ(platform::ParseDoubleC(text, &end), 0.0);
  EXPECT_EQ(end, text);

  EXPECT_EQ(platform::FormatC("%.3f|%g|%10.4f|%d", 1.5, 0.25, -2.0, 7), "1.500|0.25|   -2.0000|7");
  std::string longText = platform::FormatC("%0200.1f", 3.25);
  EXPECT_EQ(longText.size(), 200u);
  EXPECT_EQ(longText.substr(195), "003.2");
  // The thread's own locale is back after formatting.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
  EXPECT_STREQ(buffer, "1,5");
}

TEST_F(PlatformOsTextGermanLocale, StartUpPutsOnlyTheNumericLocaleBack) {
  std::string ctypeBefore = std::setlocale(LC_CTYPE, nullptr);
  platform::UseCNumericLocale();
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), ctypeBefore);
  EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%.1f", 1.5);
  EXPECT_STREQ(buffer, "1.5");
}

}  // namespace
