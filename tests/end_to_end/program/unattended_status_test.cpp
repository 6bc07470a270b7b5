// What an unattended run that ends by itself tells: its exit status (0 the
// output and the log written and no alarm logged, 1 written with alarms or
// NC errors logged, 2 the output or the log not written), the one line on
// standard error that names the file and the reason, the log's whole lines
// in order, and an output file that a failed run leaves as it was.
#include <string>
#include <vector>

#include "program_fixture.h"

namespace {

using namespace program_test;

const std::string kOld = "the output of an earlier run\n";

// The pocket sample changed by a few words, as inputs of the cases below.
const std::string kNoStartCode = "T2 M06\nG00 Z50.\nG00 X20. Y20.\nG01 Z-5. F100.\nG01 X80. F600.\n";
const std::string kRapidPlunge = "%\nT2 M06\nG00 Z50.\nG00 X20. Y20.\nG00 Z-5.\nG01 X80. F600.\nG00 Z50.\n%\n";
const std::string kZeroFeed = "%\nT2 M06\nG00 Z50.\nG00 X20. Y20.\nG01 Z-5. F0\nG01 X80. F600.\nG00 Z50.\n%\n";

class Unattended : public ProgramRun {
 protected:
  void SetUp() override {
    ProgramRun::SetUp();
    WriteText(Input("nostart.nc"), kNoStartCode);
    WriteText(Input("plunge.nc"), kRapidPlunge);
    WriteText(Input("zerofeed.nc"), kZeroFeed);
    WriteText(Input("truncated.dmf"), ReadText(kSamples + "block.dmf").substr(0, 100));
    WriteText(Input("empty.ttl"), "");
    fs::create_directory(Input("folder.ttl"));
    // The bundled controller table with the zero-feed check on.
    std::string strict = ReadText(kTables + "hanuc.ctl");
    const std::string off = "CHECK F0 = NO";
    strict.replace(strict.find(off), off.size(), "CHECK F0 = YES");
    WriteText(Input("strict.ctl"), strict);
  }

  std::string Input(const std::string& name) const { return (Inputs() / name).string(); }

  // The line the program must have printed on standard error.
  void ExpectErrorLine(const std::string& text) const {
    EXPECT_EQ(ReadText(Errors()), text.empty() ? "" : "vornak: " + text + "\n");
  }
};

const std::string kPocket = kSamples + "pocket.nc";
const std::string kBlock = " -D '" + kSamples + "block.dmf'";

struct Outcome {
  const char* what;
  std::string arguments;  // after -X6; an output other than machined.dmf is named here
  int status;
  std::string error;  // the line on standard error after "vornak: "; empty for none
  Lines log;          // the log's lines without their time stamps
  bool written;       // machined.dmf replaced; otherwise it keeps what an earlier run left
};

// Every case runs in its own folder that holds machined.dmf from an earlier run.
TEST_F(Unattended, ExitStatusErrorLineLogAndOutput) {
  const std::string in = Inputs().string() + "/";
  const std::string out = " -O machined.dmf";
  const std::string ttl = in + "missing.ttl", ctl = in + "missing.ctl", mtl = in + "missing.mtl";
  const std::string missing = in + "missing.dmf", truncated = in + "truncated.dmf";
  const std::string noStart = in + "nostart.nc(5) - Start Code(%) is Not Found !";
  const std::string plunge = in + "plunge.nc(5) - The tool was dameged. (G00 interference)";
  const std::string zeroFeed = in + "zerofeed.nc(5) - Zero Feedrate!";
  const std::string unwritable = "nofolder/sub/machined.dmf - Disk Over? Write Error";
  const std::string noTool = kPocket + "(4) - T2 is not in the TTL-file.";
  const Outcome cases[] = {
      {"a clean run", kBlock + " '" + kPocket + "'" + out, 0, "", {kPocket}, true},
      {"a missing work", " -D '" + missing + "' '" + kPocket + "'" + out, 2,
       missing + " - The Work data does not exist.", {missing + " - The Work data does not exist."}, false},
      {"a truncated work", " -D '" + truncated + "' '" + kPocket + "'" + out, 2,
       truncated + " - The file is shorter than a DMF head.", {truncated + " - The file is shorter than a DMF head."},
       false},
      {"a DMF turned about Z", " '-DZ(0,0,90)' '" + kSamples + "block.dmf' '" + kPocket + "'" + out, 2,
       kSamples + "block.dmf - A DMF work cannot be turned about the Z axis.",
       {kSamples + "block.dmf - A DMF work cannot be turned about the Z axis."}, false},
      {"a missing NC program", kBlock + " '" + in + "gone.nc'" + out, 2,
       in + "gone.nc - the NC program named on the command line cannot be opened", {}, false},
      {"no start code", kBlock + " '" + in + "nostart.nc'" + out, 1, noStart, {noStart}, true},
      {"a rapid move into the work", kBlock + " '" + in + "plunge.nc'" + out, 1, plunge, {plunge}, true},
      {"an NC error during the run", " -C '" + in + "strict.ctl'" + kBlock + " '" + in + "zerofeed.nc'" + out, 1,
       zeroFeed, {zeroFeed}, true},
      {"an NC error of the data check that stops the run", " -C '" + in + "strict.ctl' '" + in + "zerofeed.nc'" + out,
       2, zeroFeed, {zeroFeed}, false},
      {"an output folder that does not exist", kBlock + " '" + kPocket + "' -O nofolder/sub/machined.dmf", 2,
       unwritable, {kPocket, unwritable}, false},
      {"a missing tool table", " -T '" + ttl + "'" + kBlock + " '" + kPocket + "'" + out, 2,
       ttl + " - The TTL-file is not found.", {kPocket, ttl + " - The TTL-file is not found."}, false},
      {"a tool table that is a folder", " -T '" + in + "folder.ttl'" + kBlock + " '" + kPocket + "'" + out, 2,
       in + "folder.ttl - The TTL-file is not found.", {kPocket, in + "folder.ttl - The TTL-file is not found."},
       false},
      {"an empty tool table", " -T '" + in + "empty.ttl'" + kBlock + " '" + kPocket + "'" + out, 2, noTool, {noTool},
       false},
      {"a missing controller table", " -C '" + ctl + "'" + kBlock + " '" + kPocket + "'" + out, 2,
       ctl + " - The CTL-file is not found.", {kPocket, ctl + " - The CTL-file is not found."}, false},
      {"a missing machine table", " -M '" + mtl + "'" + kBlock + " '" + kPocket + "'" + out, 2,
       mtl + " - The MTL-file is not found.", {kPocket, mtl + " - The MTL-file is not found."}, false},
  };
  for (const Outcome& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FolderNames()) fs::remove_all(folder_ / name);
    WriteText(folder_ / "machined.dmf", kOld);
    EXPECT_EQ(Run("-X6" + c.arguments), c.status) << Console();
    ExpectErrorLine(c.error);
    EXPECT_EQ(LogLines(), c.log);
    EXPECT_EQ(ReadText(folder_ / "machined.dmf") != kOld, c.written) << "machined.dmf replaced";
  }
}

