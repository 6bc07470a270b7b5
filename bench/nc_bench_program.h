// The generated NC program of the NC benchmarks: a million lines of G00,
// G01, G02, G03 blocks with comments, G81 blocks with K and G80, run under a
// controller table with the start code "%" and ASYNC rapids; and the bare
// caller loop of NextNcMotion and TransformEndPoint over it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/controller_table.h"
#include "config/settings.h"
#include "nc/nc_reader.h"
#include "nc/nc_state.h"
#include "nc/next_motion.h"
#include "nc/transforms.h"

inline constexpr int64_t kBenchLines = 1000000;

inline std::string BenchTempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/" + name;
}

// Writes the program; returns its path.
inline std::string WriteBenchProgram() {
  std::string path = BenchTempPath("vornak_bench_motion.nc");
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("%\nG90 G17 G00 X0 Y0 Z50\n", file);
  for (int64_t n = 2; n < kBenchLines - 1; ++n) {
    double x = (n % 1000) * 0.125, y = (n % 777) * 0.25, z = -(n % 50) * 0.01;
    switch (n % 10) {
      case 0: std::fprintf(file, "G00X%.3fY%.3fZ%.3f(RAPID)\n", x, y, z + 10.0); break;
      case 1: std::fprintf(file, "G02X%.3fY%.3fR200.0F800\n", x, y); break;
      case 2: std::fprintf(file, "G03X%.3fY%.3fR200.0F800\n", x, y); break;
      case 3: std::fprintf(file, "G99G81X%.3fY%.3fZ-5.0R2.0K3F300\n", x, y); break;
      case 4: std::fputs("G80\n", file); break;
      default: std::fprintf(file, "G01X%.3fY%.3fZ%.3fF1200(CUT)\n", x, y, z); break;
    }
  }
  std::fputs("%\n", file);
  std::fclose(file);
  return path;
}

// Writes and reads the controller table; returns its path.
inline std::string ReadBenchController() {
  std::string path = BenchTempPath("vornak_bench_motion.ctl");
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fputs("EOR = %\nDECIMAL POINT = NORMAL\nG00MODE = ASYNC\n", file);
  std::fclose(file);
  std::snprintf(g_ctlPath, sizeof g_ctlPath, "%s", path.c_str());
  ReadControllerTable();
  return path;
}

// The caller loop over the program at path: error, end state, start code,
// then the transformed move. Returns the moves executed (-1 on an NC error).
inline int64_t RunBenchCallerLoop(const std::string& path) {
  ResetNcInterpreter();
  OpenNcFile(path.c_str());
  int64_t moves = 0;
  for (;;) {
    NextNcMotion();
    if (g_nc.ncError > 0 || g_nc.ncEndState >= 2) break;
    if (g_nc.ncStarted == 0 || g_nc.startCodeBlock == 1) continue;
    TransformEndPoint();
    ++moves;
  }
  CloseNcFile();
  return g_nc.ncError != 0 ? -1 : moves;
}
