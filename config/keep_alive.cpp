// Keep-alive of long loops.
#include "config/keep_alive.h"

#include "platform/clock.h"
#include "platform/window.h"

uint32_t g_keepAliveLastTick = 0;

void KeepAlive() {
  uint32_t now = platform::TickCountMs();
  int32_t passed = platform::TickDifference(now, g_keepAliveLastTick);
  // A negative difference, from a tick that went back, falls through to the service; exactly 3000
  // ms still waits.
  if (passed >= 0 && passed <= 3000) return;
  platform::KeepAlive();
  g_keepAliveLastTick = now;
}
