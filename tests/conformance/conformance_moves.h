// The moves of an NC program as both interpreters give them, on the machine
// (program position + work origin + tool length offset), and their
// comparison in program order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One move: the line it is tied to, its motion (0 rapid, 1 feed, 2 clockwise
// arc, 3 counter-clockwise arc), its end; for an arc its centre on the two
// plane axes (NaN on the third) and its sweep in radians.
struct ConformanceMove {
  int32_t line;
  int32_t motion;
  double end[3];
  double centre[3];
  double sweep;
};

// Reads the canonical machining commands that LinuxCNC's rs274 writes
// ("rs274 -g prog.ngc out.canon"): the straight traverses and feeds and the
// arcs, in the active plane, shifted by the tool length offset in use. The
// line of a move is its N word (0 for none). A rapid or feed to where the
// tool already is (for the first move: start) is left out. On a file it
// cannot read, or a command that would move the frame (a work or G92
// offset), it sets error.
std::vector<ConformanceMove> ReadCanonMoves(const std::string& path, const double start[3], std::string& error);

// Whether two moves agree: the same motion, the ends within tolerance on
// every axis, for arcs the centres within tolerance on the plane axes and the
// sweeps within tolerance as an arc length at the arc's radius.
bool SameMove(const ConformanceMove& a, const ConformanceMove& b, double tolerance);

// The longest matching of two move lists in order: for each move of a the
// index of its partner in b, or -1.
std::vector<int32_t> AlignMoves(const std::vector<ConformanceMove>& a, const std::vector<ConformanceMove>& b,
                                double tolerance);

// "line 12 G02 to (x, y, z) about (cx, cy, cz) sweep s".
std::string DescribeMove(const ConformanceMove& move);
