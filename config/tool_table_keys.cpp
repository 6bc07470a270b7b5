#include "config/tool_table_keys.h"

#include <cmath>
#include <cstring>

#include "config/arbor_table.h"
#include "config/numeric.h"
#include "config/table_scan.h"
#include "config/tool_records.h"
#include "platform/text.h"

namespace {

enum class ToolKey : int32_t {
  Cutter, Ball, Flat, Bull, Kegaki, TaperBall, Vertical, OvalR, Oval, TThrow, Radius,
  Length2, Length3, Length, Arbor3, Arbor2, Arbor, Shift, Pen, Limits, Limit, OptF, Name, None
};

struct ToolKeyName {
  const char* text;
  ToolKey key;
};

// In the order of the test: a key that is a prefix of another comes after it.
constexpr ToolKeyName TOOL_KEYS[] = {
    {"CUTTER", ToolKey::Cutter},     {"BALL", ToolKey::Ball},       {"FLAT", ToolKey::Flat},
    {"BULL", ToolKey::Bull},         {"KEGAKI", ToolKey::Kegaki},   {"TAPERBALL", ToolKey::TaperBall},
    {"VERTICAL", ToolKey::Vertical}, {"OVALR", ToolKey::OvalR},     {"OVAL", ToolKey::Oval},
    {"T-THROW", ToolKey::TThrow},    {"RADIUS", ToolKey::Radius},   {"LENGTH2", ToolKey::Length2},
    {"LENGTH3", ToolKey::Length3},   {"LENGTH", ToolKey::Length},   {"ARBOR3", ToolKey::Arbor3},
    {"ARBOR2", ToolKey::Arbor2},     {"ARBOR", ToolKey::Arbor},     {"SHIFT", ToolKey::Shift},
    {"PEN", ToolKey::Pen},           {"LIMITS", ToolKey::Limits},   {"LIMIT", ToolKey::Limit},
    {"OPT-F", ToolKey::OptF},        {"NAME=", ToolKey::Name},
};

constexpr double PI = 3.14159265358979323846;
constexpr double TAPERBALL_TOLERANCE = 1e-5;
constexpr int32_t FEED_PAIRS = 19;

ToolKey MatchToolKey(const char* text, int32_t& keyLength) {
  for (const ToolKeyName& name : TOOL_KEYS) {
    if (MatchesTableKey(text, name.text)) {
      keyLength = static_cast<int32_t>(std::strlen(name.text));
      return name.key;
    }
  }
  return ToolKey::None;
}

// The first value at or after index, then count - 1 comma values; a
// missing value is 0.
void ReadValues(const char* line, int32_t& index, float* values, int32_t count) {
  ParseFloatField(index, line, values[0]);
  for (int32_t i = 1; i < count; ++i) ParseNextCommaFloat(index, line, values[i]);
}

// The next quoted text of the line becomes the tool's name; none leaves the
// tool without a name.
void ReadToolName(const char* line, int32_t& index, ToolDefinition& tool) {
  char* text = nullptr;
  ParseQuotedString(index, line, text);
  if (text != nullptr) {
    tool.name = std::string(text);
  } else {
    tool.name.reset();
  }
  ReleaseQuotedString(text);
}

// Diameter of a taper ball of ball radius r whose side has the taper angle
// t (degrees).
double TaperBallDiameter(double r, double t) {
  double a = t * PI / 180.0;
  return 2.0 * r * (std::sin(a) * std::tan(a) - std::tan(a) + std::cos(a));
}

// The taper angle of a taper ball must leave its side a cone: at 90 degrees
// and beyond the tangent diverges or turns the diameter negative.
bool IsTaperAngle(double t) { return t > -90.0 && t < 90.0; }

int32_t ClassifyCutter(const float* u) {
  float d = u[0];
  float r = u[1];
  if (d == 2.0f * r && u[4] == 0.0f && u[5] == 0.0f) return TOOL_KIND_BALL;
  if (d > 0.0f && r == 0.0f && u[4] == 0.0f && u[5] == 0.0f) return TOOL_KIND_FLAT;
  if (d > 0.0f && r > 0.0f && u[4] == 0.0f && u[5] == 0.0f) return TOOL_KIND_BULL;
  if (r > 0.0f && u[3] == r && u[2] == 0.0f && u[4] == 0.0f && u[5] > 0.0f && IsTaperAngle(u[5]) &&
      std::fabs(d - TaperBallDiameter(r, u[5])) < TAPERBALL_TOLERANCE) {
    return TOOL_KIND_TAPERBALL;
  }
  return TOOL_KIND_CUTTER;
}

int32_t ClassifyTThrow(float d, float r) {
  if (r == 0.0f) return TOOL_KIND_FLAT;
  return d == 2.0f * r ? TOOL_KIND_BALL : TOOL_KIND_BULL;
}

// dims[2] of a RADIUS tool: the radius of its recessed centre.
float RadiusToolBottom(float d, float r, float h) {
  double s = h >= r ? r : std::sqrt(std::fmax(0.0, double(r) * r - double(r - h) * (r - h)));
  return static_cast<float>(d / 2.0f - r - s);
}

int32_t ShapeValueCount(ToolKey key) {
  switch (key) {
    case ToolKey::Cutter: return 7;
    case ToolKey::OvalR:
    case ToolKey::TThrow: return 5;
    case ToolKey::Oval: return 4;
    case ToolKey::Bull:
    case ToolKey::TaperBall:
    case ToolKey::Vertical:
    case ToolKey::Radius: return 3;
    default: return 2;
  }
}

// Fills kind and dims of a shape row from its values v.
void StoreShape(ToolKey key, const float* v, ToolDefinition& tool) {
  float* d = tool.dims;
  for (int32_t i = 0; i < 8; ++i) d[i] = 0.0f;
  switch (key) {
    case ToolKey::Cutter:
      for (int32_t i = 0; i < 6; ++i) d[i] = v[i];
      d[7] = v[6];
      tool.kind = ClassifyCutter(v);
      break;
    case ToolKey::Ball:
      d[0] = v[0], d[1] = v[0] / 2.0f, d[3] = v[0] / 2.0f, d[7] = v[1];
      tool.kind = TOOL_KIND_BALL;
      break;
    case ToolKey::Flat:
      d[0] = v[0], d[7] = v[1];
      tool.kind = tool.name && platform::StartsWithIgnoringCase(*tool.name, "KEGAKI") ? TOOL_KIND_KEGAKI
                                                                                      : TOOL_KIND_FLAT;
      break;
    case ToolKey::Bull:
      d[0] = v[0], d[1] = v[1], d[2] = v[0] / 2.0f - v[1], d[3] = v[1], d[7] = v[2];
      tool.kind = TOOL_KIND_BULL;
      break;
    case ToolKey::Kegaki:
      d[0] = v[0], d[7] = v[1];
      tool.kind = TOOL_KIND_KEGAKI;
      break;
    case ToolKey::TaperBall:
      d[1] = v[0], d[5] = v[1], d[7] = v[2];
      tool.kind = TOOL_KIND_TAPERBALL;
      if (IsTaperAngle(v[1])) {
        d[0] = static_cast<float>(TaperBallDiameter(v[0], v[1]));
      } else {
        tool.present = 0;  // no diameter belongs to such an angle: no tool
      }
      break;
    case ToolKey::Vertical:
      d[0] = v[0], d[6] = v[1], d[7] = v[2];
      tool.kind = TOOL_KIND_VERTICAL;
      break;
    case ToolKey::OvalR:
      d[0] = v[0], d[1] = v[3], d[2] = v[2], d[3] = v[1], d[7] = v[4];
      tool.kind = TOOL_KIND_OVAL;
      break;
    case ToolKey::Oval:
      d[0] = v[0], d[2] = v[2], d[3] = v[1], d[7] = v[3];
      tool.kind = TOOL_KIND_OVAL;
      break;
    case ToolKey::TThrow:  // d, f, r; p and q are read and not kept
      d[0] = v[0], d[1] = v[2], d[2] = v[0] / 2.0f - v[2], d[3] = v[2], d[7] = std::fmax(v[1], v[2]);
      tool.kind = ClassifyTThrow(v[0], v[2]);
      break;
    case ToolKey::Radius:
      d[0] = v[0], d[1] = v[1], d[2] = RadiusToolBottom(v[0], v[1], v[2]), d[3] = v[2], d[7] = v[1];
      tool.kind = TOOL_KIND_RADIUS;
      break;
    default:
      break;
  }
}

void ReadShapeRow(ToolKey key, const char* line, int32_t& index, int32_t toolNo) {
  float values[7] = {};
  ReadValues(line, index, values, ShapeValueCount(key));
  ToolDefinition& tool = g_toolDefinitions[toolNo];
  ReadToolName(line, index, tool);
  StoreShape(key, values, tool);
}

void ReadLengthRow(ToolKey key, const char* line, int32_t& index, int32_t toolNo) {
  ToolLength& length = g_toolLengths[toolNo];
  float* v = length.values;
  int32_t kind = TOOL_LENGTH_LENGTH;
  if (key == ToolKey::Length3) {
    ReadValues(line, index, v, 6);
    kind = TOOL_LENGTH_LENGTH3;
  } else if (key == ToolKey::Length2) {
    ReadValues(line, index, v, 3);
    ParseNextCommaFloat(index, line, v[5]);
    kind = TOOL_LENGTH_LENGTH2;
  } else {
    ReadValues(line, index, v, 1);
  }
  if (g_toolDefinitions[toolNo].kind != TOOL_KIND_KEGAKI) length.kind = kind;
}

void ReadToolArborRow(ToolKey key, const char* line, int32_t& index, int32_t toolNo) {
  int32_t type = key == ToolKey::Arbor3   ? ARBOR_TYPE_ARBOR3
                 : key == ToolKey::Arbor2 ? ARBOR_TYPE_ARBOR2
                                          : ARBOR_TYPE_ARBOR;
  ArborDefinition& arbor = g_toolArbors[toolNo];
  ReadArborRow(type, Arbor3Rule::ToolTable, line, index, arbor);
  if (g_toolDefinitions[toolNo].kind != TOOL_KIND_KEGAKI) arbor.loaded = 1;
}

void ReadPen(const char* line, int32_t& index, int32_t toolNo) {
  float pen = 0.0f;
  ParseFloatField(index, line, pen);
  g_toolPen[toolNo] = pen < 1.0f ? 0 : pen > 15.0f ? 15 : TruncateToInt32(pen);
}

// A percentage p of the tool's cross-section of diameter d, in mm².
float PercentOfSection(float p, float d) { return static_cast<float>(double(d) * p * d / 400.0 * PI); }

// LIMIT and LIMITS from the character after the key: a "P" there is the P
// option. Percentages need the tool's diameter, so the shape row comes first.
void ReadLimit(ToolKey key, const char* line, int32_t& index, int32_t toolNo) {
  bool option = line[index] == 'P' || line[index] == 'p';
  AdvanceWithinLine(index, line, option ? 2 : 1);
  ToolLimit& limit = g_toolLimits[toolNo];
  if (key == ToolKey::Limits) {
    limit.type = option ? TOOL_LIMIT_LIMITS_P : TOOL_LIMIT_LIMITS;
  } else {
    limit.type = option ? TOOL_LIMIT_LIMIT_P : TOOL_LIMIT_LIMIT;
  }
  float d = g_toolDefinitions[toolNo].dims[0];
  float* v = limit.values;
  ParseFloatField(index, line, v[0]);
  if (std::strchr(line + index, ',') == nullptr) {
    if (std::strchr(line + index, '%') != nullptr) v[0] = PercentOfSection(v[0], d);
    v[1] = v[2] = v[3] = v[0];
    return;
  }
  if (IsPercentValue(line + index)) v[0] = PercentOfSection(v[0], d);
  for (int32_t i = 1; i <= 2; ++i) {
    ParseNextCommaFloat(index, line, v[i]);
    if (IsPercentValue(line + index)) v[i] = PercentOfSection(v[i], d);
  }
  ParseNextCommaFloat(index, line, v[3]);
  if (std::strchr(line + index, '%') != nullptr) v[3] = PercentOfSection(v[3], d);
}

// OPT-F: the kind from the character six places after the key's start, the
// base feed, then (threshold, feed) pairs up to a missing or zero value.
void ReadFeedOptimize(const char* line, int32_t& index, int32_t toolNo) {
  AdvanceWithinLine(index, line, 1);
  char c = line[index];
  int32_t k = (c == 'D' || c == 'd') ? 3 : (c == 'U' || c == 'u') ? 2 : (c == 'V' || c == 'v') ? 1 : 0;
  FeedOptimizeTable& table = g_toolFeedOptimize[toolNo];
  table.present[k] = 1;
  ParseFloatField(index, line, table.feeds[k][0]);
  int32_t pairs = 0;
  for (int32_t j = 0; j < FEED_PAIRS; ++j) {
    float threshold = 0.0f;
    ParseNextCommaFloat(index, line, threshold);
    if (threshold == 0.0f) break;
    table.thresholds[k][j] = threshold;
    float feed = 0.0f;
    ParseNextCommaFloat(index, line, feed);
    if (feed == 0.0f) break;
    table.feeds[k][j + 1] = feed;
    pairs = j + 1;
  }
  table.count[k] = pairs;
}

// Reads the values of the key found at index; index ends on the last value
// read (or the closing quote of a name).
void ReadKeyValues(ToolKey key, int32_t keyLength, const char* line, int32_t& index, int32_t toolNo) {
  AdvanceWithinLine(index, line, keyLength);
  switch (key) {
    case ToolKey::Length2:
    case ToolKey::Length3:
    case ToolKey::Length: ReadLengthRow(key, line, index, toolNo); return;
    case ToolKey::Arbor3:
    case ToolKey::Arbor2:
    case ToolKey::Arbor:
      AdvanceWithinLine(index, line, 1);
      ReadToolArborRow(key, line, index, toolNo);
      return;
    case ToolKey::Shift:
      AdvanceWithinLine(index, line, 1);
      ParseFloatField(index, line, g_toolShift[toolNo]);
      return;
    case ToolKey::Pen:
      AdvanceWithinLine(index, line, 1);
      ReadPen(line, index, toolNo);
      return;
    case ToolKey::Limits:
    case ToolKey::Limit: ReadLimit(key, line, index, toolNo); return;
    case ToolKey::OptF: ReadFeedOptimize(line, index, toolNo); return;
    default: ReadShapeRow(key, line, index, toolNo); return;
  }
}

}  // namespace

void ReadToolKeys(const char* line, int32_t index, int32_t toolNo) {
  SkipBlanksAndEquals(index, line);
  while (line[index] != '\0') {
    int32_t keyLength = 0;
    ToolKey key = MatchToolKey(line + index, keyLength);
    if (key == ToolKey::Name) return;
    if (key == ToolKey::None) {
      AdvanceWithinLine(index, line, 1);
    } else {
      ReadKeyValues(key, keyLength, line, index, toolNo);
    }
    const char* next = std::strpbrk(line + index, KEY_START_CHARS);
    if (next == nullptr || next[1] == '\0') return;
    index = static_cast<int32_t>(next - line);
  }
}
