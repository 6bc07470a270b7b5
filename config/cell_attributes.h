// The attribute byte of a work node: its marks, pen and cut direction.
#pragma once

#include <cstdint>

// One CellAttributes byte per node (0 = unmarked):
//   bit 0        penki (paint) mark
//   bits 1-3, 6  pen number, coded by PEN_CODE_TABLE
//   bits 4-5     cut direction of the last cut (0x10 up, 0x20 down, 0x30 vertical)
//   bit 7        a mark only outside writers set (files, plug-ins, partners)
using CellAttributes = uint8_t;

inline constexpr CellAttributes PENKI_MARK = 0x01;
inline constexpr CellAttributes CUT_DIRECTION_BITS = 0x30;
inline constexpr CellAttributes OUTSIDE_MARK = 0x80;
// Clears the pen bits and keeps penki, direction and the outside mark.
inline constexpr CellAttributes KEEP_ALL_BUT_PEN = 0xB1;

// Pen number 0-15 to its attribute bits: (p & 7) << 1, plus 0x40 for 8-15.
inline constexpr CellAttributes PEN_CODE_TABLE[16] = {0x00, 0x02, 0x04, 0x06, 0x08, 0x0A,
                                                      0x0C, 0x0E, 0x40, 0x42, 0x44, 0x46,
                                                      0x48, 0x4A, 0x4C, 0x4E};

// The pen of an attribute byte for comparisons: 0-7 are pens 0-7, 32-39 pens 8-15.
inline constexpr int32_t PenCompareValue(CellAttributes b) { return (b >> 1) & 0x27; }

// The byte with its pen replaced by pen p (0-15), every other bit kept.
inline constexpr CellAttributes RemarkWithPen(CellAttributes b, int32_t pen) {
  return static_cast<CellAttributes>((b & KEEP_ALL_BUT_PEN) | PEN_CODE_TABLE[pen & 15]);
}
