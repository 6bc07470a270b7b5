// Every record the tool, arbor and machine table readers fill, as
// "name = value" lines.
#pragma once

#include <string>

// The tool table's state and every tool present in it.
std::string ToolTableDumpText();

// The machine table's keys and its attachments.
std::string MachineTableDumpText();
