/*
 * Exercises the file and path functions on real files in a temporary folder, and the pure path
 * helpers on tables of strings. Results are checked through direct system calls or ReadBytes where
 * possible, so that the functions do not merely confirm one another. Many paths are given with
 * backslashes, which are ordinary name characters on Linux and so work only if the functions
 * convert them. Tests that change the current folder put it back, since it belongs to the whole
 * process.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace {

// Resolves symbolic links, so that a comparison also holds when the folder was reached through
// one. Gives an empty string when the path cannot be resolved.
std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

TEST(PlatformOsFiles, StampGivesNanosecondWriteTimeAndSize) {
  TempFolder folder;
  std::string file = folder.Write("atc.ttl", std::string(1234, 'x'));
  // The first entry is the access time, left as it is; the second is the write time. 1700000000 s
  // and 123456789 ns make 1700000000123456789 ns, so a stamp cut to seconds or microseconds would
  // not match.
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

  platform::FileStamp stamp;
  ASSERT_TRUE(platform::GetFileStamp(file, stamp));
  EXPECT_EQ(stamp.lastWriteNs, 1700000000123456789LL);
  EXPECT_EQ(stamp.size, 1234u);
  EXPECT_FALSE(stamp.isFolder);

  ASSERT_TRUE(platform::GetFileStamp(folder.Path(), stamp));
  EXPECT_TRUE(stamp.isFolder);

  // The preset size shows that a failed call does not write to the stamp.
  platform::FileStamp untouched;
  untouched.size = 7;
  EXPECT_FALSE(platform::GetFileStamp(folder.Join("missing"), untouched));
  EXPECT_EQ(untouched.size, 7u);
}

TEST(PlatformOsFiles, ExistsRemovesRenamesAndMakesFolders) {
  TempFolder folder;
  std::string file = folder.Write("a.txt", "a");
  std::string backslashed = folder.Path() + "\\a.txt";
  EXPECT_TRUE(platform::FileExists(backslashed));
  EXPECT_FALSE(platform::FolderExists(file));
  EXPECT_TRUE(platform::FolderExists(folder.Path()));
  EXPECT_FALSE(platform::FileExists(folder.Path()));

  ASSERT_TRUE(platform::MakeFolder(folder.Join("out")));
  EXPECT_TRUE(platform::FolderExists(folder.Join("out")));
  EXPECT_FALSE(platform::MakeFolder(folder.Join("out")));            // exists already
  EXPECT_FALSE(platform::MakeFolder(folder.Join("missing\\deeper")));  // one level only

  folder.Write("out/b.txt", "old b");
  // The destination already exists: the rename replaces "old b" with the "a" of the moved file.
  ASSERT_TRUE(platform::RenameFile(backslashed, folder.Path() + "\\out\\b.txt"));
  EXPECT_FALSE(platform::FileExists(file));
  EXPECT_EQ(ReadBytes(folder.Join("out/b.txt")), "a");
  // The source was moved away just above, so there is nothing left to rename.
  EXPECT_FALSE(platform::RenameFile(file, folder.Join("c.txt")));

  ASSERT_TRUE(platform::RemoveFile(folder.Join("out\\b.txt")));
  EXPECT_FALSE(platform::FileExists(folder.Join("out/b.txt")));
  EXPECT_FALSE(platform::RemoveFile(folder.Join("out/b.txt")));
  EXPECT_FALSE(platform::RemoveFile(folder.Join("out")));  // not a folder remover
}

TEST(PlatformOsFiles, CurrentFolderAndProgramFolder) {
  TempFolder folder;
  std::string start = platform::CurrentFolder();
  ASSERT_FALSE(start.empty());
  ASSERT_TRUE(platform::SetCurrentFolder(folder.Path()));
  // The system reports the current folder with links resolved, hence the comparison with the real
  // path.
  EXPECT_EQ(platform::CurrentFolder(), RealPath(folder.Path()));
  EXPECT_FALSE(platform::SetCurrentFolder(folder.Join("missing")));
  ASSERT_TRUE(platform::SetCurrentFolder(start));

  EXPECT_EQ(platform::ProgramFolder(), RealPath(VORNAK_BINARY_DIR));
  EXPECT_EQ(platform::FolderPart(platform::ProgramPath()), platform::ProgramFolder());
  EXPECT_TRUE(platform::FileExists(platform::ProgramPath()));
}

TEST(PlatformOsFiles, PathHelpersAcceptBothSeparators) {
  // Results use forward slashes with exactly one separator at the joint, whether or not the folder
  // ends in one. An empty folder adds no separator, which would turn a relative name into an
  // absolute one.
  const struct {
    const char* folder;
    const char* name;
    const char* joined;
  } joins[] = {{"E:\\tables", "atc.ttl", "E:/tables/atc.ttl"},
               {"E:\\tables\\", "atc.ttl", "E:/tables/atc.ttl"},
               {"/data/", "sub\\a.nc", "/data/sub/a.nc"},
               {"", "atc.ttl", "atc.ttl"}};
  for (const auto& c : joins) EXPECT_EQ(platform::JoinPath(c.folder, c.name), c.joined) << c.folder;

  // The separator belongs to neither part, except that a file directly under the root keeps "/" as
  // its folder. A trailing separator means an empty file name.
  const struct {
    const char* path;
    const char* folder;
    const char* file;
  } splits[] = {{"C:\\work\\part.nc", "C:/work", "part.nc"},
                {"/work/sub/part.nc", "/work/sub", "part.nc"},
                {"mixed\\a/b.txt", "mixed/a", "b.txt"},
                {"part.nc", "", "part.nc"},
                {"/part.nc", "/", "part.nc"},
                {"work/", "work", ""}};
  for (const auto& c : splits) {
    EXPECT_EQ(platform::FolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(platform::FilePart(c.path), c.file) << c.path;
  }

  EXPECT_TRUE(platform::IsAbsolutePath("/etc"));
  EXPECT_TRUE(platform::IsAbsolutePath("\\etc"));
  EXPECT_FALSE(platform::IsAbsolutePath("etc/x"));
  EXPECT_FALSE(platform::IsAbsolutePath(""));

  // Each ".." cancels the name before it. In a\b\..\..\.. the first two cancel b and a, and the
  // third has nothing left to cancel and stays. At the root a ".." is dropped instead, and a path
  // that comes out empty becomes ".".
  const struct {
    const char* path;
    const char* normal;
  } normals[] = {{"a/./b/../c", "a/c"},     {"a\\b\\..\\..\\..", ".."}, {"../x/..", ".."},
                 {"/../x", "/x"},           {"a//b/", "a/b"},         {"", "."},
                 {"./", "."},               {"/", "/"},               {"\\data\\.\\t.ttl", "/data/t.ttl"}};
  for (const auto& c : normals) EXPECT_EQ(platform::NormalizePath(c.path), c.normal) << c.path;
}

TEST(PlatformOsFiles, LookupFindsAFileWhoseNameDiffersInCase) {
  TempFolder folder;
  folder.Write("Atc.TTL", "tools");
  // Two names that differ only in case, possible on a case-sensitive file system, make the lookup
  // choose.
  folder.Write("Hanuc.ctl", "upper");
  folder.Write("hanuc.CTL", "lower");
  const std::string windowsStyle = folder.Path() + "\\atc.ttl";

  EXPECT_EQ(platform::FindFileIgnoringCase(windowsStyle), folder.Join("Atc.TTL"));
  EXPECT_EQ(platform::FindFileIgnoringCase(folder.Join("Atc.TTL")), folder.Join("Atc.TTL"));
  // An exact match wins even though Hanuc.ctl comes earlier in byte order.
  EXPECT_EQ(platform::FindFileIgnoringCase(folder.Join("hanuc.CTL")), folder.Join("hanuc.CTL"));
  // Several matches: the first in byte order, whatever the folder's order.
  EXPECT_EQ(platform::FindFileIgnoringCase(folder.Join("HANUC.CTL")), folder.Join("Hanuc.ctl"));
  EXPECT_EQ(platform::FindFileIgnoringCase(folder.Join("oguma.mtl")), "");
  EXPECT_EQ(platform::FindFileIgnoringCase(folder.Join("nofolder/atc.ttl")), "");

  // A bare name is looked up in the current folder.
  std::string start = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(folder.Path()));
  // The result keeps the form of the request: no folder is put in front of the name.
  EXPECT_EQ(platform::FindFileIgnoringCase("ATC.ttl"), "Atc.TTL");
  ASSERT_TRUE(platform::SetCurrentFolder(start));
}

TEST(PlatformOsFiles, OpenFileTakesBackslashPathsAndIsNotInherited) {
  TempFolder folder;
  ASSERT_TRUE(platform::MakeFolder(folder.Join("out")));
  FILE* out = platform::OpenFile(folder.Path() + "\\out\\r.txt", "w");
  ASSERT_NE(out, nullptr);
  // The close-on-exec flag keeps the descriptor from leaking into programs started while the file
  // is open.
  EXPECT_TRUE(fcntl(fileno(out), F_GETFD) & FD_CLOEXEC);
  fputs("report\n", out);
  fclose(out);
  EXPECT_EQ(ReadBytes(folder.Join("out/r.txt")), "report\n");
  EXPECT_EQ(platform::OpenFile(folder.Join("missing/r.txt"), "r"), nullptr);

  // Filled beforehand to show both outcomes: success replaces the old bytes rather than appending,
  // and failure leaves them alone.
  std::string bytes = "unchanged";
  EXPECT_TRUE(platform::ReadFileBytes(folder.Path() + "\\out\\r.txt", bytes));
  EXPECT_EQ(bytes, "report\n");
  bytes = "unchanged";
  EXPECT_FALSE(platform::ReadFileBytes(folder.Join("missing"), bytes));
  EXPECT_EQ(bytes, "unchanged");
}

TEST(PlatformOsFiles, ReplaceKeepsPermissionsAndLinks) {
  TempFolder folder;
  std::string file = folder.Write("vornak.ini", "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  // The link's target is relative, so it is resolved from the folder that holds the link.
  ASSERT_EQ(symlink("vornak.ini", folder.Join("link.ini").c_str()), 0);

  // Renaming a new file over the link itself would turn the link into a plain file and leave
  // vornak.ini old; the replacement has to go to the file it points to.
  ASSERT_TRUE(platform::ReplaceFileContents(folder.Join("link.ini"), "new contents"));
  EXPECT_EQ(ReadBytes(file), "new contents");
  struct stat info {};
  // lstat looks at the link itself, while stat below looks at the file behind it.
  ASSERT_EQ(lstat(folder.Join("link.ini").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  ASSERT_TRUE(platform::ReplaceFileContents(folder.Path() + "\\fresh.txt", "x"));
  EXPECT_EQ(ReadBytes(folder.Join("fresh.txt")), "x");
  EXPECT_FALSE(platform::ReplaceFileContents(folder.Path(), "x"));  // a folder
}

}  // namespace

namespace {

TEST(PlatformOsFiles, EmptyFileIsMadeWithoutFollowingALinkOrOpeningAFifo) {
  TempFolder folder;
  const std::string marker = folder.Join("waitfile");
  EXPECT_TRUE(platform::CreateEmptyFile(marker));
  EXPECT_EQ(ReadBytes(marker), "");
  // A file left from earlier is accepted but must be emptied.
  folder.Write("waitfile", "left over");
  EXPECT_TRUE(platform::CreateEmptyFile(marker));
  EXPECT_EQ(ReadBytes(marker), "");

  // A planted link is refused and its target left alone.
  const std::string target = folder.Write("precious", "keep");
  const std::string link = folder.Join("link");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  EXPECT_FALSE(platform::CreateEmptyFile(link));
  EXPECT_EQ(ReadBytes(target), "keep");
  // A FIFO (nobody reading) and a folder are refused at once.
  const std::string fifo = folder.Join("fifo");
  // A plain open of a FIFO for writing blocks until somebody reads, so a wrong implementation
  // would hang here rather than fail.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(platform::CreateEmptyFile(fifo));
  EXPECT_FALSE(platform::CreateEmptyFile(folder.Path()));
}

}  // namespace
