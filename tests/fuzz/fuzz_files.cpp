/*
 * Gives the fuzz targets one temporary folder per process, made on first use and shared by the
 * file writer and the folder guard. A failure to make, enter or write there aborts, so a broken
 * set-up can't pass as a harmless input. A source file that can't be read gives only an empty
 * text.
 */
#include "tests/fuzz/fuzz_files.h"

#include "platform/headless/headless.h"
#include "platform/system_info.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::string g_folder;

void RemoveFolder() {
  // The error code keeps remove_all from throwing on a file system error; an exception leaving an
  // exit handler would terminate the process.
  std::error_code ignored;
  if (!g_folder.empty()) std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

const std::string& FuzzFolder() {
  if (!g_folder.empty()) return g_folder;
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "vornak-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("fuzz folder");
    std::abort();
  }
  g_folder = pattern;
  std::atexit(RemoveFolder);
  return g_folder;
}

InFuzzFolder::InFuzzFolder() : before_(std::filesystem::current_path().string()) {
  if (chdir(FuzzFolder().c_str()) != 0) std::abort();
}

InFuzzFolder::~InFuzzFolder() {
  if (chdir(before_.c_str()) != 0) std::abort();
}

std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // fclose is checked too, since buffered bytes may fail only when flushed.
  if (file == nullptr || (size != 0 && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  return path;
}

void SetPathBuffer(char* buffer, size_t capacity, const std::string& path) {
  std::snprintf(buffer, capacity, "%s", path.c_str());
}

std::string ReadSourceFile(const char* relative) {
  std::ifstream in(std::string(VORNAK_SOURCE_DIR) + "/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void UseHeadlessBackend() {
  // The static's initialiser runs Install once; the records are cleared on every call.
  static const bool installed = (platform::headless::Install(), true);
  (void)installed;
  platform::headless::ClearRecords();
}

// In KB: 128 * 1024 = 131072, that is 128 MB.
void LimitAvailableMemory() { platform::SetAvailableMemoryKbForTests(128.0 * 1024.0); }
