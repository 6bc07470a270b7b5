/*
 * Reads, checks and writes DMF files: a fixed head, a layer of heights, optional layers of
 * attributes and line numbers, and a trailer with the bottom Z. The grid readers use the shared
 * stream g_dmfFile, opened by OpenDmfForRead, and start with ReadHead, which tests the head
 * against the file size before its sizes are used. They convert heights by g_dmfZUnit and
 * g_dmfIntegerHeights, so TakeDmfZUnit must run first. Saving goes from WriteWorkDmf through
 * WriteFileChecked to WriteWorkBody, which lays the parts out in the order the readers expect.
 */
#include "work/dmf_file.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "config/files.h"
#include "config/settings.h"
#include "work/checked_write.h"
#include "config/tool_assembly.h"
#include "config/tool_records.h"
#include "work/work_grid.h"
#include "work/work_memory.h"

// The layers are written and read as they lie in memory.
static_assert(std::endian::native == std::endian::little, "DMF layers are little-endian");

FILE* g_dmfFile = nullptr;
char g_dmfMagic[16] = {};
double g_dmfTransform[12] = {};
// Also the unit of an integer save, so it must not become 0.
float g_dmfZUnit = 0.001f;
int32_t g_dmfIntegerHeights = 0;

namespace {

constexpr char DMF_MAGIC[16] = {'V', 'O', 'R', 'N', 'A', 'K', ' ', ' ',
                                ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr int64_t TRANSFORM_OFFSET = 16;
// That is 16 magic bytes, 96 of transform and three i32 fields, which leaves the stream at the
// first of the two pitch fields.
constexpr int64_t READER_OFFSET = 124;  // where ReadDmfHeader leaves the stream

// ---- Little-endian fields ----------------------------------------------------

void PutI32(uint8_t*& out, int32_t value) {
  // Unsigned, so the shifts work on plain bits. out moves on by the field's size, and successive
  // calls lay fields end to end: 0x01020304 is stored as 04 03 02 01.
  const auto bits = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(bits >> (8 * i));
}
void PutF32(uint8_t*& out, float value) { PutI32(out, std::bit_cast<int32_t>(value)); }
void PutF64(uint8_t*& out, double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) *out++ = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetI32(const uint8_t* in) {
  uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(in[i]) << (8 * i);
  return static_cast<int32_t>(bits);
}
float GetF32(const uint8_t* in) { return std::bit_cast<float>(GetI32(in)); }
double GetF64(const uint8_t* in) {
  uint64_t bits = 0;
  for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(in[i]) << (8 * i);
  return std::bit_cast<double>(bits);
}

// ---- The head ----------------------------------------------------------------

bool IsIdentityRotation(const double transform[12]) {
  static constexpr double IDENTITY[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i)
    if (transform[i] != IDENTITY[i]) return false;
  return true;
}

void HeadOrigin(const double transform[12], double origin[3]) {
  // Two layouts are told apart. With the identity in the first nine doubles the origin is at 9 to
  // 11, as WriteWorkBody writes it; otherwise X and Y are at 3 and 7, the ends of rows of four. Z
  // is at 11 in both.
  const bool identity = IsIdentityRotation(transform);
  origin[0] = identity ? transform[9] : transform[3];
  origin[1] = identity ? transform[10] : transform[7];
  origin[2] = transform[11];
}

// Bytes per node of the layers the file holds.
uint64_t BytesPerNode(int32_t layerCode) {
  // Code 0 gives 4 bytes, code 1 gives 5 with the attribute, and a higher code 9 with the line
  // number.
  return 4 + (layerCode > 0 ? 1 : 0) + (layerCode > 1 ? 4 : 0);
}

uint64_t StreamSize(FILE* stream) {
  if (std::fseek(stream, 0, SEEK_END) != 0) return 0;
  const long size = std::ftell(stream);
  return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// A Z unit is 0 (f32 heights) or a unit that is an f32 other than 0.
bool UsableZUnit(double unit) {
  if (unit == 0.0) return true;
  // The range test stands before the cast because a double beyond the f32 range has no defined
  // conversion; a unit like 1e-60 would turn into 0 and flatten the heights.
  return std::isfinite(unit) && std::fabs(unit) <= FLT_MAX && static_cast<float>(unit) != 0.0f;
}

// The fields of a decoded head that no work can have.
DmfFault HeadFieldFault(const DmfHead& head) {
  if (head.nx < 2 || head.ny < 2) return DmfFault::NodeCount;
  if (!std::isfinite(head.pitch) || !(head.pitch > 0.0)) return DmfFault::Pitch;
  if (!UsableZUnit(head.zUnit)) return DmfFault::ZUnit;
  if (!std::all_of(head.transform, head.transform + 12, [](double d) { return std::isfinite(d); }))
    return DmfFault::Transform;
  double origin[3];
  HeadOrigin(head.transform, origin);
  const double farX = origin[0] + (head.nx - 1) * head.pitch;
  const double farY = origin[1] + (head.ny - 1) * head.pitch;
  if (!std::isfinite(farX) || !std::isfinite(farY)) return DmfFault::Extent;
  // ReadDmfGridIntoWork derives the work state as 2 - uniform, so no value but 0 and 1 may pass.
  if ((head.uniform != 0 && head.uniform != 1) || head.layerCode < 0) return DmfFault::Flags;
  return DmfFault::None;
}

uint64_t NodesInBody(const DmfHead& head) {
  return head.uniform ? 1 : static_cast<uint64_t>(head.nx) * static_cast<uint64_t>(head.ny);
}

// Reads the 156 head bytes from the start of the stream, decodes and checks
// them against the stream's size; the stream is left after the head. The
// head is set only when it is accepted.
DmfFault ReadHead(FILE* stream, DmfHead& head, char magic[16]) {
  const uint64_t fileSize = StreamSize(stream);
  uint8_t bytes[DMF_HEAD_SIZE];
  // The smallest size also keeps the subtraction for room below from wrapping around.
  if (fileSize < DMF_HEAD_SIZE + DMF_TRAILER_SIZE || std::fseek(stream, 0, SEEK_SET) != 0 ||
      std::fread(bytes, 1, sizeof bytes, stream) != sizeof bytes)
    return DmfFault::HeadCut;
  DmfHead read;
  for (int i = 0; i < 12; ++i) read.transform[i] = GetF64(bytes + TRANSFORM_OFFSET + 8 * i);
  read.nx = GetI32(bytes + 112);
  read.ny = GetI32(bytes + 116);
  // The i32 at 120 and the pitch at 124 are passed over; WriteWorkBody stores the pitch twice and
  // the second one is read.
  read.pitch = GetF64(bytes + 132);
  read.zUnit = GetF64(bytes + 140);
  read.layerCode = GetI32(bytes + 148);
  read.uniform = GetI32(bytes + 152);
  if (const DmfFault fault = HeadFieldFault(read); fault != DmfFault::None) return fault;
  const uint64_t room = fileSize - DMF_HEAD_SIZE - DMF_TRAILER_SIZE;
  // Divided, not multiplied, since a node count near 2^62 times 9 bytes would overflow 64 bits.
  // 1000 x 500 nodes with code 1 need 2500000 bytes; a longer file is accepted.
  if (NodesInBody(read) > room / BytesPerNode(read.layerCode)) return DmfFault::BodyCut;
  head = read;
  if (magic != nullptr) std::memcpy(magic, bytes, 16);
  return DmfFault::None;
}

// A height of the file: an f32, or an integer times the unit (an f32 product).
float DecodeHeight(const uint8_t* in, float unit, bool integer) {
  return integer ? static_cast<float>(GetI32(in)) * unit : GetF32(in);
}

bool ReadBytes(void* out, size_t size, size_t count) {
  return std::fread(out, size, count, g_dmfFile) == count;
}

// A height a work or a model can hold: a finite number; a model's no-data
// value -inf is one too.
bool UsableHeight(float height, bool allowNoData) {
  return std::isfinite(height) || (allowNoData && height < 0.0f && std::isinf(height));
}

// Turns count heights read as the file holds them (f32, or i32 multiples of
// the unit) in place into f32 heights, as DecodeHeight does one by one, in
// loops without a branch per height. false when one is no usable height;
// top takes the highest of them.
bool DecodeHeightsInPlace(float* values, uint64_t count, float unit, bool integer, bool allowNoData, float& top) {
  if (integer) {
    for (uint64_t i = 0; i < count; ++i) {
      int32_t raw = 0;
      // Copied by memcpy because the float storage holds integer bits, and reading it through an
      // int pointer would break the aliasing rules.
      std::memcpy(&raw, values + i, 4);
      values[i] = static_cast<float>(raw) * unit;
    }
  }
  bool usable = true;
  float highest = top;
  for (uint64_t i = 0; i < count; ++i) {
    usable &= UsableHeight(values[i], allowNoData);
    highest = std::max(highest, values[i]);
  }
  // Also set when the result is false, so a caller must not use top then. A NaN does not get into
  // it, as std::max keeps its first argument in that case.
  top = highest;
  return usable;
}

// Reads ny rows of nx heights into destination, converting integers; false
// when the file ends early or a height is no usable height.
bool ReadHeightRows(int32_t nx, int32_t ny, float* destination, float& top, bool allowNoData) {
  // Taken from the globals, so TakeDmfZUnit must have seen this file's head.
  const bool integer = g_dmfIntegerHeights != 0;
  for (int32_t iy = 0; iy < ny; ++iy) {
    float* row = destination + static_cast<uint64_t>(iy) * static_cast<uint64_t>(nx);
    if (!ReadBytes(row, 4, static_cast<size_t>(nx))) return false;
    if (!DecodeHeightsInPlace(row, static_cast<uint64_t>(nx), g_dmfZUnit, integer, allowNoData, top)) return false;
  }
  return true;
}

// Reads the heights of the body (head already checked, stream after it) in
// pieces and the bottom Z of the trailer: Height when one is not finite.
DmfFault CheckBodyHeights(FILE* stream, const DmfHead& head, bool allowNoData) {
  // Uses the head's own unit and leaves the globals alone, so a check does not change how heights
  // are converted elsewhere.
  const bool integer = head.zUnit != 0.0;
  const auto unit = integer ? static_cast<float>(head.zUnit) : 0.0f;
  constexpr uint64_t PIECE = 16384;
  float piece[PIECE];
  float top = 0.0f;
  for (uint64_t left = NodesInBody(head); left > 0;) {
    const uint64_t count = std::min(left, PIECE);
    if (std::fread(piece, 4, count, stream) != count) return DmfFault::BodyCut;
    if (!DecodeHeightsInPlace(piece, count, unit, integer, allowNoData, top)) return DmfFault::Height;
    left -= count;
  }
  // What is left per node after its 4 height bytes: for 500000 nodes and code 1, 500000 bytes are
  // skipped to reach the trailer.
  const uint64_t layers = NodesInBody(head) * (BytesPerNode(head.layerCode) - 4);
  uint8_t trailer[DMF_TRAILER_SIZE];
  if (std::fseek(stream, static_cast<long>(layers), SEEK_CUR) != 0 ||
      std::fread(trailer, 1, sizeof trailer, stream) != sizeof trailer)
    return DmfFault::BodyCut;
  // The bottom Z must be finite even in a model, so -inf is not allowed here.
  return UsableHeight(DecodeHeight(trailer + 8, unit, integer), false) ? DmfFault::None : DmfFault::Height;
}

// The whole of g_dmfFile checked as a work (or as a model, -inf allowed).
DmfFault CheckDmfFile(bool allowNoData) {
  DmfHead head;
  if (g_dmfFile == nullptr) return DmfFault::HeadCut;
  const DmfFault fault = ReadHead(g_dmfFile, head, nullptr);
  return fault != DmfFault::None ? fault : CheckBodyHeights(g_dmfFile, head, allowNoData);
}

// ---- Writing -----------------------------------------------------------------

// The layer code the save level gives: 1 heights only, 2 with attributes,
// 3 with line numbers too (attributes only without the line-number layer); a
// level outside 1 to 3 counts as 1.
int32_t SaveLayerCode() {
  const int32_t level = g_saveLevel >= 1 && g_saveLevel <= 3 ? g_saveLevel : 1;
  if (level == 1) return 0;
  if (level == 2 || !g_keepLineNumberLayer) return 1;
  // Any code above 1 means both extra layers to BytesPerNode and the readers.
  return 5;
}

bool WriteHeightsAsIntegers(FILE* stream) {
  auto* row = reinterpret_cast<int32_t*>(g_workRowBuffer);
  for (int32_t iy = 0; iy < g_workNy; ++iy) {
    const float* heights = g_workHeights + static_cast<uint64_t>(iy) * static_cast<uint64_t>(g_workNx);
    for (int32_t ix = 0; ix < g_workNx; ++ix) row[ix] = DmfHeightToInteger(heights[ix], g_dmfZUnit);
    if (!WriteItemsChecked(row, 4, static_cast<size_t>(g_workNx), stream)) return false;
  }
  return true;
}

int32_t BottomAsInteger() {
  const double q = g_workBottomZ / static_cast<double>(g_dmfZUnit);
  const double rounded = std::trunc(g_workBottomZ > 0 ? q + 0.5 : q - 0.5);
  // NaN compares unequal to itself and is stored as 0; the clamp keeps the cast within i32.
  if (!(rounded == rounded)) return 0;
  return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(INT32_MIN),
                                         static_cast<double>(INT32_MAX)));
}

bool WriteWorkBody(FILE* stream, void*) {
  const bool integer = g_valueTypeInt != 0;
  const int32_t layerCode = SaveLayerCode();
  // State 1 gives the flag 1 and state 2 gives 0; WriteWorkDmf has turned state 0 away.
  const int32_t uniform = static_cast<int32_t>(2 - g_workState);
  const uint64_t cells = g_workCellCount;

  uint8_t head[DMF_HEAD_SIZE];
  uint8_t* out = head;
  std::memcpy(out, DMF_MAGIC, 16);
  out += 16;
  for (double d : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0}) PutF64(out, d);
  PutF64(out, g_workOrigin[0]);
  PutF64(out, g_workOrigin[1]);
  // The Z origin is written as 0.0; the work's bottom goes into the trailer instead.
  PutF64(out, 0.0);
  PutI32(out, g_workNx);
  PutI32(out, g_workNy);
  PutI32(out, 2);
  PutF64(out, g_workPitch);
  PutF64(out, g_workPitch);
  // A unit of 0 tells the reader that the heights are f32.
  PutF64(out, integer ? static_cast<double>(g_dmfZUnit) : 0.0);
  PutI32(out, layerCode);
  PutI32(out, uniform);
  if (!WriteItemsChecked(head, 1, sizeof head, stream)) return false;

