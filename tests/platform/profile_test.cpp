/*
 * Checks reading and writing of ini-style settings through ReadProfileString, ReadProfileInt and
 * WriteProfileString. Each test works in its own TempFolder: it names or writes a small file
 * there, calls the functions and compares the returned value or status. The write tests also
 * compare the file's raw bytes, so a changed blank, line end or comment fails even where a later
 * read would still give the right value. The tests share only the constant settings text, and the
 * one that lowers a process-wide limit puts it back before it checks the outcome.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

#include "platform/text.h"
#include "temp_folder.h"

namespace {

using platform::ProfileWriteStatus;
using platform::ReadProfileInt;
using platform::ReadProfileString;
using platform::WriteProfileString;

// Nearly every line stands for one rule in the table of the first test. "Dup" and "dup" differ
// only in case, as do [Table] and [table], so these lines show both that case is ignored and that
// the first match wins. The Japanese value has seven characters of three UTF-8 bytes each, and the
// truncation rows depend on that.
constexpr const char* kSettings =
    "; settings of the test\n"
    "[Table]\n"
    "TOOL_TABLE = atc.ttl  \n"
    "Empty=\n"
    "Blank =   \t\n"
    "Quoted = \"  spaced  \"\n"
    "Single='x'\n"
    "Mismatched=\"abc'\n"
    "OnlyQuote=\"\n"
    "Dup=first\n"
    "dup=second\n"
    "NoEquals line\n"
    ";Commented=1\n"
    "  Indented = yes\n"
    "Inline=5 ; not a comment\n"
    "[table]\n"
    "Late=1\n"
    "[ Spaced Section ]\n"
    "Japanese=日本語テキスト\n";

struct ReadCase {
  const char* section;
  const char* key;
  const char* defaultValue;
  // Counted in bytes, not in characters.
  size_t bufferSize;
  const char* expected;
};

TEST(PlatformOsProfile, ReadsStringsWithProfileRules) {
  TempFolder folder;
  std::string ini = folder.Write("vornak.ini", kSettings);
  const ReadCase cases[] = {
      {"Table", "TOOL_TABLE", "D", 256, "atc.ttl"},
      {"tABLE", "tool_table", "D", 256, "atc.ttl"},  // names ignore case
      {"Table", "Empty", "D", 256, ""},              // present but empty: not the default
      {"Table", "Blank", "D", 256, ""},
      {"Table", "Missing", "D", 256, "D"},
      {"Missing", "TOOL_TABLE", "D", 256, "D"},
      {"Table", "Quoted", "D", 256, "  spaced  "},  // quotes go, blanks inside stay
      {"Table", "Single", "D", 256, "x"},
      {"Table", "Mismatched", "D", 256, "\"abc'"},
      {"Table", "OnlyQuote", "D", 256, "\""},
      {"Table", "DUP", "D", 256, "first"},  // the first line of a key counts
      {"Table", "NoEquals line", "D", 256, "D"},
      {"Table", ";Commented", "D", 256, "D"},
      {"Table", "Indented", "D", 256, "yes"},
      {"Table", "Inline", "D", 256, "5 ; not a comment"},
      {"Table", "Late", "D", 256, "D"},  // only the first [Table] is searched
      {"Spaced Section", "Japanese", "D", 256, "日本語テキスト"},
      // Truncation to a buffer of n bytes with its terminator.
      {"Table", "TOOL_TABLE", "D", 4, "atc"},
      {"Table", "TOOL_TABLE", "D", 1, ""},
      {"Table", "TOOL_TABLE", "D", 0, ""},
      {"Spaced Section", "Japanese", "D", 8, "日本"},  // never half a character
      {"Spaced Section", "Japanese", "D", 10, "日本語"},
      {"Table", "Missing", "defaults", 5, "defa"},
  };
  // Size 8 leaves 7 bytes for text: 日本 takes 6 and a third character would need 9, so the result
  // ends after 6. Size 10 leaves exactly 9, enough for three characters. The default is cut in the
  // same way: "defaults" at size 5 becomes "defa".
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadProfileString(ini, c.section, c.key, c.defaultValue, c.bufferSize), c.expected)
        << "[" << c.section << "] " << c.key << " size " << c.bufferSize;
  }
  // A file that does not exist reads like one without the key: the default comes back and no error
  // is reported.
  EXPECT_EQ(ReadProfileString(folder.Join("none.ini"), "Table", "TOOL_TABLE", "atc.ttl", 256),
            "atc.ttl");
}

TEST(PlatformOsProfile, ReadsCrLfFilesWithByteOrderMark) {
  TempFolder folder;
  // The mark stands directly before "[Save]", so unless it is skipped the first line does not
  // begin with a bracket and the section is not found. In the Name line the blank and the carriage
  // return after the closing quote must go before the quotes are looked at, or the value would not
  // end in a quote.
  std::string ini = folder.Write("crlf.ini", "\xEF\xBB\xBF[Save]\r\nX=12\r\nName = \"a b\" \r\n");
  EXPECT_EQ(ReadProfileString(ini, "save", "name", "", 256), "a b");
  EXPECT_EQ(ReadProfileInt(ini, "Save", "X", -1), 12);
}

TEST(PlatformOsProfile, ReadsIntegersLikeTheDecimalConversion) {
  TempFolder folder;
  // An empty value counts as no number and gives the default, while text without leading digits
  // gives 0. Conversion stops at the first character that does not fit, so "42px" is 42, and
  // values beyond the range of int are held at its limits.
  std::string ini = folder.Write("save.ini",
                                 "[Save]\nX=-12\nY=+7\nW=42px\nH=abc\nE=\nBig=99999999999\n"
                                 "Small=-99999999999\nQ=\"5\"\nS=  3  \n");
  const struct {
    const char* key;
    int expected;
  } cases[] = {{"X", -12}, {"Y", 7},       {"W", 42},        {"H", 0},  {"E", -1},
               {"Missing", -1}, {"Big", INT_MAX}, {"Small", INT_MIN}, {"Q", 5}, {"S", 3}};
  for (const auto& c : cases) EXPECT_EQ(ReadProfileInt(ini, "Save", c.key, -1), c.expected) << c.key;
  EXPECT_EQ(ReadProfileInt(folder.Join("none.ini"), "Save", "X", 1), 1);
}

TEST(PlatformOsProfile, WriteChangesOneKeyAndKeepsEveryOtherByte) {
  TempFolder folder;
  const std::string before =
      "; window state\n"
      "[Define]\n"
      "WORK COLOR=(1,2,3)\n"
      "\n"
      "[Save]\n"
      "  display =  5   \n"
      "X=\"old\"\n"
      "x=duplicate stays\n"
      "\t; trailing comment\n"
      "[Sync]\n"
      "SYNC NO=1";  // no final line end
  std::string ini = folder.Write("vornak.ini", before);
  // Only the value and the blanks after it are replaced. The indent, the file's own spelling of
  // the key and the blanks around "=" stay, so "  display =  5   " becomes "  display =  1".
  ASSERT_EQ(WriteProfileString(ini, "SAVE", "DISPLAY", "1"), ProfileWriteStatus::Written);
  // The old quotes belong to the value and go with it. Of the two lines for this key only the
  // first changes, because that is the one reads return.
  ASSERT_EQ(WriteProfileString(ini, "Save", "X", "100"), ProfileWriteStatus::Written);
  EXPECT_EQ(ReadBytes(ini),
            "; window state\n"
            "[Define]\n"
            "WORK COLOR=(1,2,3)\n"
            "\n"
            "[Save]\n"
            "  display =  1\n"
            "X=100\n"
            "x=duplicate stays\n"
            "\t; trailing comment\n"
            "[Sync]\n"
            "SYNC NO=1");
  EXPECT_EQ(ReadProfileInt(ini, "Save", "X", -1), 100);
}

TEST(PlatformOsProfile, WriteAppendsKeysAndSectionsInTheFilesLineEnds) {
  TempFolder folder;
  std::string crlf = folder.Write("crlf.ini", "[Save]\r\nX=1\r\n; about sync\r\n[Sync]\r\nA=1\r\n");
  // The new key goes behind the section's last key, X=1, and not at the section's very end, so the
  // comment above [Sync] stays next to that header.
  ASSERT_EQ(WriteProfileString(crlf, "Save", "Y", "2"), ProfileWriteStatus::Written);
  ASSERT_EQ(WriteProfileString(crlf, "Define", "BACKGROUND", "(0,0,0)"), ProfileWriteStatus::Written);
  EXPECT_EQ(ReadBytes(crlf),
            "[Save]\r\nX=1\r\nY=2\r\n; about sync\r\n[Sync]\r\nA=1\r\n"
            "[Define]\r\nBACKGROUND=(0,0,0)\r\n");

  // LF file whose last line has no line end; a key in a later section of
  // the same name goes to the first one, where reads look.
  std::string lf = folder.Write("lf.ini", "[S]\na=1\n[T]\n[s]\nb=2");
  ASSERT_EQ(WriteProfileString(lf, "S", "b", "3"), ProfileWriteStatus::Written);
  // The last line, "b=2", must first get its missing line end, or the new header would run on as
  // "b=2[U]".
  ASSERT_EQ(WriteProfileString(lf, "U", "k", "v"), ProfileWriteStatus::Written);
  EXPECT_EQ(ReadBytes(lf), "[S]\na=1\nb=3\n[T]\n[s]\nb=2\n[U]\nk=v\n");
  EXPECT_EQ(ReadProfileString(lf, "S", "b", "", 256), "3");

  // A section header as the last line without a line end.
  std::string bare = folder.Write("bare.ini", "[Save]");
  ASSERT_EQ(WriteProfileString(bare, "Save", "X", "1"), ProfileWriteStatus::Written);
  EXPECT_EQ(ReadBytes(bare), "[Save]\nX=1\n");
}

TEST(PlatformOsProfile, WriteCreatesAMissingFile) {
  TempFolder folder;
  std::string ini = folder.Join("new.ini");
  ASSERT_EQ(WriteProfileString(ini, "Define", "SPECIFIED POINT", "(0.000,0.000,10.000)"),
            ProfileWriteStatus::Written);
  // With no existing lines to copy the line ends from, the new file uses a plain LF.
  EXPECT_EQ(ReadBytes(ini), "[Define]\nSPECIFIED POINT=(0.000,0.000,10.000)\n");
  EXPECT_EQ(WriteProfileString(folder.Join("no-such-folder/new.ini"), "S", "k", "v"),
            ProfileWriteStatus::CannotWrite);
  EXPECT_FALSE(std::filesystem::exists(folder.Join("no-such-folder")));
}

TEST(PlatformOsProfile, WriteRefusesNamesAndValuesThatBreakTheFormat) {
  TempFolder folder;
  const std::string before = "[Save]\nX=1\n";
  std::string ini = folder.Write("vornak.ini", before);
  // Each row would not read back as written: "]" ends a header early, "=" in a key moves the
  // split, a leading blank is dropped on reading, ";" makes a comment of the line and "[" a
  // header. A line break would turn the rest of the text into lines of its own.
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } cases[] = {{"", "X", "1"},        {"Save", "", "1"},       {"Sa]ve", "X", "1"},
               {"Save", "X=Y", "1"},  {"Save", "X", "1\n[Evil]"}, {"Save", " X", "1"},
               {"Save", ";X", "1"},   {"Save", "[X", "1"},     {"Sa\nve", "X", "1"}};
  for (const auto& c : cases)
    EXPECT_EQ(WriteProfileString(ini, c.section, c.key, c.value), ProfileWriteStatus::BadName)
        << c.section << "/" << c.key << "/" << c.value;
  EXPECT_EQ(ReadBytes(ini), before);
}

TEST(PlatformOsProfile, FailedWriteLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string before = "[Save]\nX=1\n";
  std::string ini = folder.Write("vornak.ini", before);
  // Files may not grow beyond 16 bytes: the new contents cannot be written.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered. A process without privileges can raise that again up to the
  // hard limit, but could not undo a lowered hard limit.
  rlimit small = old;
  small.rlim_cur = 16;
  // By default SIGXFSZ ends the process. While it is ignored, the write that passes the limit
  // fails with an error the code can report.
  auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The old contents take 11 bytes and the new line adds 27, so the 38 bytes needed cannot fit
  // into 16.
  ProfileWriteStatus status = WriteProfileString(ini, "Save", "Y", "a longer value than fits");
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_EQ(status, ProfileWriteStatus::CannotWrite);
  EXPECT_EQ(ReadBytes(ini), before);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

TEST(PlatformOsProfile, Cp932FileIsReadAsUtf8AndKeepsItsBytesOnWrite) {
  TempFolder folder;
  // "; 設定", [Table] with NAME=日本 and X=1, then a section [ゾ] whose
  // name holds the byte 0x5D (']') inside a character; all in code page 932.
  const std::string before =
      "; \x90\xdd\x92\xe8\r\n"
      "[Table]\r\n"
      "NAME=\x93\xfa\x96\x7b\r\n"
      "X=1\r\n"
      "[\x83\x5d]\r\n"
      "K=\x83\x5d\r\n";
  std::string ini = folder.Write("sjis.ini", before);
  EXPECT_EQ(ReadProfileString(ini, "Table", "NAME", "", 256), "日本");
  // Searching the header byte by byte would take the second byte of ゾ for the closing bracket. The
  // name is found only if the line is read in whole characters.
  EXPECT_EQ(ReadProfileString(ini, "ゾ", "K", "", 256), "ゾ");

  ASSERT_EQ(WriteProfileString(ini, "Table", "X", "2"), ProfileWriteStatus::Written);
  // The value arrives as UTF-8 but must be stored in the file's own code page, here as the same
  // four bytes that NAME already holds.
  ASSERT_EQ(WriteProfileString(ini, "Table", "TITLE", "日本"), ProfileWriteStatus::Written);
  EXPECT_EQ(ReadBytes(ini),
            "; \x90\xdd\x92\xe8\r\n"
            "[Table]\r\n"
            "NAME=\x93\xfa\x96\x7b\r\n"
            "X=2\r\n"
            "TITLE=\x93\xfa\x96\x7b\r\n"
            "[\x83\x5d]\r\n"
            "K=\x83\x5d\r\n");
  EXPECT_EQ(ReadProfileString(ini, "Table", "TITLE", "", 256), "日本");

  // A character with no CP932 form is refused rather than mixed in as UTF-8.
  const std::string written = ReadBytes(ini);
  EXPECT_EQ(WriteProfileString(ini, "Table", "X", "\xF0\x9F\x98\x80"), ProfileWriteStatus::CannotEncode);
  EXPECT_EQ(ReadBytes(ini), written);
}

}  // namespace
