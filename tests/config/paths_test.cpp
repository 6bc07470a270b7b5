#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "config/files.h"
#include "config/settings.h"
#include "config/table_paths.h"
#include "current_folder.h"
#include "platform/files.h"
#include "tests/platform/temp_folder.h"

namespace {

TEST(ConfigPaths, JoinPutsOneSeparator) {
  const struct {
    const char* dir;
    const char* file;
    const char* expected;
  } cases[] = {
      {"E:\\tables", "atc.ttl", "E:/tables/atc.ttl"},
      {"E:\\tables\\", "atc.ttl", "E:/tables/atc.ttl"},
      {"/tables/", "atc.ttl", "/tables/atc.ttl"},
      {"", "atc.ttl", "atc.ttl"},
  };
  for (const auto& c : cases) {
    char out[256];
    ASSERT_TRUE(JoinDirectoryAndFileName(c.dir, c.file, out, sizeof out));
    EXPECT_STREQ(out, c.expected);
  }
}

TEST(ConfigPaths, JoinNeverOverflows) {
  // An INI folder of 255 characters and a name of 2: 258 bytes with the
  // separator and the terminator do not fit into 256.
  std::string dir(255, 'd');
  char out[256];
  std::memset(out, 'x', sizeof out);
  EXPECT_FALSE(JoinDirectoryAndFileName(dir.c_str(), "ab", out, sizeof out));
  EXPECT_STREQ(out, "");
  std::string fits(252, 'd');  // 252 + "/" + "ab" + NUL = 256
  EXPECT_TRUE(JoinDirectoryAndFileName(fits.c_str(), "ab", out, sizeof out));
  EXPECT_EQ(std::strlen(out), 255u);
}

TEST(ConfigPaths, JoinIntoItsOwnFolderBuffer) {
  char buffer[64] = "/data/tables";
  ASSERT_TRUE(JoinDirectoryAndFileName(buffer, "m.mtl", buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "/data/tables/m.mtl");
}

TEST(ConfigPaths, SplitTable) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* nameWithExtension;
  } cases[] = {
      {"C:\\work\\part.nc", "C:\\work\\", "part", "part.nc"},
      {"part", "", "part", "part"},
      {"part.nc", "", "part", "part.nc"},
      {"/home/u/tables/a.b.ttl", "/home/u/tables/", "a.b", "a.b.ttl"},
      {"C:part.nc", "C:", "part", "part.nc"},
      {"dir\\sub/", "dir\\sub/", "", ""},
      {"dir.x/name", "dir.x/", "name", "name"},
      {"D:\\out\\.profile", "D:\\out\\", "", ".profile"},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    char out[300];
    EXPECT_STREQ(GetFolderPart(c.path, out, sizeof out), c.folder);
    EXPECT_STREQ(GetFileNamePart(c.path, 0, out, sizeof out), c.name);
    EXPECT_STREQ(GetFileNamePart(c.path, 1, out, sizeof out), c.nameWithExtension);
  }
}

TEST(ConfigPaths, SplitCutsPartsOnCharacterBoundaries) {
  // A name of 254 ASCII bytes and a three-byte character crosses the 255 limit.
  std::string name = std::string(254, 'n') + "\xE5\x90\x8D";
  std::string path = "/f/" + name + ".nc";
  char out[300];
  GetFileNamePart(path.c_str(), 0, out, sizeof out);
  EXPECT_EQ(std::string(out), std::string(254, 'n'));
  // An extension of 40 bytes keeps 31 with its point.
  std::string longExtension = "/f/a." + std::string(39, 'e');
  GetFileNamePart(longExtension.c_str(), 1, out, sizeof out);
  EXPECT_EQ(std::string(out), "a." + std::string(30, 'e'));
  // A small output buffer cuts the result, again on a character boundary.
  char small[5];
  GetFileNamePart("/f/ab\xE5\x90\x8D.nc", 1, small, sizeof small);
  EXPECT_STREQ(small, "ab");
}

// A tree with a table folder, a current folder and a program folder.
class ConfigPathsResolve : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"tables", "cwd", "cwd/sub", "prog"})
      std::filesystem::create_directory(folder_.Join(sub));
    folder_.Write("tables/a.ttl", "");
    folder_.Write("tables/Mixed.CTL", "");
    folder_.Write("cwd/b.ttl", "");
    folder_.Write("cwd/a.ttl", "");
    std::snprintf(g_programDir, sizeof g_programDir, "%s/", folder_.Join("prog").c_str());
  }
  void TearDown() override { g_programDir[0] = '\0'; }

  std::string Resolve(const std::string& dir, const std::string& name) {
    CurrentFolderScope scope(folder_.Join("cwd"));
    char out[256];
    EXPECT_TRUE(ResolveTablePath(dir.c_str(), name.c_str(), out, sizeof out));
    return out;
  }
  std::string Cwd(const std::string& name) {
    return platform::NormalizePath(platform::JoinPath(Real("cwd"), name));
  }
  // The folder as the system names it as the current folder.
  std::string Real(const std::string& sub) {
    return std::filesystem::canonical(folder_.Join(sub)).string();
  }
  TempFolder folder_;
};

TEST_F(ConfigPathsResolve, OneCasePerStep) {
  std::string tables = folder_.Join("tables");
  // 1. A separator in the name: its full path, nothing else tried, even where
  //    the folder argument holds the file and the named one does not exist.
  EXPECT_EQ(Resolve(tables, "sub/../a.ttl"), Cwd("a.ttl"));
  EXPECT_EQ(Resolve(tables, ".\\sub\\a.ttl"), Cwd("sub/a.ttl"));
  EXPECT_EQ(Resolve(tables, "../tables/none.ttl"), Real("tables") + "/none.ttl");
  // 2. Found in the folder argument (also when only the case differs).
  EXPECT_EQ(Resolve(tables, "a.ttl"), tables + "/a.ttl");
  EXPECT_EQ(Resolve(tables + "\\", "mixed.ctl"), tables + "/Mixed.CTL");
  // 3. Not in the folder: the current folder.
  EXPECT_EQ(Resolve(tables, "b.ttl"), Cwd("b.ttl"));
  EXPECT_EQ(Resolve(tables, "B.TTL"), Cwd("b.ttl"));
  // 4. Nowhere: the program folder, untested.
  EXPECT_EQ(Resolve(tables, "none.ttl"), folder_.Join("prog") + "/none.ttl");
  EXPECT_EQ(Resolve("", "none.ttl"), folder_.Join("prog") + "/none.ttl");
}

TEST_F(ConfigPathsResolve, FolderIsNoTableAndLongPathsDoNotFit) {
  std::filesystem::create_directory(folder_.Join("tables/x.ttl"));
  EXPECT_EQ(Resolve(folder_.Join("tables"), "x.ttl"), folder_.Join("prog") + "/x.ttl");

  char out[256];
  std::string longName(250, 'n');
  EXPECT_FALSE(ResolveTablePath(folder_.Join("tables").c_str(), longName.c_str(), out, sizeof out));
  EXPECT_STREQ(out, "");
}

}  // namespace
