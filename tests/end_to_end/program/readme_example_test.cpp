// The worked example of the README, run exactly as it stands there: the
// shell lines between its markers run in a scratch folder that holds the
// build as the checkout does, and the machined work is checked against the
// slot the example describes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/work/work_fixture.h"
#include "work/work_load.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shell lines of the fenced block between the example's markers.
std::string ExampleScript() {
  const std::string readme = ReadText(std::string(VORNAK_SOURCE_DIR) + "/README.md");
  const size_t marker = readme.find("<!-- worked-example -->");
  if (marker == std::string::npos) return "";
  const size_t begin = readme.find("```sh\n", marker);
  const size_t end = readme.find("\n```\n", begin);
  if (begin == std::string::npos || end == std::string::npos) return "";
  return readme.substr(begin + 6, end + 1 - (begin + 6));
}

class ReadmeExample : public WorkFixture {
 protected:
  void SetUp() override {
    WorkFixture::SetUp();
    checkout_ = fs::temp_directory_path() / ("vornak-readme-" + std::to_string(static_cast<int>(getpid())));
    fs::remove_all(checkout_);
    fs::create_directories(checkout_ / "build");
    fs::create_directory_symlink(VORNAK_BINARY_DIR, checkout_ / "build" / "bin");
  }
  void TearDown() override {
    fs::remove_all(checkout_);
    WorkFixture::TearDown();
  }

  fs::path checkout_;
};

TEST_F(ReadmeExample, RunsAsWrittenAndCutsTheSlot) {
  const std::string script = ExampleScript();
  ASSERT_NE(script.find("vornak"), std::string::npos) << "no example in the README";
  std::ofstream(checkout_ / "example.sh", std::ios::binary) << script;
  const std::string command = "cd '" + checkout_.string() +
                              "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash -e example.sh "
                              ">out.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(checkout_ / "out.txt");
  EXPECT_EQ(ReadText(checkout_ / "out.txt"), "exit status 0\n");

  const fs::path folder = checkout_ / "out" / "example";
  const std::string log = ReadText(folder / "vornak.log");
  const std::string entryEnd = "\xEF\xBC\x9A" + (folder / "slot.nc").string() + "\n";  // U+FF1A, the program
  EXPECT_TRUE(log.size() > entryEnd.size() && log.ends_with(entryEnd) &&
              log.find('\n') == log.size() - 1)
      << log;

  ASSERT_EQ(LoadDmfWork((folder / "slot.dmf").string().c_str()), DmfLoadResult::Loaded);
  ASSERT_EQ(g_workPitch, 0.5);
  ASSERT_EQ(g_workGridMax[2], -250.0);
  // Nodes well inside the slot lie 2 mm down, nodes well outside at the top.
  int64_t wrong = 0;
  for (int32_t iy = 0; iy < g_workNy; ++iy) {
    for (int32_t ix = 0; ix < g_workNx; ++ix) {
      const double x = g_workOrigin[0] + ix * g_workPitch, y = g_workOrigin[1] + iy * g_workPitch;
      const double dx = std::max({20.0 - x, x - 80.0, 0.0}), dy = y - 40.0;
      const double fromPath = std::hypot(dx, dy);
      const float h = g_workHeights[static_cast<size_t>(iy) * g_workNx + ix];
      if (fromPath < 3.5 && std::fabs(h - -252.0f) > 1e-4) ++wrong;
      if (fromPath > 4.5 && h != -250.0f) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
