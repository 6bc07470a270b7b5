/* A simulator module. FAKE_INIT_ANSWER is what INIT answers (default 1);
 * FAKE_WILD fills the menu text to its last byte without terminator. */
#include "fake_plugin.h"

#ifndef FAKE_INIT_ANSWER
/* Used only when the including source has not defined its own answer before the include. */
#define FAKE_INIT_ANSWER 1
#endif

/* Logs each call and gives fixed answers: GETWORK accepts with 1, CUTWORK returns 0, and neither
   changes the work nor keeps its pointers. Only the INIT answer and the menu text vary with the
   including source's macros. */
EXPORT void VKSIMINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = FAKE_INIT_ANSWER;
}

EXPORT void VKSIMMENUITEM(int32_t* language, char* text) {
  fake_log("MENUITEM");
#ifdef FAKE_WILD
  (void)language;
  /* A reader has to stop at 50 bytes by itself here. */
  memset(text, 'M', 50);
#else
  fake_text(text, 50, *language != 0 ? "Simulate" : "シミュレーション");
#endif
}

EXPORT void VKSIMGETWORK(double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny, float* heights,
                         uint8_t* attributes, int32_t* lineNumbers, int32_t* ok) {
  (void)gridMax, (void)origin, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes;
  (void)lineNumbers;
  fake_log("GETWORK");
  *ok = 1;
}

EXPORT void VKSIMCUTWORK(int32_t* line, int32_t* motion, double* start, double* end, double* centre, int32_t* plane,
                         double* feed, char* text, int32_t* result) {
  (void)line, (void)motion, (void)start, (void)end, (void)centre, (void)plane, (void)feed, (void)text;
  fake_log("CUTWORK");
  *result = 0;
}

EXPORT void VKSIMFREE(void) { fake_log("FREE"); }
