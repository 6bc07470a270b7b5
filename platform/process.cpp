#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

std::mutex g_recorderMutex;
std::function<void(const ProgramStart&)> g_recorder;

constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file a bare program name stands for, from PATH; "" when none. Only
// absolute PATH entries are searched (an empty or relative one would depend
// on the current folder).
std::string FindOnSearchPath(const std::string& name) {
  const char* searchPath = std::getenv("PATH");
  std::string folders = searchPath != nullptr && *searchPath != '\0' ? searchPath : kDefaultSearchPath;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start && folders[start] == '/') {
      std::string candidate = folders.substr(start, end - start) + "/" + name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return {};
}

[[noreturn]] void WriteErrorAndExit(int pipeFd, int error) {
  ssize_t ignored = write(pipeFd, &error, sizeof(error));
  (void)ignored;
  _exit(127);
}

// Runs in the grandchild, between fork and exec: only async-signal-safe
// calls. The program gets a session of its own, default signal handling and
// no blocked signals.
[[noreturn]] void ExecProgram(const char* file, char* const* argv, const char* folder, int pipeFd) {
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigaction(SIGPIPE, &standard, nullptr);
  sigaction(SIGCHLD, &standard, nullptr);
  if (folder != nullptr && chdir(folder) != 0) WriteErrorAndExit(pipeFd, errno);
  execve(file, argv, environ);
  WriteErrorAndExit(pipeFd, errno);
}

// Forks twice: the middle process exits at once and is reaped here, so the
// program is handed to the system's reaper and never becomes our zombie. A
// pipe closed on exec tells whether the exec succeeded.
int SpawnDetached(const std::string& file, const std::vector<std::string>& argvText,
                  const std::string& folder) {
  std::vector<char*> argv;
  argv.reserve(argvText.size() + 1);
  for (const std::string& text : argvText) argv.push_back(const_cast<char*>(text.c_str()));
  argv.push_back(nullptr);
  const char* folderOrNull = folder.empty() ? nullptr : folder.c_str();

  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return errno;
  pid_t middle = fork();
  if (middle < 0) {
    int error = errno;
    close(fds[0]);
    close(fds[1]);
    return error;
  }
  if (middle == 0) {
    close(fds[0]);
    pid_t program = fork();
    if (program == 0) ExecProgram(file.c_str(), argv.data(), folderOrNull, fds[1]);
    if (program < 0) WriteErrorAndExit(fds[1], errno);
    _exit(0);
  }
  close(fds[1]);
  while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  int childError = 0;
  ssize_t got;
  do {
    got = read(fds[0], &childError, sizeof(childError));
  } while (got < 0 && errno == EINTR);
  close(fds[0]);
  return got == static_cast<ssize_t>(sizeof(childError)) ? childError : 0;
}

bool RecordIfRecording(const ProgramStart& start) {
  std::function<void(const ProgramStart&)> recorder;
  {
    std::lock_guard<std::mutex> lock(g_recorderMutex);
    recorder = g_recorder;
  }
  if (!recorder) return false;
  recorder(start);
  return true;
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

ProcessStatus StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder, std::string* error) {
  if (program.empty()) {
    SetError(error, "no program given");
    return ProcessStatus::BadProgram;
  }
  bool hasNul = program.find('\0') != std::string::npos ||
                workingFolder.find('\0') != std::string::npos;
  for (const std::string& argument : arguments) hasNul = hasNul || argument.find('\0') != std::string::npos;
  if (hasNul) {
    // The system's argument strings end at a NUL byte: the rest would be lost.
    SetError(error, "NUL byte in a program argument");
    return ProcessStatus::BadArgument;
  }
  if (RecordIfRecording(ProgramStart{program, arguments, workingFolder})) return ProcessStatus::Ok;

  std::string file = program;
  if (program.find('/') == std::string::npos) {
    file = FindOnSearchPath(program);
    if (file.empty()) {
      SetError(error, "program not found: " + program);
      return ProcessStatus::BadProgram;
    }
  }
  std::vector<std::string> argvText;
  argvText.reserve(arguments.size() + 1);
  argvText.push_back(program);
  argvText.insert(argvText.end(), arguments.begin(), arguments.end());

  int failure = SpawnDetached(file, argvText, workingFolder);
  if (failure != 0) {
    SetError(error, "cannot start " + program + ": " + std::strerror(failure));
    return ProcessStatus::StartFailed;
  }
  return ProcessStatus::Ok;
}

ProcessStatus OpenWithDefaultProgram(const std::string& path, std::string* error) {
  if (path.empty()) {
    SetError(error, "no path to open");
    return ProcessStatus::BadArgument;
  }
  // A name beginning with "-" would be read as an option.
  std::string target = path.front() == '-' ? "./" + path : path;
  return StartProgram("xdg-open", {target}, "", error);
}

std::vector<ForeignWindow> ListForeignWindows() { return {}; }

void SetProgramStartRecorder(std::function<void(const ProgramStart&)> recorder) {
  std::lock_guard<std::mutex> lock(g_recorderMutex);
  g_recorder = std::move(recorder);
}

}  // namespace platform
