// The bundled sample block data/samples/block.dmf is the program's own DMF
// of a defined block: 100 x 80 x 30 mm from (0, 0, -280), top at Z -250,
// pitch 0.5. The work grid lies in machine coordinates and the bundled
// controller table puts the G54 zero of the sample programs at machine
// (0, 0, -250), so the block's top is the programs' Z 0. This test writes that block again and compares it with the bundled
// file byte for byte, then loads the bundled file and checks its geometry.
// Run it with VORNAK_BLESS=1 to write the bundled file anew.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/work/work_fixture.h"
#include "work/work_load.h"

namespace {

using SampleBlock = WorkFixture;

const std::string kBundled = std::string(VORNAK_SOURCE_DIR) + "/data/samples/block.dmf";

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SampleBlock, IsTheWritersBlockWithItsBoxPitchAndHeights) {
  SetBox(0.0, 0.0, -280.0, 100.0, 80.0, -250.0);
  g_workPitchSetting = 0.5;
  ASSERT_EQ(DefineBlockWork(), 1);
  const std::string written = (std::filesystem::temp_directory_path() / "vornak-sample-block.dmf").string();
  ASSERT_EQ(WriteWorkDmf(written.c_str()), 1u);
  if (std::getenv("VORNAK_BLESS") != nullptr) std::filesystem::copy_file(
      written, kBundled, std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(Bytes(written), Bytes(kBundled)) << "the bundled block differs from what the writer writes";
  std::filesystem::remove(written);

  FreeWorkGrid();
  ASSERT_EQ(LoadDmfWork(kBundled.c_str()), DmfLoadResult::Loaded);
  EXPECT_EQ(g_workNx, 201);
  EXPECT_EQ(g_workNy, 161);
  EXPECT_EQ(g_workPitch, 0.5);
  EXPECT_EQ(g_workOrigin[0], 0.0);
  EXPECT_EQ(g_workOrigin[1], 0.0);
  EXPECT_EQ(g_workBottomZ, -280.0);
  EXPECT_EQ(g_workGridMax[0], 100.0);
  EXPECT_EQ(g_workGridMax[1], 80.0);
  EXPECT_EQ(g_workGridMax[2], -250.0);
  for (uint64_t i = 0; i < g_workCellCount; ++i) ASSERT_EQ(g_workHeights[i], -250.0f) << "node " << i;
}

}  // namespace
