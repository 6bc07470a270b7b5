// What a cut writes beside a node's new height: its attribute byte (the cut
// direction, the outside mark kept, the pen) and its NC line number. Shared
// by the node-by-node cut and the fast half-row.
#pragma once

#include <cstdint>

#include "nc/nc_state.h"
#include "work/work_grid.h"

// Attribute bits of the node direction codes 0..3.
inline constexpr uint8_t DIRECTION_BITS[4] = {0x00, 0x30, 0x10, 0x20};
// What a cut keeps of a node's byte: the direction and the outside mark.
inline constexpr uint8_t KEEP_ON_CUT = 0xB0;

// The attribute byte of a node cut with the direction bits (outside FAST).
inline uint8_t CutAttribute(uint8_t attribute, uint8_t directionBits, uint8_t penCode) {
  return static_cast<uint8_t>(((attribute & ~CUT_DIRECTION_BITS) | directionBits) & KEEP_ON_CUT) | penCode;
}

// The line number a cut node takes: the block being served, negative for a
// corner's inserted sub-move.
inline int32_t CutLineNumber() { return g_nc.cornerSubMove ? -g_nc.ncExecLineNumber : g_nc.ncExecLineNumber; }
