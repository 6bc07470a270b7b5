// [OUTPUTdata] and [Optimize]: where reports, the optimised NC program and
// the cut data go, how they are named, and how feeds are optimised.
#include <string>

#include "config/ini_values.h"
#include "config/settings.h"
#include "config/settings_sections.h"
#include "config/log.h"

// Fills the output folders, file suffixes and feed optimisation options from two settings
// sections. Texts go straight into fixed buffers, while option words pass through OutputWord or
// OptimizeWord, which fix the section name and map a word to a number. Each of those calls carries
// two separate defaults: the word assumed for a missing key, and the number given to a word that
// is not in the list. The two need not lead to the same result.
char g_lengthFolder[256];
char g_verifyDir[256];
char g_verifySuffix[10];
int32_t g_createModeLength;
int32_t g_createModeVerify;
int32_t g_namingModeLength;
int32_t g_namingModeVerify;
int32_t g_vValue;
int32_t g_optCut;
int32_t g_optAircut;
int32_t g_cutData;
int32_t g_cutDataAutoName;
char g_cutDataTextSuffix[16];
char g_cutDataBinSuffix[12];
int32_t g_optNc;
int32_t g_optNcAutoName;
char g_optNcSuffix[10];
float g_vApproach;
float g_escapeWidth;
float g_escapeHeight;
char g_optNcDir[256];
char g_cutDataDir[256];

namespace {

// defaultValue is itself looked up in words, so a default that is not listed there ends as
// otherwise.
int32_t OutputWord(const char* key, const char* defaultValue, std::initializer_list<IniWord> words,
                   int32_t otherwise) {
  return ChooseIniWord(ReadIniText("OUTPUTdata", key, defaultValue), words, otherwise);
}

int32_t OptimizeWord(const char* key, const char* defaultValue, std::initializer_list<IniWord> words,
                     int32_t otherwise) {
  return ChooseIniWord(ReadIniText("Optimize", key, defaultValue), words, otherwise);
}

}  // namespace

void ReadOutputDataSection() {
  ReadIniTextInto("OUTPUTdata", "Target_LOGdir", "", g_logFolder, sizeof g_logFolder);
  ReadIniTextInto("OUTPUTdata", "Target_LENGTHdir", "", g_lengthFolder, sizeof g_lengthFolder);
  ReadIniTextInto("OUTPUTdata", "Target_VERIFYdir", "", g_verifyDir, sizeof g_verifyDir);
  ReadIniTextInto("OUTPUTdata", "VERIFY SUFFIX", "txt", g_verifySuffix, sizeof g_verifySuffix);
  // Only the first five letters of APPEND are compared.
  g_createModeLength = OutputWord("CREATE MODE(LENGTH)", "NEW", {{"APPEN", 1}}, 0);
  g_createModeVerify = OutputWord("CREATE MODE(VERIFY)", "NEW", {{"APPEN", 1}}, 0);
  g_namingModeLength = OutputWord("NAMING MODE(LENGTH)", "NO", {{"FIXED", 1}, {"AUTO", 2}}, 0);
  // FIXED is not listed because the fallback already yields 1. Unlike the length mode above, this
  // one cannot become 0: a misspelt word gives 1 here and 0 there.
  g_namingModeVerify = OutputWord("NAMING MODE(VERIFY)", "FIXED", {{"AUTO", 2}}, 1);
}

void ReadOptimizeSection() {
  g_vValue = OptimizeWord("V-VALUE", "VOLUME", {{"TORQUE", 1}}, 0);
  // A missing key reads as OPTIMIZE, which is not listed and so gives 1, as does any unknown word.
  g_optCut = OptimizeWord("OPT-CUT", "OPTIMIZE", {{"NO", 0}, {"ESCAPE", 2}}, 1);
  // A missing key gives 1 through ESCAPE, but a word outside the list gives 3.
  g_optAircut = OptimizeWord("OPT-AIRCUT", "ESCAPE", {{"NO", 0}, {"ESCAPE", 1}, {"MAXOPTF", 2}}, 3);
  // BINARY-OPEN stands ahead of BINARY, which is its own beginning. If words are compared by their
  // leading letters, as with APPEN, the shorter one placed first would catch both.
  g_cutData = OptimizeWord("CUT-DATA", "NO", {{"NO", 0}, {"YES", 1}, {"BINARY-OPEN", 4}, {"BINARY", 3}}, 2);
  g_cutDataAutoName = OptimizeWord("CUT-DATA NAME MODE", "FIXED", {{"AUTO", 1}}, 0);
  ReadIniTextInto("Optimize", "CUT-DATA SUFFIX(TXT)", "TXT", g_cutDataTextSuffix, sizeof g_cutDataTextSuffix);
  ReadIniTextInto("Optimize", "CUT-DATA SUFFIX(BIN)", "BIN", g_cutDataBinSuffix, sizeof g_cutDataBinSuffix);
  // OPEN, the default, is matched by no entry and arrives at 2 through the fallback.
  g_optNc = OptimizeWord("OPT-NC", "OPEN", {{"NO", 0}, {"YES", 1}}, 2);
  g_optNcAutoName = OptimizeWord("OPT-NC NAME MODE", "FIXED", {{"AUTO", 1}}, 0);
  ReadIniTextInto("Optimize", "OPT-NC SUFFIX", "ONC", g_optNcSuffix, sizeof g_optNcSuffix);
  // "V-APPROACH" has no effect: the approach margin is always 0.
  g_vApproach = 0.0f;
  g_escapeWidth = ReadIniFloatField(ReadIniText("Optimize", "ESCAPE-WIDTH", "0.0"));
  g_escapeHeight = ReadIniFloatField(ReadIniText("Optimize", "ESCAPE-HEIGHT", "3.0"));
  ReadIniTextInto("Optimize", "Target_OPT-NCdir", "", g_optNcDir, sizeof g_optNcDir);
  ReadIniTextInto("Optimize", "Target_CUT-DATAdir", "", g_cutDataDir, sizeof g_cutDataDir);
}
