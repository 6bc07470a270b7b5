#include "cutting/picked_path.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "config/controller_settings.h"
#include "config/run_state.h"
#include "platform/files.h"
#include "platform/text.h"

char g_defaultOutputName[256] = "";

namespace {

// Millimetres above a point at which a stroke is approached.
constexpr double APPROACH_MM = 5.0;

// The value toward zero as a whole number of increments, held to the i32 range.
long Increments(double value) {
  constexpr double LOW = std::numeric_limits<int32_t>::min();
  constexpr double HIGH = std::numeric_limits<int32_t>::max();
  if (std::isnan(value)) return 0;
  return static_cast<long>(static_cast<int32_t>(std::trunc(std::fmax(LOW, std::fmin(HIGH, value)))));
}

// A coordinate of a picked point: the product formed in f32.
long PointIncrements(float value) { return Increments(static_cast<float>(g_ncUnit) * value); }

// The end-of-record line, none for a blank EOR.
std::string EorLine() { return g_eorChar != ' ' ? std::string(1, g_eorChar) + "\n" : std::string(); }

std::string PickedPathText(int32_t count) {
  const long safe = Increments(g_ncUnit * g_toolPosition[2]);
  std::string text = EorLine();
  text += platform::FormatC("G92X0Y0Z%ld\n", safe);
  for (int32_t i = 0; i < count; ++i) {
    const long x = PointIncrements(g_pickedPoints[i][0]);
    const long y = PointIncrements(g_pickedPoints[i][1]);
    const long z = PointIncrements(g_pickedPoints[i][2]);
    const long approach = Increments(g_ncUnit * APPROACH_MM + static_cast<double>(z));
    if (i == 0 || g_pickedPointLinks[i - 1] == 0) {
      // A stroke begins: over the point at the safe height (the first from
      // where the tool stands), then down to 5 mm above it.
      if (i == 0) text += platform::FormatC("G00X%ldY%ld\n", x, y);
      else text += platform::FormatC("G00Z%ld\nX%ldY%ld\n", safe, x, y);
      text += platform::FormatC("Z%ld\nG01", approach);
    }
    text += platform::FormatC("X%ldY%ldZ%ld\n", x, y, z);
  }
  text += platform::FormatC("G00Z%ld\n", safe);
  text += "X0Y0\n";
  return text + EorLine();
}

}  // namespace

void WritePickedPathAsNc() {
  if (g_pickedPoints == nullptr || g_pickedPointLinks == nullptr || g_pickedPointCount <= 0) return;
  const int32_t count = g_pickedPointCount < PICKED_POINT_LIMIT ? g_pickedPointCount : PICKED_POINT_LIMIT;
  platform::ReplaceFileContents(g_defaultOutputName, PickedPathText(count));
}
