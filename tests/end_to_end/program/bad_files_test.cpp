// Damaged input files tried the way a new user would: the program's own
// unattended command line with a truncated, a bit-flipped or an oversized
// copy of a bundled file (the work, the NC program, the settings file and
// the tool, arbor, controller and machine tables), each under a time limit.
// A refused file gives exit status 2, its reason on standard error and in
// the log, and leaves the output of an earlier run as it was; a file that
// is still readable gives the run's documented status; a file that only
// grew by lines the reader skips gives the same work as the intact one.
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

using namespace program_test;

const std::string kOld = "the output of an earlier run\n";
const std::string kPocket = kSamples + "pocket.nc";

// The bundled sample machined once: its work (full grid) and the same work
// as STL text and binary, the inputs the work cases damage.
struct Machined {
  std::string dmf, stlText, stlBinary;
};

// Runs a shell command line in folder; its exit status, -1 for a signal.
int Shell(const fs::path& folder, const std::string& command) {
  return ExitStatusOf(std::system(("cd '" + folder.string() + "' && " + command).c_str()));
}

// Where near begins in bytes (a failure and 0 when it does not).
size_t Find(const std::string& bytes, const std::string& near) {
  const size_t at = bytes.find(near);
  if (at != std::string::npos) return at;
  ADD_FAILURE() << "the sample holds no \"" << near << "\"";
  return 0;
}

std::string FlippedAt(std::string bytes, size_t at, unsigned char bit) {
  bytes.at(at) = static_cast<char>(bytes.at(at) ^ bit);
  return bytes;
}

std::string Flipped(const std::string& bytes, const std::string& near, size_t offset, unsigned char bit) {
  return FlippedAt(bytes, Find(bytes, near) + offset, bit);
}

std::string CutBefore(const std::string& bytes, const std::string& near, size_t keep = 0) {
  return bytes.substr(0, Find(bytes, near) + keep);
}

// Lines of a megabyte each that every reader skips ("#" and "(" comments).
std::string Padding(const std::string& open, const std::string& close) {
  std::string lines;
  for (int i = 0; i < 8; ++i) lines += open + std::string(1 << 20, 'x') + close + "\n";
  return lines;
}

enum class Output { Kept, AsIntact, Replaced };

struct BadFile {
  const char* what;
  std::string name;  // written to the inputs folder
  std::string contents;
  std::string option;  // names the file on the command line ("" bare; "ATL" through a tool table)
  int status;
  std::string error;  // the line on standard error after "vornak: ", also in the log; "" none
  Output output;
};

