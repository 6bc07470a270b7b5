// Every controller setting the controller table reader fills, as
// "name = value" lines; of the memories only the entries that are not zero.
#pragma once

#include <string>

std::string ControllerDumpText();
