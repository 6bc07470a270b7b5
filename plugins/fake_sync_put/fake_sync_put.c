/* A machine-data exchange module with PUT but no GET; it serves the machines
 * whose name begins with "OGUMA". */
#include "../fake_plugin.h"

EXPORT void VKSYNCGETNAME(char* name, int32_t* supported) {
  fake_log("GETNAME");
  *supported = strncmp(name, "OGUMA", 5) == 0 ? 1 : 0;
}

EXPORT void VKSYNCINIT(int32_t* ok) {
  fake_log("INIT");
  *ok = 1;
}

EXPORT void VKSYNCPUT(float* dOffsets, float* dWear, float* hOffsets, float* hWear, float* workCoordinates,
                      int32_t* result) {
  (void)dOffsets, (void)dWear, (void)hOffsets, (void)hWear, (void)workCoordinates;
  fake_log("PUT");
  *result = 1;
}

EXPORT void VKSYNCFREE(void) { fake_log("FREE"); }
