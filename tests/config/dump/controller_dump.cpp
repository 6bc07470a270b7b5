/*
 * Renders the global controller state as one text of "name = value" lines. ControllerDumpText
 * starts an empty Dump and passes it by reference through five helpers; each appends to the same
 * text, so the order of the calls is the order of the sections. The values come straight from
 * globals, so the result shows whatever state they hold at the call, and nothing here loads or
 * resets them. Separate globals that belong together are first copied into a small array so that
 * they share one line, and texts that carry their own length go through HeldText.
 */
#include "tests/config/dump/controller_dump.h"

#include <cstdint>
#include <string>

#include "config/axis_mapping.h"
#include "config/controller_settings.h"
#include "nc/nc_state.h"
#include "platform/text.h"
#include "tests/config/dump/dump_lines.h"

namespace {

// Integers joined with commas.
template <typename T>
std::string IntList(const T* values, int count) {
  // An empty or negative count gives an empty text. Widening each element to long long lets one
  // format serve every integer type passed in.
  std::string joined;
  // The comma goes before each element but the first, so {17, 18, 19} gives "17,18,19" with
  // nothing trailing.
  for (int i = 0; i < count; ++i) joined += (i ? "," : "") + platform::FormatC("%lld", static_cast<long long>(values[i]));
  return joined;
}

// A text held at its length, in quotes; "(null)" when there is none.
std::string HeldText(const char* value, int32_t length) {
  // The stored length decides what is printed, so a zero byte inside the text is kept and no
  // terminator is needed. Null is tested first because std::string may not be built from a null
  // pointer. The quotes tell an empty text from a missing one. The length must not be negative,
  // since the cast would turn it into a huge size.
  return value == nullptr ? "(null)" : "\"" + std::string(value, static_cast<size_t>(length)) + "\"";
}

void DumpModes(Dump& d) {
  d.Int("g_ctlStatus", g_ctlStatus);
  d.Line("g_controllerName", HeldText(g_controllerName, g_controllerNameLength));
  d.Int("g_controllerNameLength", g_controllerNameLength);
  const int32_t nameColor[6] = {g_nameTextRed, g_nameTextGreen, g_nameTextBlue,
                                g_nameBackRed, g_nameBackGreen, g_nameBackBlue};
  d.Line("NAME COLOR", IntList(nameColor, 6));
  d.Int("g_ncUnit", g_ncUnit);
  d.Real("g_halfIncrement", g_halfIncrement);
  d.Int("g_unitScale", g_unitScale);
  d.Int("g_unitDeg", g_unitDeg);
  d.Int("g_decimalPoint", g_decimalPoint);
  d.Int("g_controllerProduct", g_controllerProduct);
  d.Int("g_onlyG40", g_onlyG40);
  d.Int("g_initialPlane", g_initialPlane);
  // The value sits in g_nc, but the line carries the label g_planeCode.
  d.Int("g_planeCode", g_nc.planeCode);
  d.Int("g_returnLevel", g_returnLevel);
  d.Int("g_checkF0", g_checkF0);
  d.Real("g_rTolerance", g_rTolerance);
  d.Int("g_codeCheck", g_codeCheck);
  d.Line("g_checkChar", HeldText(g_checkChar, g_checkCharLength));
  const int32_t radiusCheck[4] = {g_checkRadiusOffsetStop, g_checkRadiusOffsetList, g_checkRadiusOffsetPenki,
                                  g_checkRadiusOffset};
  // The label spells out the order of the four values, so it has to change together with the array
  // above.
  d.Line("CHECK RADIUS OFFSET stop,list,penki,any", IntList(radiusCheck, 4));
  d.Int("g_checkReverseArc", g_checkReverseArc);
  d.Real("g_smoothAngle", g_smoothAngle);
  d.Int("g_feedrateMode", g_feedrateMode);
  d.Int("g_g10Mode", g_g10Mode);
  d.Int("g_g92Mode", g_g92Mode);
  d.Int("g_g49Mode", g_g49Mode);
  d.Int("g_g00Mode", g_g00Mode);
  d.Int("g_g00Path", g_g00Path);
  d.Line("g_optionalBlockSkip", IntList(g_optionalBlockSkip, 10));
  d.Int("g_optionalBlockSkipAny", g_optionalBlockSkipAny);
  d.Int("g_concaveArcFeed", g_concaveArcFeed);
  d.Int("g_stopOption", g_stopOption);
  // The opening quote is made a std::string so that + joins text instead of moving a pointer.
  d.Line("g_eorChar", std::string("'") + g_eorChar + "'");
}

void DumpLists(Dump& d) {
  d.Int("g_stopCharacterCount", g_stopCharacterCount);
  for (int32_t n = 0; n < g_stopCharacterCount; ++n) {
    // The temporary made by FormatC lives until the end of the full expression, long enough for
    // Line to copy the name.
    d.Line(platform::FormatC("g_stopCharacters[%d]", n).c_str(), HeldText(g_stopCharacters[n], g_stopCharacterLengths[n]));
  }
  d.Int("g_replaceRuleCount", g_replaceRuleCount);
  for (int32_t n = 0; n < g_replaceRuleCount; ++n) {
    d.Line(platform::FormatC("g_replaceFrom[%d]", n).c_str(), HeldText(g_replaceFrom[n], g_replaceFromLength[n]));
    d.Line(platform::FormatC("g_replaceTo[%d]", n).c_str(), HeldText(g_replaceTo[n], g_replaceToLength[n]));
  }
  d.Int("g_waitMCodeCount", g_waitMCodeCount);
  for (int32_t n = 0; n < g_waitMCodeCount; ++n) {
    d.Line(platform::FormatC("g_waitMCodes[%d]", n).c_str(), platform::FormatC("%d %s", g_waitMCodes[n], g_waitFileNames[n]));
  }
}

void DumpCycles(Dump& d) {
  d.Real("g_cycleG73D", g_cycleG73D);
  d.Real("g_cycleG83D", g_cycleG83D);
  d.Reals("g_cycleClearance", g_cycleClearance, 20);
  d.Int("g_cycleL0Ignore", g_cycleL0Ignore);
  d.Int("g_cycleK0Ignore", g_cycleK0Ignore);
  d.Line("g_scaleEffect", IntList(g_scaleEffect, 3));
  d.Reals("g_scale", g_scale, 3);
  d.Real("g_rotationAngle", g_rotationAngle);
}

void DumpAxes(Dump& d) {
  // The closing zero byte makes the array a C string, which Line's std::string parameter needs in
  // order to find its end.
  const char letters[] = {g_axisCharX, g_axisCharY, g_axisCharZ, g_axisWordLetterX, g_axisWordLetterY,
                          g_axisWordLetterZ, g_arcCentreLetterX, g_arcCentreLetterY, g_arcCentreLetterZ, '\0'};
  d.Line("axis chars, word letters, centre letters", letters);
  const int32_t signs[3] = {g_axisSignX, g_axisSignY, g_axisSignZ};
  d.Line("axis signs", IntList(signs, 3));
  const int32_t codes[3] = {g_planeCodeXY, g_planeCodeZX, g_planeCodeYZ};
  d.Line("plane codes XY,ZX,YZ", IntList(codes, 3));
  const int32_t indices[3] = {g_planeAxisIndex1, g_planeAxisIndex2, g_toolAxisIndex};
  d.Line("plane axis indices", IntList(indices, 3));
}

void DumpMemories(Dump& d) {
  for (int32_t n = 0; n < TOOL_OFFSET_ENTRIES; ++n) {
    // Either value being non-zero prints both, so an offset of 0 with a wear of 0.1 at entry 5
    // gives "H5 = 0,0.100000001". An entry without a line therefore holds two zeros.
    if (g_hOffsetMemory[n] != 0.0f || g_hWearMemory[n] != 0.0f) {
      const float values[2] = {g_hOffsetMemory[n], g_hWearMemory[n]};
      d.Floats(platform::FormatC("H%d", n).c_str(), values, 2);
    }
  }
  for (int32_t n = 0; n < TOOL_OFFSET_ENTRIES; ++n) {
    if (g_dOffsetMemory[n] != 0.0f || g_dWearMemory[n] != 0.0f) {
      const float values[2] = {g_dOffsetMemory[n], g_dWearMemory[n]};
      d.Floats(platform::FormatC("D%d", n).c_str(), values, 2);
    }
  }
  for (int32_t n = 0; n < TOOL_OFFSET_ENTRIES; ++n) {
    // A single float is passed as an array of one, which gives it the same nine-digit format as
    // the offsets.
    if (g_feedrateTable[n] != 0.0f) d.Floats(platform::FormatC("F%d", n).c_str(), &g_feedrateTable[n], 1);
  }
  for (int32_t row = 0; row < WORK_COORDINATE_ROWS; ++row) {
    const float* r = g_workOffsets[row];
    // One non-zero component is enough to print the whole row, zeros included, so the three
    // positions keep their meaning.
    if (r[0] != 0.0f || r[1] != 0.0f || r[2] != 0.0f) d.Floats(platform::FormatC("WK%d", row).c_str(), r, 3);
  }
}

}  // namespace

std::string ControllerDumpText() {
  Dump d;
  DumpModes(d);
  DumpLists(d);
  DumpCycles(d);
  DumpAxes(d);
  DumpMemories(d);
  return d.text;
}