  if (uniform == 1) {
    uint8_t node[9];
    out = node;
    if (integer)
      PutI32(out, DmfHeightToInteger(g_workHeights[0], g_dmfZUnit));
    else
      PutF32(out, g_workHeights[0]);
    if (layerCode > 0) *out++ = g_workAttributes[0];
    if (layerCode > 1) PutI32(out, g_workLineNumbers[0]);
    if (!WriteItemsChecked(node, 1, static_cast<size_t>(out - node), stream)) return false;
  } else {
    // Whole layers follow one another rather than being mixed node by node, so a reader can skip
    // one with a single seek.
    const bool heightsWritten = integer ? WriteHeightsAsIntegers(stream)
                                        : WriteFloatsChecked(g_workHeights, cells, stream) == 1;
    if (!heightsWritten) return false;
    if (layerCode > 0 && !WriteItemsChecked(g_workAttributes, 1, cells, stream)) return false;
    if (layerCode > 1 && !WriteItemsChecked(g_workLineNumbers, 4, cells, stream)) return false;
  }

  uint8_t trailer[DMF_TRAILER_SIZE];
  out = trailer;
  // The readers ignore these two fields and take the bottom Z from byte 8.
  PutI32(out, 0);
  PutI32(out, 1);
  if (integer)
    PutI32(out, BottomAsInteger());
  else
    PutF32(out, static_cast<float>(g_workBottomZ));
  return WriteItemsChecked(trailer, 1, sizeof trailer, stream);
}

}  // namespace

