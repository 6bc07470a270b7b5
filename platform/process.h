// Processes: external programs (editors, a second instance, the desktop's
// viewer for a report) are started with an argument list, never through a
// shell, so that no blank or shell character in a name changes what runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class ProcessStatus {
  Ok,
  BadProgram,   // empty program name, or a bare name not found on PATH
  BadArgument,  // an empty path to open, or a NUL byte in an argument
  StartFailed,  // the system could not start the program (see `error`)
};

// One start as it was asked for.
struct ProgramStart {
  std::string program;             // a path, or a bare name looked up on PATH
  std::vector<std::string> arguments;  // without the program itself
  std::string workingFolder;       // "" keeps the caller's current folder
};

// Starts `program` with `arguments` (the child's argv[0] is `program`) in
// `workingFolder`, and returns without waiting for it. A relative path with
// a "/" is taken from the working folder. The started program runs on its
// own: it is no child of this process, so it never lingers as a zombie. An
// error text goes to `error` when given.
ProcessStatus StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder = "", std::string* error = nullptr);

// Opens a file or folder with the desktop's default program ("xdg-open").
ProcessStatus OpenWithDefaultProgram(const std::string& path, std::string* error = nullptr);

// A top-level window of another program: its id, its parent's id (0 none),
// its title and when its process was created (larger is newer).
struct ForeignWindow {
  uint64_t id = 0;
  uint64_t parent = 0;
  std::string title;
  int64_t processCreated = 0;
};
// The top-level windows of other programs. Other programs' windows and
// messages are not available on this desktop: the list is always empty.
std::vector<ForeignWindow> ListForeignWindows();

// Test hook: while set, starts are handed to `recorder` (after the checks of
// their arguments) instead of being carried out. An empty function restores
// real starts.
void SetProgramStartRecorder(std::function<void(const ProgramStart&)> recorder);

}  // namespace platform