// A failed save: its line follows the run's line, both whole; the next run's
// entry begins a line of its own.
TEST_F(Unattended, TheLogKeepsOneWholeEntryPerRunInOrder) {
  const std::string run = "-X6" + kBlock + " '" + kPocket + "' -O ";
  EXPECT_EQ(Run(run + "nofolder/machined.dmf"), 2) << Console();
  EXPECT_EQ(Run(run + "machined.dmf"), 0) << Console();
  EXPECT_EQ(LogLines(), (Lines{kPocket, "nofolder/machined.dmf - Disk Over? Write Error", kPocket}));
}

// A work file that is not there at level 5 (with the window, on the
// offscreen platform) ends the program as at level 6.
TEST_F(Unattended, AMissingWorkEndsALevelFiveRun) {
  const std::string missing = Input("missing.dmf");
  EXPECT_EQ(Run("-X5 -D '" + missing + "' '" + kPocket + "' -O x.dmf", true), 2) << Console();
  EXPECT_EQ(FolderNames(), Lines{"vornak.log"});
  EXPECT_EQ(LogLines(), Lines{missing + " - The Work data does not exist."});
  EXPECT_NE(ReadText(Errors()).find("vornak: " + missing + " - The Work data does not exist.\n"), std::string::npos)
      << Console();
}

// The report step writes its report without a tool table (it machines
// nothing); an NC error of its data check leaves it unwritten.
TEST_F(Unattended, TheReportStepNeedsNoToolTable) {
  EXPECT_EQ(Run("-V6 -T '" + Input("missing.ttl") + "' '" + kPocket + "'"), 0) << Console();
  EXPECT_EQ(FolderNames(), Lines{"verify.txt"});
  ExpectErrorLine("");
  fs::remove(folder_ / "verify.txt");
  const std::string zeroFeed = Input("zerofeed.nc") + "(5) - Zero Feedrate!";
  EXPECT_EQ(Run("-V6 -C '" + Input("strict.ctl") + "' '" + Input("zerofeed.nc") + "'"), 2) << Console();
  EXPECT_EQ(FolderNames(), Lines{"vornak.log"});
  EXPECT_EQ(LogLines(), Lines{zeroFeed});
  ExpectErrorLine(zeroFeed);
}