int32_t DmfHeightToInteger(float height, float unit) {
  const double q = static_cast<double>(height / unit);
  // For a positive unit this rounds to the nearest step, halves away from zero: at 0.001, 1.2346
  // becomes 1235 and -1.2346 becomes -1235. Infinite heights end at the i32 limits.
  const double rounded = std::trunc(height > 0 ? q + 0.5 : q - 0.5);
  if (!(rounded == rounded)) return 0;
  return static_cast<int32_t>(std::clamp(rounded, static_cast<double>(INT32_MIN),
                                         static_cast<double>(INT32_MAX)));
}

uint32_t WriteWorkDmf(const char* path) {
  // Without a work there is nothing to store (its uniform flag would be 2).
  if (g_workState == 0 || g_workHeights == nullptr || !WorkGridHolds(g_workNx, g_workNy) ||
      g_workCellCount != static_cast<uint64_t>(g_workNx) * static_cast<uint64_t>(g_workNy))
    return CHECKED_WRITE_FAILED;
  // The body would read g_workLineNumbers for such a code, so a missing layer is refused before
  // the file is begun.
  if (SaveLayerCode() > 1 && g_workLineNumbers == nullptr) return CHECKED_WRITE_FAILED;
  return WriteFileChecked(path, WriteWorkBody, nullptr);
}

