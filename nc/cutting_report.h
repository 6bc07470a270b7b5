// The cutting-information report of a Check Data run: a copy of the user's
// template "verify_form.def" (current folder, else the program folder) in
// which every "$" key is replaced by a result of the data check, or a short
// fixed text when there is no template. Written as UTF-8 with LF, then
// opened with the desktop's default program unless the command runs
// unattended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/window.h"

// Writes the report of the last data check. unattended != 0: the report is
// not opened afterwards. When the report cannot be created, the "Write
// protect" box is shown and nothing is written; unattended, the log's failure
// line "<report path> - Write protect" instead (or "- Write Error" when a
// write or the close failed).
void WriteCuttingInformationReport(platform::WindowHandle window, int32_t unattended);

// Writes seconds as " %02d:%02d:%02d" (hours, minutes, seconds), or
// " %d:%02d:%02d" when the hours exceed 99.
void WriteDurationHms(FILE* stream, int32_t seconds);

// The report's path by NAMING MODE(VERIFY): FIXED Target_VERIFYdir/verify.
// and the suffix; AUTO the NC path without its extension, "_verify." and
// the suffix. Built with "/". False (out empty) when it does not fit.
bool MakeCuttingReportPath(char* out, size_t outSize);
