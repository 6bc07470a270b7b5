/*
 * Starts a small helper program that writes its working folder and arguments to a file, and
 * compares that file with what was asked for. The start does not wait for the program, so the
 * tests poll for the file. Other tests cover refused starts, and a recorder hook that receives the
 * program, arguments and folder in place of a real start.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace fs = std::filesystem;
using platform::ProcessStatus;

const std::string kArgvWriter = std::string(VORNAK_BINARY_DIR) + "/platform_argv_writer";

// The folder and argument list the helper program wrote, or nothing when it
// has not written within a generous bound (the start does not wait for it).
std::vector<std::string> WaitForArgvFile(const fs::path& file) {
  // At most 2000 waits of 10 ms, about 20 seconds. Existence is enough to go on, because the
  // helper renames a finished file into place.
  for (int i = 0; i < 2000 && !fs::exists(file); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> parts;
  size_t start = 0;
  // Every part ends with its own NUL, so an empty argument survives as an empty part: "a\0\0b\0"
  // gives "a", "" and "b".
  for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  return parts;
}

class PlatformOsProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "vornak-process-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // The helper reports its folder through getcwd, which has links resolved, so the expected path
    // must be resolved too.
    folder_ = fs::canonical(pattern);
  }
  void TearDown() override {
    // Done here as well as in the test, because an assertion may leave the test early and the
    // recorder would then refer to a vector that no longer exists.
    platform::SetProgramStartRecorder({});
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(PlatformOsProcess, ArgumentsReachTheProgramUnchanged) {
  const fs::path output = folder_ / "argv out.bin";
  // The output path comes first, as the helper writes to its argv[1]. The others hold characters
  // that a shell would expand, split or run.
  const std::vector<std::string> arguments = {
      output.string(), "two words", "$(touch injected)", "`touch injected`", "a;b && c | d > e",
      "'single' \"double\"", "*", "", "back\\slash", "日本語 テキスト", "-x", "--"};
  std::string error;
  ASSERT_EQ(platform::StartProgram(kArgvWriter, arguments, folder_.string(), &error),
            ProcessStatus::Ok)
      << error;
  // Nothing is left for this process to reap.
  int status = 0;
  // Waiting for any child fails with ECHILD only when there is none at all; a child still running
  // would give 0 instead.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  std::vector<std::string> seen = WaitForArgvFile(output);
  // The helper writes two more parts in front: its working folder and argv[0].
  ASSERT_EQ(seen.size(), arguments.size() + 2);
  EXPECT_EQ(seen[0], folder_.string());
  EXPECT_EQ(seen[1], kArgvWriter);
  for (size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(seen[i + 2], arguments[i]) << i;
  // A shell would have created "injected" through touch and "e" through the redirection.
  EXPECT_FALSE(fs::exists(folder_ / "injected"));
  EXPECT_FALSE(fs::exists(folder_ / "e"));
}

TEST_F(PlatformOsProcess, RelativeProgramIsTakenFromTheWorkingFolder) {
  const fs::path output = folder_ / "relative.bin";
  // The program exists only in the given folder, so the start succeeds only if the path is
  // resolved there and not from this process's folder. The output path is absolute and unaffected.
  ASSERT_EQ(platform::StartProgram("./platform_argv_writer", {output.string()}, VORNAK_BINARY_DIR),
            ProcessStatus::Ok);
  std::vector<std::string> seen = WaitForArgvFile(output);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(fs::path(seen[0]), fs::canonical(VORNAK_BINARY_DIR));
  EXPECT_EQ(seen[1], "./platform_argv_writer");
}

TEST_F(PlatformOsProcess, FailuresAreReported) {
  struct Case {
    std::string program;
    std::string workingFolder;
    ProcessStatus expected;
  };
  // An empty or bare name is refused as a program before any start, since no path search is done.
  // The others have a usable form but fail at the start: no such program, no such working folder,
  // and a file that cannot be executed.
  const Case cases[] = {
      {"", "", ProcessStatus::BadProgram},
      {"vornak-no-such-program", "", ProcessStatus::BadProgram},
      {"/nonexistent/program", "", ProcessStatus::StartFailed},
      {kArgvWriter, "/nonexistent-folder", ProcessStatus::StartFailed},
      {std::string(VORNAK_SOURCE_DIR) + "/README.md", "", ProcessStatus::StartFailed},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(platform::StartProgram(c.program, {(folder_ / "never").string()}, c.workingFolder, &error),
              c.expected)
        << c.program;
    EXPECT_FALSE(error.empty()) << c.program;
  }
  // A NUL byte would cut an argument short.
  const std::string cut = (folder_ / "never").string() + std::string("\0.bak", 5);
  EXPECT_EQ(platform::StartProgram(kArgvWriter, {cut}), ProcessStatus::BadArgument);
  EXPECT_EQ(platform::OpenWithDefaultProgram(cut), ProcessStatus::BadArgument);
  int status = 0;
  // Failed starts must not leave a child to reap either.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_FALSE(fs::exists(folder_ / "never"));
}

TEST_F(PlatformOsProcess, StartsAreRecordedWhileTheHookIsSet) {
  std::vector<platform::ProgramStart> recorded;
  platform::SetProgramStartRecorder(
      [&recorded](const platform::ProgramStart& start) { recorded.push_back(start); });

  EXPECT_EQ(platform::StartProgram("editor", {"-l", "12", "my file.nc"}, "/work dir"),
            ProcessStatus::Ok);
  EXPECT_EQ(platform::OpenWithDefaultProgram("/tmp/report list.txt"), ProcessStatus::Ok);
  EXPECT_EQ(platform::OpenWithDefaultProgram("-report.txt"), ProcessStatus::Ok);
  // Bad input is still refused while the hook is set, and neither of these two calls reaches the
  // recorder: five calls give three records.
  EXPECT_EQ(platform::OpenWithDefaultProgram(""), ProcessStatus::BadArgument);
  EXPECT_EQ(platform::StartProgram("", {}), ProcessStatus::BadProgram);

  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0].program, "editor");
  EXPECT_EQ(recorded[0].arguments, (std::vector<std::string>{"-l", "12", "my file.nc"}));
  EXPECT_EQ(recorded[0].workingFolder, "/work dir");
  EXPECT_EQ(recorded[1].program, "xdg-open");
  EXPECT_EQ(recorded[1].arguments, std::vector<std::string>{"/tmp/report list.txt"});
  // A name with a leading dash would be taken for an option, so it is passed on with "./" in
  // front.
  EXPECT_EQ(recorded[2].arguments, std::vector<std::string>{"./-report.txt"});

  // Without the hook, starts are real again.
  platform::SetProgramStartRecorder({});
  const fs::path output = folder_ / "real.bin";
  ASSERT_EQ(platform::StartProgram(kArgvWriter, {output.string()}), ProcessStatus::Ok);
  EXPECT_EQ(WaitForArgvFile(output).size(), 3u);
  // The count stays at 3, so the real start did not go to the removed recorder.
  EXPECT_EQ(recorded.size(), 3u);
}

}  // namespace