int32_t WriteFloatsChecked(const float* buffer, size_t count, FILE* stream) {
  return WriteItemsChecked(buffer, 4, count, stream) ? 1 : 0;
}

FILE* OpenDmfForRead(const char* path) {
  CloseDmf();
  g_dmfFile = OpenFileStream(path, "rb");
  return g_dmfFile;
}

void CloseDmf() {
  if (g_dmfFile != nullptr) std::fclose(g_dmfFile);
  g_dmfFile = nullptr;
}

// The outputs and globals are set only after the head is accepted and the seek has worked; on 0
// they keep their old values.
int32_t ReadDmfHeader(double origin[3], int32_t* nx, int32_t* ny) {
  DmfHead head;
  char magic[16];
  if (g_dmfFile == nullptr || ReadHead(g_dmfFile, head, magic) != DmfFault::None ||
      std::fseek(g_dmfFile, READER_OFFSET, SEEK_SET) != 0)
    return 0;
  std::memcpy(g_dmfMagic, magic, 16);
  std::copy_n(head.transform, 12, g_dmfTransform);
  HeadOrigin(head.transform, origin);
  *nx = head.nx;
  *ny = head.ny;
  return 1;
}

DmfFault CheckDmfWork() { return CheckDmfFile(false); }

DmfFault CheckDmfModel() { return CheckDmfFile(true); }

