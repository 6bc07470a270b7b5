// [ExecEditor], [ExecSelf] and [Mouse]: the external editors, the options of a
// second instance and the mouse. The editor texts are only stored here; the
// editor link starts them with an argument list.
#include <string>

#include "config/ini_values.h"
#include "config/plugins.h"
#include "config/settings.h"
#include "config/settings_sections.h"

// Turns the keys of three settings sections into globals that other code reads later. The general
// editor program is settled first, since it is the default for the six per-file editors, and an
// editor plugin gets its turn in between. Words such as YES or RBUTTONDOWN become small integers.
// ReadIniSettings has to preset two of the flags before the editor section is read.
int32_t g_editorKind = 0;

char g_execProgram[256];
char g_execOption[256];
int32_t g_execMacroNo;
char g_editorMacroName[256];
int32_t g_selectOpen;
int32_t g_closeEnd;
char g_ttlEditor[256];
char g_ctlEditor[256];
char g_execMtlEditor[256];
char g_execIniEditor[256];
char g_defEditor[256];
char g_execMonEditor[256];
char g_execSelfOption[256];
int32_t g_moveSwitch;
int32_t g_wheelZoomReverse;

namespace {

void ReadEditor(const char* key, char (&out)[256]) {
  // The default is g_execProgram as it stands at the call, so EXEC_PROGRAM has to be read before
  // this runs.
  ReadIniTextInto("ExecEditor", key, g_execProgram, out, sizeof out);
}

}  // namespace

void ReadExecEditorSection() {
  ReadIniTextInto("ExecEditor", "EXEC_PROGRAM", "notepad", g_execProgram, sizeof g_execProgram);
  // Called ahead of the ReadEditor lines, so whatever the plugin leaves in the buffer is also what
  // those keys fall back to.
  if (g_editorPlugin.execProgram != nullptr) {
    g_editorPlugin.execProgram(g_execProgram);
    g_editorKind = 99;
  }
  ReadIniTextInto("ExecEditor", "EXEC_OPTION", "%1", g_execOption, sizeof g_execOption);
  if (g_editorPlugin.execOption != nullptr) g_editorPlugin.execOption(g_execOption);
  g_execMacroNo = IniAtoi(ReadIniText("ExecEditor", "EXEC_MACRO_NO", "-1").c_str());
  ReadIniTextInto("ExecEditor", "EXEC_MACRO_NAME", "VORNAKJUMP.MAC", g_editorMacroName, sizeof g_editorMacroName);
  // Any word but YES keeps the value already held, which is the 0 set by ReadIniSettings.
  g_selectOpen = ChooseIniWord(ReadIniText("ExecEditor", "SELECT OPEN", "NO"), {{"YES", 1}}, g_selectOpen);
  g_closeEnd = ChooseIniWord(ReadIniText("ExecEditor", "CLOSE END", "NO"), {{"YES", 1}}, g_closeEnd);
  ReadEditor("EXEC_TTL_EDITOR", g_ttlEditor);
  ReadEditor("EXEC_CTL_EDITOR", g_ctlEditor);
  ReadEditor("EXEC_MTL_EDITOR", g_execMtlEditor);
  ReadEditor("EXEC_INI_EDITOR", g_execIniEditor);
  ReadEditor("EXEC_DEF_EDITOR", g_defEditor);
  ReadEditor("EXEC_MON_EDITOR", g_execMonEditor);
}

void ReadExecSelfSection() {
  ReadIniTextInto("ExecSelf", "EXEC_OPTION", "/X2 sample.nc", g_execSelfOption, sizeof g_execSelfOption);
}

void ReadMouseSection() {
  g_moveSwitch = ChooseIniWord(ReadIniText("Mouse", "MOVE SWITCH", "RBUTTONCLICK"),
                               {{"RBUTTONDOWN", 1}, {"RBUTTONCLICK", 0}}, 0);
  g_wheelZoomReverse = ChooseIniWord(ReadIniText("Mouse", "WHEEL ZOOM", "NO"), {{"REVERSE", 1}}, 0);
}
