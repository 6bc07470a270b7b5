// The program itself, run from its command line without display: each test
// gets an empty folder to run it in, and a folder of inputs beside it. The
// program's standard output and standard error go to files beside the
// folder; the log is read back line by line.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "tests/work/work_fixture.h"

namespace program_test {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

inline const std::string kProgram = VORNAK_PROGRAM;
inline const std::string kSamples = std::string(VORNAK_BINARY_DIR) + "/samples/";
inline const std::string kTables = std::string(VORNAK_BINARY_DIR) + "/";

inline std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The exit status of a command run by std::system; -1 when it did not exit.
inline int ExitStatusOf(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

class ProgramRun : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() / ("vornak-e2e-" + std::string(info->name()) + "-" +
                                           std::to_string(static_cast<int>(getpid())));
    for (const fs::path& path : {folder_, Inputs()}) {
      fs::remove_all(path);
      fs::create_directories(path);
    }
  }
  void TearDown() override {
    for (const fs::path& path : {folder_, Inputs()}) {
      std::error_code ignored;
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
      fs::remove_all(path, ignored);
    }
    fs::remove(Output());
    fs::remove(Errors());
    WorkFixture::TearDown();
  }

  fs::path Inputs() const { return folder_.string() + ".in"; }
  fs::path Output() const { return folder_.string() + ".out"; }
  fs::path Errors() const { return folder_.string() + ".err"; }

  // What a failing check shows of the run: its standard output and error.
  std::string Console() const { return "stdout: " + ReadText(Output()) + "\nstderr: " + ReadText(Errors()); }

  // The program with its arguments, no display reachable (the Qt offscreen
  // platform only when asked for), its console output beside the folder.
  std::string ProgramCommand(const std::string& arguments, bool offscreen = false,
                             const std::string& program = kProgram) const {
    return std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") +
           (offscreen ? "QT_QPA_PLATFORM=offscreen " : "") + "'" + program + "' " + arguments + " >'" +
           Output().string() + "' 2>'" + Errors().string() + "'";
  }

  // Runs the program (or a copy of it) in the folder; returns its exit status.
  int Run(const std::string& arguments, bool offscreen = false, const std::string& program = kProgram) const {
    const std::string command = "cd '" + folder_.string() + "' && " + ProgramCommand(arguments, offscreen, program);
    return ExitStatusOf(std::system(command.c_str()));
  }

  // A copy of the program in Inputs()/program with the bundled settings and
  // tables beside it (and nothing else: no window module, no plug-in).
  fs::path ProgramFolder() const { return Inputs() / "program"; }
  std::string ProgramCopy() const { return (ProgramFolder() / "vornak").string(); }
  void MakeProgramCopy() const {
    fs::create_directories(ProgramFolder());
    fs::copy_file(kProgram, ProgramCopy());
    for (const char* name : {"vornak.ini", "atc.ttl", "arbor.atl", "hanuc.ctl", "oguma.mtl", "vornak.mes"})
      fs::copy_file(kTables + name, ProgramFolder() / name);
  }

  Lines FolderNames() const {
    Lines names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The lines of the log at path, each without its time stamp
  // "YYYY/MM/DD hh:mm:ss：". A line without its stamp, or a last line without
  // its line feed, is shown as such so that it compares unequal.
  static Lines LogLinesOf(const fs::path& path) {
    static const std::regex stamped("\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2}\xEF\xBC\x9A(.*)");
    const std::string log = ReadText(path);
    Lines lines;
    for (size_t start = 0; start < log.size();) {
      const size_t end = log.find('\n', start);
      const std::string line = log.substr(start, end == std::string::npos ? std::string::npos : end - start);
      std::smatch match;
      if (end == std::string::npos) lines.push_back("<no line feed> " + line);
      else if (std::regex_match(line, match, stamped)) lines.push_back(match[1]);
      else lines.push_back("<no time stamp> " + line);
      start = end == std::string::npos ? log.size() : end + 1;
    }
    return lines;
  }
  Lines LogLines() const { return LogLinesOf(folder_ / "vornak.log"); }

  fs::path folder_;
};

}  // namespace program_test