DmfFault ReadDmfHead(FILE* stream, DmfHead& head) { return ReadHead(stream, head, nullptr); }

void DmfHeadOrigin(const DmfHead& head, double origin[3]) { HeadOrigin(head.transform, origin); }

void TakeDmfZUnit(double zUnit) {
  if (zUnit != 0.0) {
    g_dmfIntegerHeights = 1;
    g_dmfZUnit = static_cast<float>(zUnit);
  } else {
    // The unit keeps its last value, because an integer save divides by it.
    g_dmfIntegerHeights = 0;
  }
}

// Reads from where the stream stands, so the caller must have placed it at a height.
bool ReadDmfHeights(float* values, uint64_t count, bool allowNoData) {
  float top = -99999.0f;
  return g_dmfFile != nullptr && ReadBytes(values, 4, count) &&
         DecodeHeightsInPlace(values, count, g_dmfZUnit, g_dmfIntegerHeights != 0, allowNoData, top);
}

bool ReadDmfBottomZ(const DmfHead& head, float* bottom) {
  // The seek is relative: the stream must stand right after the last height.
  const uint64_t layers = NodesInBody(head) * (BytesPerNode(head.layerCode) - 4);
  uint8_t trailer[DMF_TRAILER_SIZE];
  if (g_dmfFile == nullptr || std::fseek(g_dmfFile, static_cast<long>(layers), SEEK_CUR) != 0 ||
      !ReadBytes(trailer, 1, sizeof trailer))
    return false;
  *bottom = DecodeHeight(trailer + 8, g_dmfZUnit, g_dmfIntegerHeights != 0);
  return UsableHeight(*bottom, false);
}

