// TEMPORARY stand-in for the table line scanner, the table path resolver, the
// file opener and the log folder, which are being written beside this code.
// Same names and signatures as theirs; this file is deleted when they arrive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

extern char g_logFolder[256];

FILE* OpenFileStream(const char* path, const char* mode);
bool ResolveTablePath(const char* dir, const char* name, char* out, size_t outSize);
void ParseDoubleField(int32_t& index, const char* line, double& value);
void ParseFloatField(int32_t& index, const char* line, float& value);
void ParseNextCommaDouble(int32_t& index, const char* line, double& value);
