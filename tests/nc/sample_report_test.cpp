// The bundled report template filled from a data check of the bundled pocket
// sample: every key is replaced, and the lines show the sample's values.
#include <fstream>
#include <iterator>
#include <string>

#include "nc/cutting_report.h"
#include "platform/files.h"
#include "tests/nc/check_fixture.h"

namespace {

using SampleReport = CheckFixture;

// Binary mode keeps the bytes as stored, line ends included; a file that cannot be opened gives an
// empty string.
std::string DataFile(const std::string& name) {
  std::ifstream in(std::string(VORNAK_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(SampleReport, TheBundledTemplateReportsThePocketSample) {
  // The current folder belongs to the whole process, so it is kept here and put back once the
  // report has been read.
  const std::string saved = platform::CurrentFolder();
  ASSERT_TRUE(platform::SetCurrentFolder(Folder().Path()));
  Folder().Write("verify_form.def", DataFile("verify_form.def"));
  ASSERT_NO_FATAL_FAILURE(ReadCtl(DataFile("hanuc.ctl")));
  DefineTool(2);
  g_programDir[0] = '\0';
  g_verifyDir[0] = '\0';
  std::snprintf(g_verifySuffix, sizeof g_verifySuffix, "txt");
  // Mode 2 names the report after the program, pocket.nc giving pocket_verify.txt, the name read
  // back below.
  g_namingModeVerify = 2;
  g_createModeVerify = 0;
  SetNcPath(Folder().Write("pocket.nc", DataFile("samples/pocket.nc")));
  // The check has to run first: it gathers the codes, line count and feeds that the report prints.
  ASSERT_TRUE(CheckNcData(platform::kNoWindow));
  EXPECT_EQ(g_nc.ncError, 0);
  WriteCuttingInformationReport(platform::kNoWindow, 1);
  std::string report;
  ASSERT_TRUE(platform::ReadFileBytes(Folder().Join("pocket_verify.txt"), report));
  platform::SetCurrentFolder(saved);

  EXPECT_EQ(report.find('$'), std::string::npos) << report;
  EXPECT_NE(report.find("NC program      : " + Folder().Join("pocket.nc") + "\n"), std::string::npos) << report;
  EXPECT_NE(report.find("T codes : 02\n"), std::string::npos) << report;
  // The closing newline makes the list exact, since a further code after 30 would break the match.
  EXPECT_NE(report.find("M codes : 03,05,06,30\n"), std::string::npos) << report;
  // The padding is matched too, so a changed column width fails like a changed count.
  EXPECT_NE(report.find("Lines           :      25\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Maximum cutting feed   :    600\n"), std::string::npos) << report;
  EXPECT_NE(report.find("Rapid feedrate         :NO\n"), std::string::npos) << report;
}

}  // namespace