// The work's arrays, its grid size and its X and Y origin must be set up for this file beforehand;
// nothing here allocates the arrays or takes the origin from the head.
int32_t ReadDmfGridIntoWork() {
  DmfHead head;
  if (g_dmfFile == nullptr || ReadHead(g_dmfFile, head, nullptr) != DmfFault::None) return 0;
  const uint64_t cells = static_cast<uint64_t>(head.nx) * static_cast<uint64_t>(head.ny);
  // Compared with the work's grid so the fills and reads below stay inside its arrays.
  if (head.nx != g_workNx || head.ny != g_workNy || cells != g_workCellCount ||
      !WorkGridHolds(head.nx, head.ny))
    return 0;

  // From here on the work changes, so a later return of 0 leaves it partly read.
  g_workHeights = g_workHeightsA;
  g_workAttributes = g_workAttributesA;
  g_workPitch = head.pitch;
  const int32_t largest = std::max(g_workNx, g_workNy);
  for (int32_t i = 0; i < largest; ++i) g_cellCoord[i] = i * g_workPitch;
  g_workPitchSquared = g_workPitch * g_workPitch;
  SetCurrentTool(g_activeToolNo, 0, g_workPitch);
  TakeDmfZUnit(head.zUnit);
  const bool integer = g_dmfIntegerHeights != 0;
  // Share mode takes state 2 even for a uniform file.
  g_workState = g_shareMode ? 2 : static_cast<uint32_t>(2 - head.uniform);
  g_workGridMax[0] = (g_workNx - 1) * g_workPitch + g_workOrigin[0];
  g_workGridMax[1] = (g_workNy - 1) * g_workPitch + g_workOrigin[1];
  float top = -99999.0f;

  const bool keepLines = g_keepLineNumberLayer && g_workLineNumbers != nullptr;
  if (head.uniform == 1) {
    uint8_t node[9] = {};
    // At most 9, the size of node: height at 0, attribute at 4, line number at 5.
    const size_t size = static_cast<size_t>(BytesPerNode(head.layerCode));
    if (!ReadBytes(node, 1, size)) return 0;
    top = DecodeHeight(node, g_dmfZUnit, integer);
    if (!UsableHeight(top, false)) return 0;
    std::fill_n(g_workHeightsA, cells, top);
    std::fill_n(g_workAttributesA, cells, head.layerCode > 0 ? node[4] : 0);
    if (keepLines) std::fill_n(g_workLineNumbers, cells, head.layerCode > 1 ? GetI32(node + 5) : 0);
  } else {
    if (!ReadHeightRows(g_workNx, g_workNy, g_workHeightsA, top, false)) return 0;
    if (head.layerCode > 0) {
      if (!ReadBytes(g_workAttributesA, 1, cells)) return 0;
    } else {
      std::fill_n(g_workAttributesA, cells, 0);
    }
    if (head.layerCode > 1) {
      // A layer that is not kept must still be skipped, since the trailer comes right after it.
      if (keepLines) {
        if (!ReadBytes(g_workLineNumbers, 4, cells)) return 0;
      } else if (std::fseek(g_dmfFile, static_cast<long>(4 * cells), SEEK_CUR) != 0) {
        return 0;
      }
    } else if (keepLines) {
      std::fill_n(g_workLineNumbers, cells, 0);
    }
  }

  uint8_t trailer[DMF_TRAILER_SIZE];
  if (!ReadBytes(trailer, 1, sizeof trailer)) return 0;
  const float bottom = DecodeHeight(trailer + 8, g_dmfZUnit, integer);
  if (!UsableHeight(bottom, false)) return 0;
  g_workGridMax[2] = top;
  // ClampWorkToBaseZ takes its limit from this g_workOrigin[2].
  g_workBottomZ = g_workOrigin[2] = g_workBoxMin[2] = bottom;
  g_workBoxMax[0] = g_workGridMax[0];
  g_workBoxMax[1] = g_workGridMax[1];
  g_workBoxMax[2] = top;
  return 1;
}

