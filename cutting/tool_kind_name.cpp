/*
 * Gives the display name of a tool in the interface language: GetToolKindName takes the tool's own
 * name if it has one, else KindName's text for its kind, and copies it into the caller's buffer.
 */
#include "cutting/tool_kind_name.h"

#include <cstring>

#include "config/language.h"
#include "platform/text.h"

namespace {

const char* KindName(const ToolDefinition& tool) {
  switch (tool.kind) {
    case 1: return LanguageText("\u30dc\u30fc\u30eb\u30a8\u30f3\u30c9\u30df\u30eb", "Ball End mill");
    case 2: return LanguageText("\u30d5\u30e9\u30c3\u30c8\u30a8\u30f3\u30c9\u30df\u30eb", "Flat End mill");
    case 3: return LanguageText("\u30d6\u30eb\u30a8\u30f3\u30c9\u30df\u30eb", "Bull End mill");
    case 4: return LanguageText("\u30c6\u30fc\u30d1\u30fc\u30dc\u30fc\u30eb\u30a8\u30f3\u30c9\u30df\u30eb", "Taper Ball End mill");
    case 5: return LanguageText("\u30d0\u30fc\u30c6\u30a3\u30ab\u30eb\u30df\u30eb", "Vertical Mill");
    case 6:
      // Decided by dims[2] against half of dims[0]: with dims[0] = 10, dims[2] = 6 gives Oval-R,
      // while 5, exactly half, stays an Oval Mill.
      if (tool.dims[2] > tool.dims[0] / 2.0f) return LanguageText("\u8907\u5408\u6955\u5186\u30df\u30eb", "Oval-R Mill");
      return LanguageText("\u30aa\u30fc\u30d0\u30eb\u30df\u30eb", "Oval Mill");
    case 7: return LanguageText("T\u30b9\u30ed\u30fc", "T-Throw");
    case 9: return LanguageText("\u30e9\u30b8\u30a2\u30b9\u30df\u30eb", "Radius Mill");
    case 99: return LanguageText("\u30b1\u30ac\u30ad\u5de5\u5177", "Kegaki Tool");
    default: return LanguageText("\u305d\u306e\u4ed6\u306e\u5de5\u5177", "Other Tool");
  }
}

}  // namespace

char* GetToolKindName(const ToolDefinition& tool, char* text, size_t size) {
  // With no room even for the terminator the buffer stays untouched; size - 1 below would wrap
  // round to a huge value.
  if (size == 0) return text;
  const char* name = LanguageText("\u5de5\u5177\u7121\u3057", "No Tool");
  // A name that is set wins even when it is an empty string.
  if (tool.present != 0) name = tool.name.has_value() ? tool.name->c_str() : KindName(tool);
  const std::string_view cut = platform::CutUtf8(name, size - 1);
  std::memcpy(text, cut.data(), cut.size());
  text[cut.size()] = '\0';
  return text;
}
