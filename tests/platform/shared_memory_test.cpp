/*
 * Checks opening, closing and unlinking of named shared memory against real POSIX objects. The
 * fixture makes names that belong to this process and unlinks them after each test, because such
 * an object outlives its mappings and even the process. Size, mode and existence are read straight
 * from the system, so the layer's own report is not taken for proof. Where a second process
 * matters, a forked child opens the same name and answers through its exit status: 0 for success,
 * 10 and above for the step that failed.
 */
#include "platform/shared_memory.h"

#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

using platform::SharedMemory;
using platform::SharedMemoryStatus;

// Runs `body` in a forked child and returns its exit status (0..255), or -1
// when the child did not exit normally.
template <typename Body>
int RunInChild(Body body) {
  // The child works on a copy of the parent's memory: what `body` writes to captured variables is
  // lost, and only shared mappings and the exit status reach the parent. _exit() ends it without
  // running the parent's exit handlers or flushing copied output buffers.
  pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  // A failed fork is tested first, since waitpid(-1) would wait for just any child. A child killed
  // by a signal also gives -1.
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// The defaults describe an object that is not there; `size` and `mode` mean something only when
// `exists` is true.
struct ObjectInfo {
  bool exists = false;
  off_t size = 0;
  mode_t mode = 0;
};

// Looks at an object without going through the layer under test. A failed open for whatever reason
// reads as "does not exist".
ObjectInfo StatObject(const std::string& name) {
  ObjectInfo info;
  // The layer takes bare names, while shm_open() wants a leading slash.
  int fd = shm_open(("/" + name).c_str(), O_RDONLY, 0);
  if (fd < 0) return info;
  struct stat st {};
  if (fstat(fd, &st) == 0) {
    info.exists = true;
    info.size = st.st_size;
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    info.mode = st.st_mode & 07777;
  }
  close(fd);
  return info;
}

class PlatformOsSharedMemory : public ::testing::Test {
 protected:
  // The process id keeps test runs at the same time apart. A forked child has another id, so names
  // are made in the parent and captured. Each name is noted before its object exists, so cleanup
  // also happens when an assertion ends the test early.
  std::string Name(const std::string& suffix) {
    std::string name = "vornak_test_" + std::to_string(getpid()) + "_" + suffix;
    names_.push_back(name);
    return name;
  }
  void TearDown() override {
    // The result is ignored because some names have no object by now: refused, failed or already
    // unlinked ones.
    for (const std::string& name : names_) shm_unlink(("/" + name).c_str());
  }

 private:
  std::vector<std::string> names_;
};

TEST_F(PlatformOsSharedMemory, SecondProcessSeesTheSameBytes) {
  const std::string name = Name("sync");
  SharedMemory block;
  ASSERT_EQ(platform::OpenSharedMemory(name, 9, block), SharedMemoryStatus::Ok);
  EXPECT_TRUE(block.newlyCreated);
  EXPECT_EQ(block.size, 9u);
  auto* bytes = static_cast<unsigned char*>(block.data);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(StatObject(name).mode, 0600u);

  // The first and the last of the nine bytes are marked, so both ends of the block are checked in
  // the child.
  bytes[0] = 2;
  bytes[8] = 1;
  // The child opens the object by name instead of using the mapping it inherited, as an unrelated
  // process would have to.
  int childResult = RunInChild([&] {
    SharedMemory seen;
    if (platform::OpenSharedMemory(name, 9, seen) != SharedMemoryStatus::Ok) return 10;
    if (seen.newlyCreated) return 11;
    auto* shared = static_cast<unsigned char*>(seen.data);
    if (shared[0] != 2 || shared[8] != 1) return 12;
    shared[1] = 3;  // the partner's answer
    platform::CloseSharedMemory(seen);
    return 0;
  });
  EXPECT_EQ(childResult, 0);
  // The child's write is visible here although the child has closed its mapping and ended.
  EXPECT_EQ(bytes[1], 3);

  platform::CloseSharedMemory(block);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_TRUE(StatObject(name).exists);  // closing keeps the object for partners
}

TEST_F(PlatformOsSharedMemory, BadNamesAndSizesAreRefused) {
  const std::string tooLong(256, 'n');
  // The explicit length 8 keeps the embedded null character in the string; taken as a C string the
  // name would end at "VORNAK" and mean another object. The 256-character name is one over the
  // limit tested below.
  const std::vector<std::string> badNames = {
      "", "/VORNAKSYNC", "VORNAK/SYNC", "VORNAKSYNC/", ".", "..", std::string("VORNAK\0X", 8), tooLong};
  for (const std::string& name : badNames) {
    SharedMemory block;
    EXPECT_EQ(platform::OpenSharedMemory(name, 9, block), SharedMemoryStatus::BadName) << name;
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(platform::UnlinkSharedMemory(name), SharedMemoryStatus::BadName) << name;
  }
  SharedMemory block;
  EXPECT_EQ(platform::OpenSharedMemory(Name("empty"), 0, block), SharedMemoryStatus::BadSize);

  // A size the system cannot provide fails and leaves no object behind.
  const std::string huge = Name("huge");
  SharedMemoryStatus status = platform::OpenSharedMemory(huge, size_t{1} << 62, block);
  // Whether the resize or the mapping refuses 2^62 bytes depends on the system, so either status
  // passes.
  EXPECT_TRUE(status == SharedMemoryStatus::ResizeFailed || status == SharedMemoryStatus::MapFailed)
      << static_cast<int>(status);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_FALSE(StatObject(huge).exists);

  // The longest allowed name works.
  const std::string longest = Name(std::string(255 - Name("").size(), 'L'));
  // Name("") gives the length of the prefix and the rest is filled with 'L': for process id 12345
  // the prefix has 18 characters, which leaves 237.
  ASSERT_EQ(longest.size(), 255u);
  EXPECT_EQ(platform::OpenSharedMemory(longest, 16, block), SharedMemoryStatus::Ok);
  platform::CloseSharedMemory(block);
}

// Opens one object with sizes 9, 120, 9 and 120 again. The object keeps the largest size, while
// each opened block reports the size it asked for.
TEST_F(PlatformOsSharedMemory, SmallerObjectIsGrownAndNeverShrunk) {
  const std::string name = Name("grow");
  SharedMemory small;
  ASSERT_EQ(platform::OpenSharedMemory(name, 9, small), SharedMemoryStatus::Ok);
  std::memcpy(small.data, "ABCDEFGHI", 9);
  platform::CloseSharedMemory(small);

  // A layer larger than the existing object: the object grows, what it held
  // stays, and every byte of the asked size is usable.
  SharedMemory large;
  ASSERT_EQ(platform::OpenSharedMemory(name, 120, large), SharedMemoryStatus::Ok);
  EXPECT_FALSE(large.newlyCreated);
  EXPECT_EQ(large.size, 120u);
  EXPECT_EQ(StatObject(name).size, 120);
  auto* bytes = static_cast<unsigned char*>(large.data);
  EXPECT_EQ(std::memcmp(bytes, "ABCDEFGHI", 9), 0);
  // The 111 bytes added by growing must read as zero, not only the old nine be kept.
  for (int i = 9; i < 120; ++i) ASSERT_EQ(bytes[i], 0) << i;
  bytes[119] = 7;
  platform::CloseSharedMemory(large);

  SharedMemory again;
  ASSERT_EQ(platform::OpenSharedMemory(name, 9, again), SharedMemoryStatus::Ok);
  EXPECT_EQ(again.size, 9u);
  // Asking for 9 bytes maps 9 but leaves the object at 120; the 7 read back from byte 119 below
  // shows that the tail kept its contents too.
  EXPECT_EQ(StatObject(name).size, 120);
  platform::CloseSharedMemory(again);
  ASSERT_EQ(platform::OpenSharedMemory(name, 120, again), SharedMemoryStatus::Ok);
  EXPECT_EQ(static_cast<unsigned char*>(again.data)[119], 7);
  platform::CloseSharedMemory(again);
}

TEST_F(PlatformOsSharedMemory, ExistingObjectIsMadeOwnerOnly) {
  const std::string name = Name("wide");
  // A usual mask such as 022 would turn 0666 into 0644, so it is cleared for this one call. The
  // mask belongs to the whole process and is put back at once.
  mode_t previousMask = umask(0);
  int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
  umask(previousMask);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_EQ(StatObject(name).mode, 0666u);

  SharedMemory block;
  ASSERT_EQ(platform::OpenSharedMemory(name, 4, block), SharedMemoryStatus::Ok);
  EXPECT_FALSE(block.newlyCreated);
  // Opening an object the user already owns narrows its mode from 0666 to 0600.
  EXPECT_EQ(StatObject(name).mode, 0600u);
  platform::CloseSharedMemory(block);
}

TEST_F(PlatformOsSharedMemory, ObjectOfAnotherUserIsRefused) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "needs root to give an object to another user";
  }
  const std::string name = Name("foreign");
  int fd = shm_open(("/" + name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  // The object has exactly the size asked for below, so its owner is the only reason left to
  // refuse it.
  ASSERT_EQ(ftruncate(fd, 9), 0);
  const uid_t nobody = 65534;
  ASSERT_EQ(fchown(fd, nobody, nobody), 0);
  close(fd);

  SharedMemory block;
  EXPECT_EQ(platform::OpenSharedMemory(name, 9, block), SharedMemoryStatus::ForeignOwner);
  EXPECT_EQ(block.data, nullptr);
  EXPECT_TRUE(StatObject(name).exists);  // refused, not removed

  // The other way round: an object planted by another user with access for
  // everyone is refused too, although the system would let it be opened.
  const std::string planted = Name("planted");
  fd = shm_open(("/" + planted).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  ASSERT_GE(fd, 0);
  // The mode given to shm_open() is cut by the process's mask; fchmod() sets it exactly.
  ASSERT_EQ(fchmod(fd, 0666), 0);
  close(fd);
  int childResult = RunInChild([&] {
    // The group goes first, because after setuid() the process no longer has the right to change
    // it. Only the child gives up root.
    if (setgid(nobody) != 0 || setuid(nobody) != 0) return 10;
    SharedMemory seen;
    SharedMemoryStatus status = platform::OpenSharedMemory(planted, 9, seen);
    return status == SharedMemoryStatus::ForeignOwner && seen.data == nullptr ? 0 : 11;
  });
  EXPECT_EQ(childResult, 0);
  // The refusal must come before the step that narrows the mode, or this would read 0600.
  EXPECT_EQ(StatObject(planted).mode, 0666u);  // left as it was
}

TEST_F(PlatformOsSharedMemory, UnlinkIsSeenBySecondProcess) {
  const std::string name = Name("unlink");
  SharedMemory block;
  ASSERT_EQ(platform::OpenSharedMemory(name, 120, block), SharedMemoryStatus::Ok);
  static_cast<unsigned char*>(block.data)[0] = 1;
  ASSERT_EQ(platform::UnlinkSharedMemory(name), SharedMemoryStatus::Ok);
  // The name is gone after the first unlink even though `block` is still mapped.
  EXPECT_EQ(platform::UnlinkSharedMemory(name), SharedMemoryStatus::NotFound);

  // A partner opening the name now gets a new, empty object.
  int childResult = RunInChild([&] {
    SharedMemory seen;
    if (platform::OpenSharedMemory(name, 120, seen) != SharedMemoryStatus::Ok) return 10;
    // 11 means the name still led to an existing object, 12 that the new object did not start out
    // zeroed.
    int result = !seen.newlyCreated ? 11 : static_cast<unsigned char*>(seen.data)[0] != 0 ? 12 : 0;
    // Written to tell the two objects apart: the parent must still read its own 1 and not this 9.
    static_cast<unsigned char*>(seen.data)[0] = 9;
    platform::CloseSharedMemory(seen);
    return result;
  });
  EXPECT_EQ(childResult, 0);
  // The mapping made before the unlink still holds this process's data.
  EXPECT_EQ(static_cast<unsigned char*>(block.data)[0], 1);
  platform::CloseSharedMemory(block);
}

}  // namespace
