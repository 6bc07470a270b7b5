// The controller's axis letters and the plane codes derived from them. A
// controller table may rename the program's axis letters (CHAR(X) ...) and
// route a program letter to another machine axis, also reversed (X-CODE ...);
// ComputeAxisPlaneCodes then gives each machine plane its signed G17/G18/G19
// code in the program's terms and the machine axes of the working plane.
#pragma once

#include <cstdint>

extern char g_axisCharX, g_axisCharY, g_axisCharZ;  // the program's axis names
// The NC word letter driving the machine X, Y and Z axis.
extern char g_axisWordLetterX, g_axisWordLetterY, g_axisWordLetterZ;
// The arc-centre word letter of the machine X, Y and Z axis.
extern char g_arcCentreLetterX, g_arcCentreLetterY, g_arcCentreLetterZ;
// 1 when the program's X, Y or Z letter drives its machine axis reversed.
extern int32_t g_axisSignX, g_axisSignY, g_axisSignZ;

// The program plane (+-17, +-18, +-19) in which the machine's XY, ZX and YZ
// plane lies, negative when its orientation is reversed.
extern int32_t g_planeCodeXY, g_planeCodeZX, g_planeCodeYZ;
// The machine axes (0..2) of the program's first and second in-plane axis and
// of the tool axis.
extern int32_t g_planeAxisIndex1, g_planeAxisIndex2, g_toolAxisIndex;

// The information panel's coordinate labels: a tab and the CHAR letter of X,
// Y and Z.
extern char g_axisLabels[3][3];

// Letters "X", "Y", "Z" with arc-centre letters "I", "J", "K", CHAR letters
// "X", "Y", "Z" and no reversed axis.
void ResetAxisLetters();

// CHAR(X), CHAR(Y), CHAR(Z) (axis 0, 1, 2): the program's name of the axis
// and the word letter of its machine axis become letter.
void SetAxisChar(int32_t axis, char letter);

// X-CODE, Y-CODE, Z-CODE (axis 0, 1, 2) with its value: clears the axis's
// sign, then the machine axis the value names ("X", "Y", "Z", "-X", "-Y",
// "-Z", case-insensitive prefix) gets the program axis's letters, reversed
// with "-". Any other value changes nothing more.
void ApplyAxisCode(int32_t axis, const char* value);

// Builds g_axisLabels from the CHAR letters.
void BuildAxisLabels();

// Derives the three plane codes and, where a table row says so, the plane
// axis indices from the letters and signs.
void ComputeAxisPlaneCodes();
