#include "config/axis_mapping.h"

#include "platform/text.h"

char g_axisCharX = 'X', g_axisCharY = 'Y', g_axisCharZ = 'Z';
char g_axisWordLetterX = 'X', g_axisWordLetterY = 'Y', g_axisWordLetterZ = 'Z';
char g_arcCentreLetterX = 'I', g_arcCentreLetterY = 'J', g_arcCentreLetterZ = 'K';
int32_t g_axisSignX = 0, g_axisSignY = 0, g_axisSignZ = 0;
int32_t g_planeCodeXY = 17, g_planeCodeZX = 18, g_planeCodeYZ = 19;
int32_t g_planeAxisIndex1 = 0, g_planeAxisIndex2 = 1, g_toolAxisIndex = 2;
char g_axisLabels[3][3] = {"\tX", "\tY", "\tZ"};

namespace {

char* const WORD_LETTERS[3] = {&g_axisWordLetterX, &g_axisWordLetterY, &g_axisWordLetterZ};
char* const CENTRE_LETTERS[3] = {&g_arcCentreLetterX, &g_arcCentreLetterY, &g_arcCentreLetterZ};
char* const AXIS_CHARS[3] = {&g_axisCharX, &g_axisCharY, &g_axisCharZ};
int32_t* const AXIS_SIGNS[3] = {&g_axisSignX, &g_axisSignY, &g_axisSignZ};
constexpr char PROGRAM_LETTERS[3] = {'X', 'Y', 'Z'};
constexpr char PROGRAM_CENTRE_LETTERS[3] = {'I', 'J', 'K'};

// One row of a plane table: the condition on the two machine axes' letters
// (indices into the CHAR letters) and the code it gives.
struct PlaneRow {
  int32_t firstChar;   // the CHAR letter the plane's first machine axis must have
  int32_t secondChar;  // the CHAR letter of its second machine axis
  int32_t code;        // the signed code before the orientation sign
  bool setsIndices;
};

// Evaluates a plane table over the machine axes (first, second); rows in
// order, -19 when none holds.
int32_t PlaneCode(const PlaneRow (&rows)[5], char first, char second, int32_t sign,
                  const int32_t (&indices)[3]) {
  const char chars[3] = {g_axisCharX, g_axisCharY, g_axisCharZ};
  for (const PlaneRow& row : rows) {
    if (first == chars[row.firstChar] && second == chars[row.secondChar]) {
      if (row.setsIndices) {
        g_planeAxisIndex1 = indices[0];
        g_planeAxisIndex2 = indices[1];
        g_toolAxisIndex = indices[2];
      }
      return row.code * sign;
    }
  }
  return -19 * sign;
}

int32_t OrientationSign(int32_t a, int32_t b) { return (1 - 2 * a) * (1 - 2 * b); }

}  // namespace

void ResetAxisLetters() {
  for (int32_t axis = 0; axis < 3; ++axis) {
    *WORD_LETTERS[axis] = PROGRAM_LETTERS[axis];
    *CENTRE_LETTERS[axis] = PROGRAM_CENTRE_LETTERS[axis];
    *AXIS_CHARS[axis] = PROGRAM_LETTERS[axis];
    *AXIS_SIGNS[axis] = 0;
  }
}

void SetAxisChar(int32_t axis, char letter) {
  *AXIS_CHARS[axis] = letter;
  *WORD_LETTERS[axis] = letter;
}

void ApplyAxisCode(int32_t axis, const char* value) {
  static const char* const TARGETS[6] = {"X", "Y", "Z", "-X", "-Y", "-Z"};
  *AXIS_SIGNS[axis] = 0;
  for (int32_t n = 0; n < 6; ++n) {
    if (!platform::StartsWithIgnoringCase(value, TARGETS[n])) continue;
    int32_t machineAxis = n % 3;
    *WORD_LETTERS[machineAxis] = PROGRAM_LETTERS[axis];
    *CENTRE_LETTERS[machineAxis] = PROGRAM_CENTRE_LETTERS[axis];
    if (n >= 3) *AXIS_SIGNS[axis] = 1;
    return;
  }
}

void BuildAxisLabels() {
  const char chars[3] = {g_axisCharX, g_axisCharY, g_axisCharZ};
  for (int32_t axis = 0; axis < 3; ++axis) {
    g_axisLabels[axis][0] = '\t';
    g_axisLabels[axis][1] = chars[axis];
    g_axisLabels[axis][2] = '\0';
  }
}

void ComputeAxisPlaneCodes() {
  enum { CX = 0, CY = 1, CZ = 2 };
  // Machine XY plane over (LX, LY), and the ZX plane over (LZ, LX).
  static const PlaneRow XY_ZX_ROWS[5] = {
      {CX, CY, 17, true}, {CY, CX, -17, true}, {CZ, CX, 18, false}, {CX, CZ, -18, false}, {CY, CZ, 19, false}};
  // Machine YZ plane: (LY, LZ); its rows come in another order.
  static const PlaneRow YZ_ROWS[5] = {
      {CX, CY, 17, true}, {CZ, CX, 18, false}, {CX, CZ, -18, false}, {CY, CZ, 19, false}, {CY, CX, -17, true}};
  g_planeCodeXY = PlaneCode(XY_ZX_ROWS, g_axisWordLetterX, g_axisWordLetterY,
                            OrientationSign(g_axisSignX, g_axisSignY), {0, 1, 2});
  g_planeCodeZX = PlaneCode(XY_ZX_ROWS, g_axisWordLetterZ, g_axisWordLetterX,
                            OrientationSign(g_axisSignX, g_axisSignZ), {2, 0, 1});
  g_planeCodeYZ = PlaneCode(YZ_ROWS, g_axisWordLetterY, g_axisWordLetterZ,
                            OrientationSign(g_axisSignY, g_axisSignZ), {1, 2, 0});
}
