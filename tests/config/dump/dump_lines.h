// The "name = value" lines of the dump drivers.
#pragma once

#include <cstdint>
#include <string>

#include "config/ini_values.h"
#include "platform/text.h"
#include "view/info_panel.h"

// Accumulates the dump in text. The other methods format their value and end in Line, directly or
// through Rect, so the line format is set in one place. Nothing clears text; a new dump needs a
// new object.
struct Dump {
  std::string text;

  void Line(const char* name, const std::string& value) { text += std::string(name) + " = " + value + "\n"; }
  void Int(const char* name, int64_t value) { Line(name, platform::FormatC("%lld", static_cast<long long>(value))); }
  // Seventeen significant digits tell any two doubles apart, so 0.1 shows as 0.10000000000000001.
  void Real(const char* name, double value) { Line(name, platform::FormatC("%.17g", value)); }
  // The value is turned into a std::string, so it must not be null.
  void Text(const char* name, const char* value) { Line(name, value); }
  void Color(const char* name, uint32_t value) { Line(name, IniColorText(value)); }
  void Reals(const char* name, const double* values, int count) {
    std::string joined;
    for (int i = 0; i < count; ++i) joined += (i ? "," : "") + platform::FormatC("%.17g", values[i]);
    Line(name, joined);
  }
  void Floats(const char* name, const float* values, int count) {
    std::string joined;
    // Nine significant digits do the same for a float.
    for (int i = 0; i < count; ++i) joined += (i ? "," : "") + platform::FormatC("%.9g", values[i]);
    Line(name, joined);
  }
  void Rect(const std::string& name, const platform::Rect& r) {
    Line(name.c_str(), platform::FormatC("%d,%d,%d,%d", r.left, r.top, r.right, r.bottom));
  }
  void Rects(const char* name, const platform::Rect* rects, int count) {
    for (int i = 0; i < count; ++i) Rect(platform::FormatC("%s[%d]", name, i), rects[i]);
  }
};
