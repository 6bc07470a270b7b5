// [Table], [DMFdata] and [NCdata]: where the tables, the work models and the
// NC programs are, and how the work is kept.
#include <cstring>
#include <string>

#include "config/command_line_flags.h"
#include "config/ini_values.h"
#include "config/settings.h"
#include "config/settings_sections.h"
#include "config/table_paths.h"
#include "config/work_box.h"

char g_targetTtlDir[256];
char g_targetCtlDir[256];
char g_targetMtlDir[256];
char g_ttlPath[PATH_BUFFER_SIZE];
char g_ctlPath[PATH_BUFFER_SIZE];
char g_mtlPath[PATH_BUFFER_SIZE];
char g_dmfFolder[256];
char g_dmfDialogDir[256];
int32_t g_saveLevel;
uint32_t g_keepLineNumberLayer;
uint32_t g_keepBackupLayers;
int32_t g_stlFilter;
int32_t g_stlCheck;
int32_t g_valueTypeInt;
char g_basicModelPath[PATH_BUFFER_SIZE];
int32_t g_basicModelSet;
int32_t g_shareMode;
char g_shareName[36];
int32_t g_syncDisplay;
char g_ncFolder[256];

namespace {

// Names of tables and models are read at up to 257 characters, as on the
// desktop the files come from.
constexpr size_t TABLE_NAME_BYTES = 258;

// Resolves the [Table] file name of key (or the command line's name already in
// path) against folder. A path that does not fit is left empty, which the
// table reader reports as a file it cannot open.
void ResolveTableFile(const char* key, const char* defaultName, int32_t fromCommandLine,
                      const char* folder, char (&path)[PATH_BUFFER_SIZE]) {
  std::string name = fromCommandLine != 0 ? std::string(path)
                                          : ReadIniText("Table", key, defaultName, TABLE_NAME_BYTES);
  ResolveTablePath(folder, name.c_str(), path, sizeof path);
}

// "(x0,y0,z0,x1,y1,z1)": the lower corner, then the upper one. The numbers
// start after the "(" (at the start of a value without one); missing ones are 0.
void ReadInitialSize() {
  std::string value = ReadIniText("DMFdata", "INITIAL SIZE", "(0,0,0,100,100,30)");
  size_t at = value.find('(');
  at = at == std::string::npos ? 0 : at + 1;
  double numbers[6] = {};
  for (int i = 0; i < 6 && at != std::string::npos; ++i) {
    numbers[i] = IniAtof(value.c_str() + at);
    at = value.find(',', at);
    if (at != std::string::npos) ++at;
  }
  for (int i = 0; i < 3; ++i) {
    g_workBoxMin[i] = numbers[i];
    g_workBoxMax[i] = numbers[3 + i];
  }
}

void ReadBasicModel() {
  std::string name = g_basicModelPath;
  if (name.empty()) {
    name = ReadIniText("DMFdata", "BASIC MODEL", "", TABLE_NAME_BYTES);
    if (name.empty()) name = ReadIniText("DMFdata", "BASIC DMF", "", TABLE_NAME_BYTES);
  }
  g_basicModelSet = name.empty() ? 0 : 1;
  if (g_basicModelSet == 1) ResolveTablePath(g_dmfFolder, name.c_str(), g_basicModelPath, sizeof g_basicModelPath);
}

}  // namespace

void ReadTableFolders() {
  ReadIniTextInto("Table", "Target_TTLdir", g_currentDir, g_targetTtlDir, sizeof g_targetTtlDir);
  ReadIniTextInto("Table", "Target_CTLdir", g_currentDir, g_targetCtlDir, sizeof g_targetCtlDir);
  ReadIniTextInto("Table", "Target_MTLdir", g_currentDir, g_targetMtlDir, sizeof g_targetMtlDir);
}

void ReadTableFiles() {
  ResolveTableFile("TOOL_TABLE", "atc.ttl", g_ttlFromCommandLine, g_targetTtlDir, g_ttlPath);
  ResolveTableFile("CONTROLLER_TABLE", "hanuc.ctl", g_ctlFromCommandLine, g_targetCtlDir, g_ctlPath);
  ResolveTableFile("MACHINE_TABLE", "oguma.mtl", g_mtlFromCommandLine, g_targetMtlDir, g_mtlPath);
}

void ReadDmfDataSection() {
  ReadIniTextInto("DMFdata", "Target_DMFdir", g_currentDir, g_dmfFolder, sizeof g_dmfFolder);
  std::memcpy(g_dmfDialogDir, g_dmfFolder, sizeof g_dmfDialogDir);
  g_saveLevel = ChooseIniWord(ReadIniText("DMFdata", "SAVE_LEVEL", "1"), {{"2", 2}, {"3", 3}}, 1);
  int32_t dataLevel = ChooseIniWord(ReadIniText("DMFdata", "DATA_LEVEL", "1"), {{"2", 2}, {"3", 3}, {"4", 4}}, 1);
  g_keepLineNumberLayer = dataLevel == 2 || dataLevel == 4 ? 0 : 1;
  g_keepBackupLayers = dataLevel == 3 || dataLevel == 4 ? 0 : 1;
  g_stlFilter = ChooseIniWord(ReadIniText("DMFdata", "STL FILTER", "OFF"), {{"ON", 1}}, 0);
  g_stlCheck = ChooseIniWord(ReadIniText("DMFdata", "STL CHECK", "OFF"), {{"ON", 1}}, 0);
  g_valueTypeInt = ChooseIniWord(ReadIniText("DMFdata", "VALUE TYPE", "REAL"), {{"INT", 1}}, 0);
  if (g_workFromCommandLine == 0) ReadInitialSize();
  ReadBasicModel();
  g_shareMode = ChooseIniWord(ReadIniText("DMFdata", "SHARE MODE", "NO"), {{"YES", 1}}, 0);
  ReadIniTextInto("DMFdata", "SHARE NAME", "VORNAKDMF", g_shareName, sizeof g_shareName);
  int32_t syncDisplay = IniAtoi(ReadIniText("DMFdata", "SYNC DISPLAY", "0").c_str());
  g_syncDisplay = g_shareMode == 1 ? syncDisplay : 0;
}

void ReadNcDataSection() {
  ReadIniTextInto("NCdata", "Target_NCdir", g_currentDir, g_ncFolder, sizeof g_ncFolder);
}
