// Turns program coordinates into positions of the machine's control point in
// the work coordinate system: snapping of tiny values, the tool length
// offset, the G68 rotation and the G51.1 mirror, in that order. Scaling is
// done by the block interpreter; here it only scales the rotation centre.
#pragma once

// Transforms the end of the current move into g_machinePos (the position
// before it into g_prevMachinePos), and for an arc its centre and start
// direction; a mirrored arc in one plane axis is served reversed once. A
// G68 block leaves the machine position as it is (its axis words are the
// centre). A pending G69 ends the rotation: the end keeps the machine
// position in the rotation plane, the third axis is transformed as usual.
void TransformEndPoint();

// After TransformEndPoint: true when the move goes somewhere on the machine
// (a rapid or line whose machine position changed, an arc of non-zero
// length, a NURBS move); the control point toolPosition then follows it to
// the machine position. A move that goes nowhere leaves it where it is. The
// run loop, the data check and the test drivers keep the tool position so,
// which a later G92 reads.
bool FollowTransformedMove(double toolPosition[3]);

// Rotates (G68) and mirrors (G51.1) point in place; no length offset, no
// snapping.
void TransformPoint(double point[3]);

// TransformPoint on every control point of the current NURBS curve, in
// place; weights and knots stay.
void TransformNurbsPoints();
