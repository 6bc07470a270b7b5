/* An NC-comment module with only the file form of the tool entry. */
#include "../fake_plugin.h"

EXPORT void RIZAVARINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

EXPORT void RIZAVARTOOLF(char* path, int32_t* kind, float* d0, float* d1, float* d2, float* d3, float* d4, float* d5,
                         float* d6, float* d7, char* name, float* shift, int32_t* pen, int32_t* result) {
  (void)path, (void)kind, (void)d0, (void)d1, (void)d2, (void)d3, (void)d4, (void)d5, (void)d6, (void)d7;
  (void)name, (void)shift, (void)pen;
  fake_log("TOOLF");
  *result = 0;
}

EXPORT void RIZAVARFREE(void) { fake_log("FREE"); }
