/* An editor-driver module: it takes over the editor settings it is handed
 * (the program becomes "fake-editor", the option "+%2 %1"), answers that it
 * found the editor's window, and logs every move of the editor with its
 * value ("DOWN2 120"). */
#include "../fake_plugin.h"

static void log_value(const char* entry, int32_t value) {
  char text[64];
  snprintf(text, sizeof text, "%s %d", entry, (int)value);
  fake_log(text);
}

EXPORT void VKEDITOREXECPROGRAM(char* program) {
  fake_log("EXECPROGRAM");
  snprintf(program, 256, "fake-editor");
}

EXPORT void VKEDITOREXECOPTION(char* option) {
  fake_log("EXECOPTION");
  snprintf(option, 256, "+%%2 %%1");
}

EXPORT void VKEDITORFINDWINDOW(char* path, int32_t* found) {
  char text[300];
  fake_join(text, sizeof text, "FINDWINDOW ", path, "");
  fake_log(text);
  *found = 1;
}

EXPORT void VKEDITORTOP(void) { fake_log("TOP"); }
EXPORT void VKEDITORDOWN(int32_t* line) { log_value("DOWN", *line); }
EXPORT void VKEDITORDOWN2(int32_t* progress) { log_value("DOWN2", *progress); }
EXPORT void VKEDITORJUMP(int32_t* line) { log_value("JUMP", *line); }
EXPORT void VKEDITORJUMP2(int32_t* progress) { log_value("JUMP2", *progress); }
EXPORT void VKEDITOREXIT(void) { fake_log("EXIT"); }
