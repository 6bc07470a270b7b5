// A reader of the binary cut data for the tests: the 12-byte start block,
// then records of two mask bytes followed by the fields whose bits are set,
// little-endian, each applied to the values of the record before.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace cut_data_test {

struct DecodedRecord {
  uint8_t mask[2] = {0, 0};
  size_t bytes = 0;  // of the record, masks included
  uint16_t tool = 0;
  uint32_t line = 0;
  uint8_t motion = 92;
  float x = 0, y = 0, z = 0;
  uint32_t feed = 0;
  uint8_t direction = 255;
  float amount = 0;
  uint32_t chosenFeed = 0;
};

struct DecodedCutData {
  bool ok = false;  // every record complete, nothing left over
  float start[3] = {0, 0, 0};
  std::vector<DecodedRecord> records;
};

// initialTool: the tool the file was opened with (its first record carries
// the tool only when it changed).
inline DecodedCutData DecodeCutData(const std::string& bytes, uint16_t initialTool) {
  DecodedCutData out;
  size_t at = 0;
  auto take = [&](void* value, size_t size) {
    if (at + size > bytes.size()) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    std::memcpy(value, &v, size);  // little-endian host
    at += size;
    return true;
  };
  for (float& f : out.start)
    if (!take(&f, 4)) return out;
  DecodedRecord last;
  last.tool = initialTool;
  last.x = out.start[0], last.y = out.start[1], last.z = out.start[2];
  while (at < bytes.size()) {
    const size_t first = at;
    DecodedRecord r = last;
    if (!take(&r.mask[0], 1) || !take(&r.mask[1], 1)) return out;
    const uint8_t m0 = r.mask[0], m1 = r.mask[1];
    if ((m1 & 0xFC) != 0) return out;
    if ((m0 & 0x01) && !take(&r.tool, 2)) return out;
    if ((m0 & 0x02) && !take(&r.line, 4)) return out;
    if ((m0 & 0x04) && !take(&r.motion, 1)) return out;
    if ((m0 & 0x08) && !take(&r.x, 4)) return out;
    if ((m0 & 0x10) && !take(&r.y, 4)) return out;
    if ((m0 & 0x20) && !take(&r.z, 4)) return out;
    if ((m0 & 0x40) && !take(&r.feed, 4)) return out;
    if ((m0 & 0x80) && !take(&r.direction, 1)) return out;
    if ((m1 & 0x01) && !take(&r.amount, 4)) return out;
    if ((m1 & 0x02) && !take(&r.chosenFeed, 4)) return out;
    r.bytes = at - first;
    out.records.push_back(r);
    last = r;
  }
  out.ok = true;
  return out;
}

}  // namespace cut_data_test
