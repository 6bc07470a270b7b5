/*
 * Checks replacing a file through a temporary one, and making scratch files with unique names. A
 * replacement is begun on a target, written through its stream and then either committed or
 * abandoned; the target keeps its old bytes until the commit. Counting the folder's entries
 * afterwards shows whether a temporary file was left behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files.h"
#include "temp_folder.h"

namespace {

// The iterator skips "." and "..", so a folder holding just the target counts as 1.
size_t EntriesIn(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) (void)entry, ++count;
  return count;
}

TEST(PlatformFileReplacement, CommitReplacesAndKeepsThePermissions) {
  TempFolder folder;
  const std::string target = folder.Write("work.dmf", "old");
  // An unusual mode, which a newly created file would hardly get by default, so finding it after
  // the commit shows that it was carried over.
  ASSERT_EQ(chmod(target.c_str(), 0604), 0);
  platform::FileReplacement replacement;
  ASSERT_TRUE(platform::BeginFileReplacement(target, replacement));
  ASSERT_GE(std::fputs("new contents", replacement.stream), 0);
  EXPECT_EQ(ReadBytes(target), "old");  // nothing changes before the commit
  ASSERT_TRUE(platform::CommitFileReplacement(replacement));
  EXPECT_EQ(ReadBytes(target), "new contents");
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u);
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(PlatformFileReplacement, AbandonLeavesTheTargetAndNoTemporary) {
  TempFolder folder;
  const std::string target = folder.Write("work.dmf", "old");
  platform::FileReplacement replacement;
  ASSERT_TRUE(platform::BeginFileReplacement(target, replacement));
  std::fputs("half", replacement.stream);
  // Stands for a failed write. Abandoning must not disturb errno, so that the caller can still
  // report why the write failed.
  errno = ENOSPC;
  platform::AbandonFileReplacement(replacement);
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(ReadBytes(target), "old");
  EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(PlatformFileReplacement, RefusesAFolderAndAMissingFolder) {
  TempFolder folder;
  platform::FileReplacement replacement;
  EXPECT_FALSE(platform::BeginFileReplacement(folder.Path(), replacement));
  EXPECT_FALSE(platform::BeginFileReplacement(folder.Join("no/such.dmf"), replacement));
  EXPECT_EQ(replacement.stream, nullptr);
  // Committing a replacement that never began fails and needs no open stream.
  EXPECT_FALSE(platform::CommitFileReplacement(replacement));
}

// Two scratch files in one folder (as two instances make them) get names of
// their own, private to the user even under an open umask.
TEST(PlatformUniqueFile, EachCallMakesANewPrivateFile) {
  TempFolder folder;
  // The mask belongs to the whole process, so it is put back before any assertion can leave the
  // test.
  const mode_t savedMask = umask(0);
  std::string first, second;
  const bool made = platform::CreateUniqueFile(folder.Path(), "###scratch###", ".dmf", first) &&
                    platform::CreateUniqueFile(folder.Path(), "###scratch###", ".dmf", second);
  umask(savedMask);
  ASSERT_TRUE(made);
  EXPECT_NE(first, second);
  for (const std::string& path : {first, second}) {
    // rfind with position 0 can only match at the start, which makes this a prefix test.
    EXPECT_EQ(path.rfind(folder.Path() + "/###scratch###", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".dmf");
    struct stat info {};
    // lstat does not follow links, so a symbolic link would fail the regular-file check.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 0);
  }
  EXPECT_EQ(EntriesIn(folder.Path()), 2u);

  // A failed call must leave the output path as it was.
  std::string none = "kept";
  EXPECT_FALSE(platform::CreateUniqueFile(folder.Path() + "/missing", "x", ".dmf", none));
  EXPECT_EQ(none, "kept");
}

}  // namespace
