// The unattended work operations through the program's own command line,
// without display, on the machined sample work: turned, offset by the job,
// painted, merged with the uncut block and difference-painted by the job
// that saves the work and ends the program itself.
#include <cstring>
#include <string>
#include <utility>

#include "program_fixture.h"

namespace {

using namespace program_test;

class WorkOperations : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    // The bundled settings, keeping the marks in the written work.
    std::string ini = ReadText(kTables + "vornak.ini");
    const std::string level = "SAVE_LEVEL=1";
    ASSERT_NE(ini.find(level), std::string::npos);
    ini.replace(ini.find(level), level.size(), "SAVE_LEVEL=2");
    WriteText(folder_ / "work.ini", ini);
    ASSERT_EQ(Run("-I work.ini -X6 -D '" + kBlock + "' '" + kSamples + "pocket.nc' -O machined.dmf"), 0) << Console();
    machined_ = ReadText(folder_ / "machined.dmf");
    ASSERT_FALSE(machined_.empty());
  }
  // Runs one operation on the machined work, loaded by the work option; the written output.
  std::string Operation(const std::string& operation, const std::string& out, const std::string& work = "-D") {
    EXPECT_EQ(Run("-I work.ini " + operation + " " + work + " machined.dmf -O " + out), 0)
        << operation << "\n" << Console();
    EXPECT_EQ(ReadText(Errors()), "") << operation;
    return ReadText(folder_ / out);
  }
  const std::string kBlock = kSamples + "block.dmf";
  std::string machined_;
};

TEST_F(WorkOperations, EachOperationWritesItsChangedWork) {
  const std::string turned = Operation("-XR1", "turned.dmf");
  const std::string grown = Operation("-XON1.5 ", "grown.dmf");
  const std::string painted = Operation("-XPP", "painted.dmf");
  const std::string merged = Operation("-XAH '" + kBlock + "'", "merged.dmf");
  const std::string difference = Operation("-XD-0.1N3 -K '" + kBlock + "'", "difference.dmf");
  for (const std::string* out : {&turned, &grown, &painted, &merged, &difference}) {
    EXPECT_FALSE(out->empty());
    EXPECT_NE(*out, machined_);
  }
  // The higher surface wins: merged into the uncut block the merge changes nothing more.
  EXPECT_EQ(Run("-I work.ini -XAH '" + kBlock + "' -D merged.dmf -O again.dmf"), 0) << Console();
  EXPECT_EQ(ReadText(folder_ / "again.dmf"), merged);
  const std::string plain = Operation("-XD0.1N3 -K '" + kBlock + "'", "plain.dmf");
  EXPECT_EQ(plain, machined_);  // nothing of the pocket lies above the block
}

// The node counts in the head of a written DMF work.
std::pair<int32_t, int32_t> NodeCounts(const std::string& dmf) {
  int32_t nx = 0, ny = 0;
  if (dmf.size() >= 120) {
    std::memcpy(&nx, dmf.data() + 112, 4);
    std::memcpy(&ny, dmf.data() + 116, 4);
  }
  return {nx, ny};
}

// The work loaded turned (90 degrees without the numbers) or reversed
// before the operation: 100 x 80 x 30 at 0.5 mm turned about Y is 30 mm wide.
TEST_F(WorkOperations, TurnedAndReversedLoadsFromTheCommandLine) {
  const std::string rotated = Operation("-XR2", "rotated.dmf");
  EXPECT_EQ(NodeCounts(rotated), std::make_pair(201, 161));
  EXPECT_EQ(NodeCounts(Operation("-XR2", "turned.dmf", "-DY")), std::make_pair(61, 161));
  const std::string reversed = Operation("-XR2", "reversed.dmf", "-DPX100");
  EXPECT_EQ(NodeCounts(reversed), std::make_pair(201, 161));
  EXPECT_NE(reversed, rotated);
}

}  // namespace