// Fills destination with a model, so -inf passes as no data. Layers after the heights and the
// trailer are left unread. When a height fails, 0 is returned though pitch, the unit and part of
// destination may already be changed.
int32_t ReadDmfGrid(int32_t nx, int32_t ny, double* pitch, float* destination) {
  DmfHead head;
  if (g_dmfFile == nullptr || ReadHead(g_dmfFile, head, nullptr) != DmfFault::None || head.nx != nx ||
      head.ny != ny)
    return 0;
  *pitch = head.pitch;
  TakeDmfZUnit(head.zUnit);
  const uint64_t cells = static_cast<uint64_t>(nx) * static_cast<uint64_t>(ny);
  float top = -99999.0f;
  if (head.uniform == 1) {
    uint8_t value[4];
    if (!ReadBytes(value, 1, 4)) return 0;
    const float height = DecodeHeight(value, g_dmfZUnit, g_dmfIntegerHeights != 0);
    if (!UsableHeight(height, true)) return 0;
    std::fill_n(destination, cells, height);
    return 1;
  }
  return ReadHeightRows(nx, ny, destination, top, true) ? 1 : 0;
}

int32_t CheckDmfMatchesWork(const char* path) {
  // Opens its own stream, so a file open as g_dmfFile is not disturbed.
  FILE* stream = OpenFileStream(path, "rb");
  if (stream == nullptr) return 1;
  DmfHead head;
  const bool readable = ReadHead(stream, head, nullptr) == DmfFault::None;
  std::fclose(stream);
  if (!readable) return 1;
  double origin[3];
  HeadOrigin(head.transform, origin);
  // X and Y may differ by up to 0.001: 10.0004 against 10.0 passes, 10.002 gives 2. The pitch
  // below must be exactly equal, and Z is not compared.
  if (std::fabs(origin[0] - g_workOrigin[0]) > 0.001 || std::fabs(origin[1] - g_workOrigin[1]) > 0.001)
    return 2;
  if (head.nx != g_workNx || head.ny != g_workNy) return 3;
  return head.pitch == g_workPitch ? 0 : 4;
}

void ClampWorkToBaseZ() {
  // Compared as f32, the type of the heights, so a raised height equals the base exactly; a height
  // of -inf is raised too.
  const auto base = static_cast<float>(g_workOrigin[2]);
  for (uint64_t i = 0; i < g_workCellCount; ++i)
    if (g_workHeights[i] < base) g_workHeights[i] = base;
}