class BadFiles : public ProgramRun {
 protected:
  static void SetUpTestSuite() {
    const fs::path folder = fs::temp_directory_path() / ("vornak-e2e-bad-files-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const std::string run =
        "env -u DISPLAY '" + kProgram + "' -X6 -D '" + kSamples + "block.dmf' '" + kPocket + "' -O ";
    const auto machine = [&](const std::string& output, const std::string& file) {
      Shell(folder, run + output + " >/dev/null 2>&1");
      return ReadText(folder / file);
    };
    machined_ = new Machined;
    machined_->dmf = machine("intact.dmf", "intact.dmf");
    machined_->stlText = machine("part.stl", "part.stl");
    machined_->stlBinary = machine("binary.stl,b", "binary.stl");
    fs::remove_all(folder);
  }
  static void TearDownTestSuite() {
    delete machined_;
    machined_ = nullptr;
  }

  std::string Input(const std::string& name) const { return (Inputs() / name).string(); }

  // Runs the case in a folder that holds machined.dmf from an earlier run,
  // killed when it runs longer than a minute; its exit status.
  int RunCase(const BadFile& c) const {
    for (const std::string& name : FolderNames()) fs::remove_all(folder_ / name);
    WriteText(folder_ / "machined.dmf", kOld);
    WriteText(Input(c.name), c.contents);
    std::string file = " '" + Input(c.name) + "'", option = c.option;
    if (option == "ATL") {
      // The tool table names its arbor table: a copy of the bundled one names the case's.
      const std::string named = "ATL arbor.atl";
      std::string ttl = ReadText(kTables + "atc.ttl");
      ttl.replace(Find(ttl, named), named.size(), "ATL " + c.name);
      WriteText(Input(c.name + ".ttl"), ttl);
      file = " '" + Input(c.name + ".ttl") + "'", option = "-T";
    }
    const bool isWork = option == "-D";
    const std::string work = isWork ? " -D" + file : " -D '" + kSamples + "block.dmf'";
    const std::string nc = option.empty() ? file : " '" + kPocket + "'";
    const std::string table = isWork || option.empty() ? "" : " " + option + file;
    return Shell(folder_, "timeout -k 5 60 " + ProgramCommand("-X6" + table + work + nc + " -O machined.dmf"));
  }

  static Machined* machined_;
};

Machined* BadFiles::machined_ = nullptr;

TEST_F(BadFiles, RefusedOrReadAsDocumentedWithoutTouchingTheOutput) {
  const Machined& m = *machined_;
  ASSERT_GT(m.dmf.size(), 1000u);
  ASSERT_NE(m.stlText.rfind("solid", 0), std::string::npos);
  ASSERT_GT(m.stlBinary.size(), 84u + 50u);
  const std::string ttl = ReadText(kTables + "atc.ttl"), ctl = ReadText(kTables + "hanuc.ctl");
  const std::string mtl = ReadText(kTables + "oguma.mtl"), ini = ReadText(kTables + "vornak.ini");
  const std::string atl = ReadText(kTables + "arbor.atl");
  const std::string nc = ReadText(kPocket), block = ReadText(kSamples + "block.dmf");
  const auto refused = [this](const std::string& name, const std::string& reason) {
    return Input(name) + " - " + reason;
  };
  const std::string noTool = kPocket + "(4) - T2 is not in the TTL-file.";
  const std::string stlCut = "The file holds fewer triangles than its STL head declares.";
  const std::string textCut = "The STL text ends before its \"endsolid\" line.";
  // The high byte (sign and exponent) of a coordinate 100.0 of the binary STL:
  // 0x42 becomes 0x62 (about 10^21) or 0x7F (no number) with the next byte's 0xC8.
  const size_t found100 = m.stlBinary.find(std::string("\x00\x00\xC8\x42", 4), 84);
  ASSERT_NE(found100, std::string::npos);
  const size_t at100 = found100 + 3;
  std::string longNumber = nc;
  longNumber.replace(Find(nc, "X80."), 4, "X8" + std::string(400, '0') + ".");
  const size_t comment = Find(nc, "G01 X80.");
  const BadFile cases[] = {
      // The work: DMF (the head holds nx at byte 112, ny at 116) and STL.
      {"a DMF cut in its body", "cut.dmf", m.dmf.substr(0, m.dmf.size() / 2), "-D", 2,
       refused("cut.dmf", "The file is shorter than its DMF head declares."), Output::Kept},
      {"a DMF whose nx turned negative", "nx.dmf", FlippedAt(m.dmf, 115, 0x80), "-D", 2,
       refused("nx.dmf", "The DMF head gives fewer than 2 nodes in X or Y."), Output::Kept},
      {"a DMF whose ny grew by a billion", "ny.dmf", FlippedAt(m.dmf, 119, 0x40), "-D", 2,
       refused("ny.dmf", "The file is shorter than its DMF head declares."), Output::Kept},
      {"a uniform DMF whose ny grew by a billion", "uniform.dmf", FlippedAt(block, 119, 0x40), "-D", 2,
       refused("uniform.dmf", "Memory over! Try again!"), Output::Kept},
      {"a DMF with a megabyte behind its trailer", "long.dmf", m.dmf + std::string(1 << 20, '\0'), "-D", 0, "",
       Output::AsIntact},
      {"an STL text cut in a facet", "cut.stl", m.stlText.substr(0, m.stlText.size() / 2), "-D", 2,
       refused("cut.stl", textCut), Output::Kept},
      {"an STL text cut after a facet", "cutfacet.stl", CutBefore(m.stlText, "endsolid"), "-D", 2,
       refused("cutfacet.stl", textCut), Output::Kept},
      {"an STL text whose first word is flipped", "solid.stl", FlippedAt(m.stlText, 0, 0x01), "-D", 0, "",
       Output::Replaced},
      {"a binary STL cut in its records", "cutb.stl", m.stlBinary.substr(0, m.stlBinary.size() / 2), "-D", 2,
       refused("cutb.stl", stlCut), Output::Kept},
      {"a binary STL whose count grew", "countb.stl", FlippedAt(m.stlBinary, 83, 0x40), "-D", 2,
       refused("countb.stl", stlCut), Output::Kept},
      {"a binary STL with a far coordinate", "farb.stl", FlippedAt(m.stlBinary, at100, 0x20), "-D", 2,
       refused("farb.stl", "Memory over! Try again!"), Output::Kept},
      {"a binary STL with a coordinate that is no number", "nanb.stl",
       FlippedAt(m.stlBinary, at100, 0x3D), "-D", 2,
       refused("nanb.stl", "An STL coordinate is not a finite number."), Output::Kept},
      // The NC program: the end of its file is no error.
      {"an NC program cut short", "cut.nc", CutBefore(nc, "G01 Z-5."), "", 0, "", Output::Replaced},
      {"an NC program whose plunge became a rapid", "rapid.nc", Flipped(nc, "G01 Z-5.", 2, 0x01), "", 1,
       Input("rapid.nc") + "(9) - The tool was dameged. (G00 interference)", Output::Replaced},
      {"an NC program with a coordinate of 400 digits", "digits.nc", longNumber, "", 1,
       Input("digits.nc") + "(10) - Move Out of Range!", Output::Replaced},
      {"an NC program with comments of megabytes", "comment.nc",
       nc.substr(0, comment) + Padding("(", ")") + nc.substr(comment), "", 0, "", Output::AsIntact},
      // The settings file and the tables.
      {"a settings file cut in its tool table's name", "cut.ini", CutBefore(ini, "TOOL_TABLE=atc", 13), "-I", 2,
       kTables + "at - The TTL-file is not found.", Output::Kept},
      {"a settings file with its tool table's name flipped", "flip.ini", Flipped(ini, "TOOL_TABLE=atc", 11, 0x01),
       "-I", 2, kTables + "`tc.ttl - The TTL-file is not found.", Output::Kept},
      {"a settings file of megabytes", "big.ini", Padding(";", "") + ini, "-I", 0, "", Output::AsIntact},
      {"a tool table cut before the tool", "cut.ttl", CutBefore(ttl, "MAGAZINE 2"), "-T", 2, noTool, Output::Kept},
      {"a tool table with the tool's key flipped", "flip.ttl", Flipped(ttl, "MAGAZINE 2", 0, 0x80), "-T", 2, noTool,
       Output::Kept},
      {"a tool table of megabytes", "big.ttl", Padding("#", "") + ttl, "-T", 0, "", Output::AsIntact},
      {"an arbor table cut in its row", "cut.atl", CutBefore(atl, "ARBOR 40", 10), "ATL", 0, "", Output::AsIntact},
      {"an arbor table with its key flipped", "flip.atl", Flipped(atl, "ARBOR 40", 0, 0x80), "ATL", 0, "",
       Output::AsIntact},
      {"an arbor table of megabytes", "big.atl", Padding("#", "") + atl, "ATL", 0, "", Output::AsIntact},
      {"a controller table with its EOR flipped", "flip.ctl", Flipped(ctl, "EOR = %", 6, 0x01), "-C", 1,
       kPocket + "(25) - Start Code($) is Not Found !", Output::Replaced},
      {"a controller table cut before its work offsets", "cut.ctl", CutBefore(ctl, "MEMORY"), "-C", 0, "",
       Output::Replaced},
      {"a controller table of megabytes", "big.ctl", Padding("#", "") + ctl, "-C", 0, "", Output::AsIntact},
      {"a machine table cut in half", "cut.mtl", mtl.substr(0, mtl.size() / 2), "-M", 0, "", Output::AsIntact},
      {"a machine table whose maximum feed became 0", "flip.mtl", Flipped(mtl, "MAXIMUM FEEDRATE = 1", 19, 0x01),
       "-M", 0, "", Output::AsIntact},
      {"a machine table of megabytes", "big.mtl", Padding("#", "") + mtl, "-M", 0, "", Output::AsIntact},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunCase(c), c.status) << Console();
    const Lines log = LogLines();
    if (c.status == 0) {
      EXPECT_EQ(ReadText(Errors()), "");
      EXPECT_EQ(log, Lines{c.option.empty() ? Input(c.name) : kPocket});
    } else {
      EXPECT_EQ(ReadText(Errors()), "vornak: " + c.error + "\n");
      EXPECT_NE(std::find(log.begin(), log.end(), c.error), log.end()) << "the log lacks the error";
    }
    const std::string machined = ReadText(folder_ / "machined.dmf");
    switch (c.output) {
      case Output::Kept: EXPECT_EQ(machined, kOld) << "machined.dmf replaced"; break;
      case Output::Replaced: EXPECT_NE(machined, kOld) << "machined.dmf not written"; break;
      case Output::AsIntact: EXPECT_TRUE(machined == m.dmf) << "not the intact file's work"; break;
    }
  }
}

}  // namespace
