/* A work-modifier module. */
#include "../fake_plugin.h"

/* Logs each call, accepts at INIT and answers 1 from MODWORK without touching the grid, heights,
   attributes or line numbers, so the work comes back as it was handed in. */
EXPORT void VKMODINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

EXPORT void VKMODMENUITEM(int32_t* language, char* text) {
  fake_log("MENUITEM");
  fake_text(text, 50, *language != 0 ? "Modify" : "変形");
}

EXPORT void VKMODMODWORK(double* gridMax, double* origin, double* pitch, int32_t* nx, int32_t* ny, float* heights,
                         uint8_t* attributes, int32_t* lineNumbers, int32_t* result) {
  (void)gridMax, (void)origin, (void)pitch, (void)nx, (void)ny, (void)heights, (void)attributes;
  (void)lineNumbers;
  fake_log("MODWORK");
  *result = 1;
}

EXPORT void VKMODFREE(void) { fake_log("FREE"); }
