/*
 * Builds output file names into the caller's buffer, either fixed or from the NC program's title
 * plus a configured suffix. snprintf cuts a name that does not fit the buffer.
 */
#include "cutting/output_names.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "nc/run_state.h"
#include "platform/text.h"

namespace {

constexpr size_t TITLE_MAX_BYTES = 64;

// The NC program's title up to its first "." (all of it without one), then
// "." and the suffix.
char* TitleWithSuffix(char* buffer, size_t size, const char* suffix) {
  std::string_view path(g_ncPath);
  const size_t slash = path.find_last_of("/\\");
  // The cut comes before the search for the dot, so a dot beyond the limit is not found and the
  // whole cut title is kept.
  std::string_view title = platform::CutUtf8(slash == std::string_view::npos ? path : path.substr(slash + 1),
                                             TITLE_MAX_BYTES);
  // The first dot counts, not the last: "part.1.nc" gives "part". Without a dot, find returns npos
  // and substr keeps everything.
  title = title.substr(0, title.find('.'));
  std::snprintf(buffer, size, "%.*s.%s", static_cast<int>(title.size()), title.data(), suffix);
  return buffer;
}

char* FixedName(char* buffer, size_t size, const char* name) {
  std::snprintf(buffer, size, "%s", name);
  return buffer;
}

}  // namespace

char* MakeOptNcFileName(char* buffer, size_t size, int32_t automatic) {
  if (automatic == 0) return FixedName(buffer, size, "OPTNC.NC");
  return TitleWithSuffix(buffer, size, g_optNcSuffix);
}

char* MakeCutDataFileName(char* buffer, size_t size, int32_t automatic, int32_t cutData) {
  const bool binary = cutData >= 3;
  if (automatic == 0) return FixedName(buffer, size, binary ? "CUTDATA.BIN" : "CUTDATA.TXT");
  return TitleWithSuffix(buffer, size, binary ? g_cutDataBinSuffix : g_cutDataTextSuffix);
}
