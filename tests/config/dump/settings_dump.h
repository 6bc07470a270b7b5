// Every setting the settings reader fills, as "name = value" lines.
#pragma once

#include <string>

std::string SettingsDumpText();
