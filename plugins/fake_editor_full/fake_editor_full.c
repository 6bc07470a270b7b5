/* An editor-driver module: it takes over the editor settings it is handed
 * (the program becomes "fake-editor", the option "+%2 %1"). */
#include "../fake_plugin.h"

EXPORT void VKEDITOREXECPROGRAM(char* program) {
  fake_log("EXECPROGRAM");
  snprintf(program, 256, "fake-editor");
}

EXPORT void VKEDITOREXECOPTION(char* option) {
  fake_log("EXECOPTION");
  snprintf(option, 256, "+%%2 %%1");
}

EXPORT void VKEDITORFINDWINDOW(char* path, int32_t* found) {
  (void)path;
  fake_log("FINDWINDOW");
  *found = 0;
}