// ---- Folders that cannot take the output or the log

// Whether this process may mount a tmpfs of its own in a private mount
// namespace (as root, or through a user namespace).
bool PrivateMountsAvailable() {
  static const bool available =
      ExitStatusOf(std::system("unshare -rm sh -c 'mount -t tmpfs tmpfs /tmp' >/dev/null 2>&1")) == 0;
  return available;
}

class UnwritableFolder : public Unattended {
 protected:
  fs::path Snapshot() const { return folder_.string() + ".mount"; }
  void TearDown() override {
    fs::remove_all(Snapshot());
    Unattended::TearDown();
  }

  // Runs the program in the folder in a private mount namespace with a tmpfs
  // of `size` mounted at `mountPoint` and prepared by the shell commands
  // `prepare` (run in the folder); the mount's files are copied to
  // Snapshot() once the program has ended. Returns its exit status.
  int RunOnMount(const fs::path& mountPoint, const std::string& size, const std::string& prepare,
                 const std::string& arguments) const {
    fs::create_directories(Snapshot());
    const std::string script = "set -e\nmount -t tmpfs -o size=" + size + " tmpfs '" + mountPoint.string() +
                               "'\ncd '" + folder_.string() + "'\n" + prepare + "\nset +e\n" +
                               ProgramCommand(arguments) + "\nstatus=$?\ncp -a '" + mountPoint.string() +
                               "/.' '" + Snapshot().string() + "/'\nexit $status\n";
    const fs::path file = folder_.string() + ".sh";
    WriteText(file, script);
    const int status = ExitStatusOf(std::system(("unshare -rm sh '" + file.string() + "'").c_str()));
    fs::remove(file);
    return status;
  }

  const std::string run_ = "-X6" + kBlock + " '" + kPocket + "' -O ";
};

// Fills the folder it runs in: what is left of the tmpfs goes to a filler file.
const std::string kFill = "dd if=/dev/zero of=filler bs=1k >/dev/null 2>&1 || true";

TEST_F(UnwritableFolder, AReadOnlyFolderTakesNeitherLogNorOutput) {
  std::string machined;
  int status;
  if (PrivateMountsAvailable()) {
    status = RunOnMount(folder_, "64k", "printf '%s' '" + kOld + "' > machined.dmf\nmount -o remount,ro .",
                        run_ + "machined.dmf");
    machined = ReadText(Snapshot() / "machined.dmf");
    EXPECT_FALSE(fs::exists(Snapshot() / "vornak.log"));
  } else if (geteuid() != 0) {
    WriteText(folder_ / "machined.dmf", kOld);
    fs::permissions(folder_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    status = Run(run_ + "machined.dmf");
    machined = ReadText(folder_ / "machined.dmf");
  } else {
    GTEST_SKIP() << "running as root without private mount namespaces: no folder here is read-only for root";
  }
  EXPECT_EQ(status, 2) << Console();
  EXPECT_EQ(ReadText(Errors()).rfind("vornak: vornak.log - ", 0), 0u) << Console();
  EXPECT_EQ(machined, kOld);
}

TEST_F(UnwritableFolder, AFullFolderTakesNeitherLogNorOutput) {
  if (!PrivateMountsAvailable()) GTEST_SKIP() << "no private mount namespace here: a full folder cannot be made";
  EXPECT_EQ(RunOnMount(folder_, "16k", "printf '%s' '" + kOld + "' > machined.dmf\n" + kFill, run_ + "machined.dmf"),
            2)
      << Console();
  ExpectErrorLine((folder_ / "machined.dmf").string() + " - Disk Over? Write Error");
  EXPECT_EQ(ReadText(Snapshot() / "machined.dmf"), kOld);
  EXPECT_EQ(ReadText(Snapshot() / "vornak.log"), "");
}

TEST_F(UnwritableFolder, AFullOutputFolderKeepsItsFileAndIsLogged) {
  if (!PrivateMountsAvailable()) GTEST_SKIP() << "no private mount namespace here: a full folder cannot be made";
  fs::create_directory(folder_ / "out");
  EXPECT_EQ(RunOnMount(folder_ / "out", "16k", "printf '%s' '" + kOld + "' > out/machined.dmf\ncd out\n" + kFill +
                                                   "\ncd ..",
                       run_ + "out/machined.dmf"),
            2)
      << Console();
  const std::string failure = "out/machined.dmf - Disk Over? Write Error";
  ExpectErrorLine(failure);
  EXPECT_EQ(LogLines(), (Lines{kPocket, failure}));
  EXPECT_EQ(ReadText(Snapshot() / "machined.dmf"), kOld);
}

}  // namespace
