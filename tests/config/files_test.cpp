/*
 * Tests the helpers that open files and format numbers. The fixture gives each test a temporary
 * folder and the headless platform, which records message boxes instead of showing them. A test
 * opens files below that folder, then checks the returned handle, the state on disk and the
 * recorded boxes. The language flag is global and selects the text of the box, so the fixture sets
 * it before each test and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "config/files.h"
#include "config/language.h"
#include "platform/headless/headless.h"
#include "platform/message_box.h"
#include "tests/platform/temp_folder.h"

namespace {

// The message boxes shown so far.
std::vector<platform::headless::ModalRecord> Boxes() {
  // Builds a new list from the complete record at each call, so the counts grow within a test:
  // after a second failure the newer box is at index 1.
  std::vector<platform::headless::ModalRecord> boxes;
  for (const auto& record : platform::headless::ModalRecords()) {
    if (record.kind == platform::headless::ModalKind::MessageBox) boxes.push_back(record);
  }
  return boxes;
}

class ConfigFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The headless platform has to be in place before a failing open, or there would be no record
    // for Boxes to read.
    platform::headless::Install();
    g_languageEnglish = 1;
  }
  void TearDown() override {
    platform::headless::Uninstall();
    g_languageEnglish = 0;
  }
  TempFolder folder_;
};

TEST_F(ConfigFiles, MissingLeafFolderIsMade) {
  // Creating the parent leaves exactly one level missing, the case in which the folder is made.
  std::filesystem::create_directory(folder_.Join("out"));
  std::string path = folder_.Join("out") + "\\new\\r.txt";  // either separator
  // The first argument selects writing (0) or appending (1), the third is the folder that may be
  // created, and the last allows a message box.
  FILE* file = OpenOutputFile(0, path.c_str(), folder_.Join("out/new").c_str(), 1);
  ASSERT_NE(file, nullptr);
  std::fputs("data\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadBytes(folder_.Join("out/new/r.txt")), "data\n");
  EXPECT_TRUE(Boxes().empty());

  // Appending keeps what is there; writing starts afresh.
  file = OpenOutputFile(1, path.c_str(), "", 1);
  ASSERT_NE(file, nullptr);
  std::fputs("more\n", file);
  std::fclose(file);
  EXPECT_EQ(ReadBytes(folder_.Join("out/new/r.txt")), "data\nmore\n");
  // Opening for writing and closing at once leaves an empty file, which proves that the old
  // content was dropped on opening.
  file = OpenOutputFile(0, path.c_str(), "", 1);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(ReadBytes(folder_.Join("out/new/r.txt")), "");
}

TEST_F(ConfigFiles, MissingParentGivesNullAndOneBox) {
  std::string path = folder_.Join("out/new/r.txt");
  // Two levels are missing here, so making the folder fails and the handle is null.
  EXPECT_EQ(OpenOutputFile(0, path.c_str(), folder_.Join("out/new").c_str(), 1), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("out")));  // one level only
  std::vector<platform::headless::ModalRecord> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Write protect");
  EXPECT_EQ(boxes[0].caption, path);
  EXPECT_TRUE(boxes[0].flags & platform::BoxTopMost);

  // Switching the flag between two failing calls shows that the language is looked up at the time
  // of the error.
  g_languageEnglish = 0;
  EXPECT_EQ(OpenOutputFile(1, path.c_str(), folder_.Join("out/new").c_str(), 1), nullptr);
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "書き込み保護されています");
}

TEST_F(ConfigFiles, NoBoxWithoutShowErrorOrWithoutFolder) {
  std::string path = folder_.Join("out/new/r.txt");
  // The same failure as in the test above, but with the last argument 0 the null handle is the
  // sole sign of it.
  EXPECT_EQ(OpenOutputFile(0, path.c_str(), folder_.Join("out/new").c_str(), 0), nullptr);
  EXPECT_TRUE(Boxes().empty());
  // No folder argument: nothing is created, even where one level would do.
  std::string leaf = folder_.Join("leaf/r.txt");
  EXPECT_EQ(OpenOutputFile(0, leaf.c_str(), "", 0), nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder_.Join("leaf")));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ConfigFiles, OpenFileStreamReportsNothing) {
  EXPECT_EQ(OpenFileStream(folder_.Join("none.txt").c_str(), "r"), nullptr);
  EXPECT_EQ(OpenFileStream(folder_.Path().c_str(), "r"), nullptr);  // a folder is no file
  EXPECT_TRUE(Boxes().empty());
  std::filesystem::create_directory(folder_.Join("sub"));
  folder_.Write("sub/Tool.TTL", "y");
  // Either separator, and a name that differs only in case when read.
  std::string path = folder_.Join("sub") + "\\tool.ttl";
  std::string found;
  // Besides the handle, the call reports the name as it is on disk, checked below against the
  // spelling used when the file was written.
  FILE* file = OpenFileStreamFound(path.c_str(), "rb", found);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fgetc(file), 'y');
  std::fclose(file);
  EXPECT_EQ(found, folder_.Join("sub/Tool.TTL"));
  // Writing makes the name as given.
  file = OpenFileStream(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_TRUE(std::filesystem::exists(folder_.Join("sub/tool.ttl")));
}

TEST_F(ConfigFiles, FormatDoubleIsBounded) {
  char buffer[32];
  // Two tabs, then the number rounded to four places and padded to ten characters: four spaces and
  // "3.1416".
  FormatDouble(buffer, sizeof buffer, "\t\t%10.4f", 3.14159);
  EXPECT_STREQ(buffer, "\t\t    3.1416");
  char small[6];
  // The full text would be "1234.567800". Six bytes hold five characters and the terminator, so it
  // is cut to "1234.".
  FormatDouble(small, sizeof small, "%f", 1234.5678);
  EXPECT_STREQ(small, "1234.");
}

}  // namespace
