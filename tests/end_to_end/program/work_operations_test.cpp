// The unattended work operations through the program's own command line,
// without display, on the machined sample work: turned, offset by the job,
// painted, merged with the uncut block and difference-painted by the job
// that saves the work and ends the program itself.
#include <string>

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
  // Runs one operation on the machined work; the written output.
  std::string Operation(const std::string& operation, const std::string& out) {
    EXPECT_EQ(Run("-I work.ini " + operation + " -D machined.dmf -O " + out), 0) << operation << "\n" << Console();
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

}  // namespace
