// The DMF work file: the work grid's geometry, heights (f32, or integers of a
// Z unit) and, by the save level, its attribute and line-number layers.
//
// Layout, little-endian, no padding:
//   0   char[16] magic "VORNAK" and ten blanks (not checked on reading)
//   16  f64[12]  transform d0..d11: identity 3x3 and origin X, Y, 0.0 when
//                written; any other 3x3 puts the origin at (d3, d7, d11)
//   112 i32      nx          116 i32 ny          120 i32 2 (ignored)
//   124 f64      pitch (ignored)                 132 f64 pitch
//   140 f64      Z unit: 0.0 f32 heights, else i32 multiples of the unit
//   148 i32      layer code: 0 heights, 1 + attributes, 5 + line numbers
//   152 i32      uniform flag: 1 one value for every node, 0 full grid
//   156          body: the height layer (one value when uniform), then the
//                attribute bytes (code > 0), then the i32 line numbers (code > 1)
//   end          trailer: i32 0, i32 1, the bottom Z (f32 or integer of the unit)
#pragma once

#include <cstdint>
#include <cstdio>

inline constexpr int32_t DMF_HEAD_SIZE = 156;
inline constexpr int32_t DMF_TRAILER_SIZE = 12;

extern FILE* g_dmfFile;              // the one DMF stream being read
extern char g_dmfMagic[16];          // the magic bytes last read
extern double g_dmfTransform[12];    // the transform block last read
extern float g_dmfZUnit;             // Z unit of integer heights (0.001 by default)
extern int32_t g_dmfIntegerHeights;  // 1 when the last file read had integer heights

// Saves the work to path through a temporary file that replaces path only
// when every byte was written: 1 written; 0 a write failed, the file cannot
// be created or there is no work (state 0); 0xFFFFFFF7 a write failed for want
// of system memory or buffers. A failed save leaves an existing file as it was.
uint32_t WriteWorkDmf(const char* path);

// Writes count f32 values with the retries of a checked write: 1 all written,
// 0 when a write wrote nothing.
int32_t WriteFloatsChecked(const float* buffer, size_t count, FILE* stream);

// Opens path "rb" into g_dmfFile (closing an earlier one); null when it
// cannot be opened.
FILE* OpenDmfForRead(const char* path);

// Why a DMF file cannot be a work; None when it can.
enum class DmfFault {
  None,
  HeadCut,    // shorter than a head and a trailer
  NodeCount,  // nx or ny below 2
  Pitch,      // the pitch is no finite number above 0
  ZUnit,      // the Z unit is neither 0 nor a finite f32 other than 0
  Transform,  // a value of the transform block is not a finite number
  Extent,     // the grid's far corner (origin + (n - 1) * pitch) is not finite
  Flags,      // the uniform flag is not 0 or 1, or the layer code is negative
  BodyCut,    // shorter than the body and trailer the head declares
  Height,     // a height or the bottom Z is not a finite number
  SwingAxis,  // a turned load about the Z axis, which a DMF work cannot take
};

// The head fields the readers take, decoded.
struct DmfHead {
  double transform[12] = {};
  int32_t nx = 0;
  int32_t ny = 0;
  double pitch = 0.0;   // the second pitch, the one readers take
  double zUnit = 0.0;
  int32_t layerCode = 0;
  int32_t uniform = 0;
};

// Reads the 156 head bytes of stream from its start and checks them as
// ReadDmfHeader does; the stream is left after the head (at the body). head
// is set only when the result is None.
DmfFault ReadDmfHead(FILE* stream, DmfHead& head);

// The node origin of a head: d9, d10, d11 under an identity rotation, else
// the translation column d3, d7, d11 of the 3 x 4 matrix.
void DmfHeadOrigin(const DmfHead& head, double origin[3]);

// A head's Z unit steers the conversion of its file and later saves: a
// non-zero unit sets g_dmfIntegerHeights and becomes g_dmfZUnit (as f32).
void TakeDmfZUnit(double zUnit);

// Reads count heights of g_dmfFile at its position, converting integers by
// g_dmfZUnit: false when the file ends early or a height is not finite
// (-inf, a model's no-data value, allowed with allowNoData).
bool ReadDmfHeights(float* values, uint64_t count, bool allowNoData);

// With g_dmfFile just after the heights of head's body: skips the optional
// layers and reads the trailer's bottom Z; false when it is cut or not finite.
bool ReadDmfBottomZ(const DmfHead& head, float* bottom);

// Reads and checks the whole head of g_dmfFile before anything is allocated
// for it: every field as DmfFault lists them (the magic is not checked), and
// the file long enough for the head, the declared body and the trailer. 1
// with origin, nx and ny set and the stream at offset 124 for the readers
// below; 0 (nothing changed) when the head is refused or cannot be read.
int32_t ReadDmfHeader(double origin[3], int32_t* nx, int32_t* ny);

// Reads all of g_dmfFile to check it as a work before anything is allocated
// or released for it: the head as ReadDmfHeader checks it, then every height
// and the bottom Z. The stream is left anywhere.
DmfFault CheckDmfWork();
// The same for a model file: a height of -inf is a node without data.
DmfFault CheckDmfModel();

// Reads g_dmfFile into the work, whose geometry (nx, ny, cell count, last
// indices, origin, box minimum) the caller has set from ReadDmfHeader before
// AllocateWorkGrid. Sets the pitch, the state, the grid maximum and top Z,
// the layers, the bottom and base Z and the box. 1 loaded; 0 when the head no
// longer matches the work, the file ends early or a height or the bottom Z
// is not finite (the layers are then partly overwritten).
int32_t ReadDmfGridIntoWork();

// Reads the heights of g_dmfFile, whose head gave nx x ny, into destination
// (nx * ny values) and the pitch into *pitch. 1 read; 0 when the head does
// not give nx x ny or is refused, the file ends early or a height is NaN or
// +inf (-inf, a model's no-data value, is read as it is).
int32_t ReadDmfGrid(int32_t nx, int32_t ny, double* pitch, float* destination);

// Closes g_dmfFile.
void CloseDmf();

// Compares the head of the file at path with the work: 0 the same grid; 1 the
// file cannot be opened or its head is refused; 2 the origin differs by more
// than 0.001; 3 nx or ny differ; 4 the pitch differs.
int32_t CheckDmfMatchesWork(const char* path);

// Raises every current height below the base Z to the base Z.
void ClampWorkToBaseZ();

// An f32 height as an integer of the unit: the quotient in f32, rounded half
// away from zero (saturating at the i32 limits).
int32_t DmfHeightToInteger(float height, float unit);
