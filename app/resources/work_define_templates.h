// Templates of the dialogs that set up a new work and the tool's start point:
// the work definition (148), the pitches (139), the control point (155) and
// the control basis note (225, modeless, without caption). The texts are the
// Japanese ones; the dialogs put the English ones over them.
#pragma once

#include "platform/dialog.h"

// ---- 148: define work
inline constexpr int IDD_DEFINE_WORK = 148;
inline constexpr int DEFINE_MAX_FIELDS[] = {145, 146, 147};   // X, Y, Z
inline constexpr int DEFINE_MIN_FIELDS[] = {142, 143, 144};
inline constexpr int DEFINE_MAX_LABELS[] = {1183, 1184, 1185};
inline constexpr int DEFINE_MIN_LABELS[] = {1186, 1187, 1188};
inline constexpr int IDC_DEFINE_PITCH = 140;
inline constexpr int IDC_DEFINE_PITCH_LABEL = 1236;
inline constexpr int IDC_DEFINE_DETAIL = 1358;
inline constexpr int IDC_CONTROL_POINT_GROUP = 1241;
inline constexpr int CONTROL_POINT_MODE_RADIOS[] = {1242, 1243, 1244};  // modes 0, 1, 2
inline constexpr int IDC_SPECIFIED_POINT = 1246;
inline constexpr int IDC_SET_SPECIFIED_POINT = 1245;

// ---- 139: pitch
inline constexpr int IDD_PITCH = 139;
inline constexpr int IDC_WORK_PITCH = 140;
inline constexpr int IDC_WORK_PITCH_LABEL = 1236;
inline constexpr int IDC_AUTO_WORK_PITCH = 1171;
inline constexpr int IDC_AUTO_PITCH_CELLS = 1172;
inline constexpr int IDC_AUTO_PITCH_CELLS_LABEL = 1238;
inline constexpr int IDC_AUTO_PITCH_CELLS_UNIT = 1240;
inline constexpr int IDC_MINIMUM_PITCH = 1366;
inline constexpr int IDC_MINIMUM_PITCH_LABEL = 1365;
inline constexpr int IDC_MOVE_PITCH = 141;
inline constexpr int IDC_MOVE_PITCH_LABEL = 1237;
inline constexpr int IDC_AUTO_MOVE_PITCH = 1173;
inline constexpr int IDC_MOVE_PITCH_RATE = 1174;
inline constexpr int IDC_MOVE_PITCH_RATE_LABEL = 1239;
inline constexpr int IDC_WORK_PITCH_MARK = 1175;   // "(仮)": provisional
inline constexpr int IDC_MOVE_PITCH_MARK = 1176;

// ---- 155: control point
inline constexpr int IDD_CONTROL_POINT = 155;
inline constexpr int CONTROL_POINT_FIELDS[] = {156, 157, 158};
inline constexpr int CONTROL_POINT_LABELS[] = {1189, 1190, 1191};

// ---- 225: control basis note
inline constexpr int IDD_CONTROL_BASIS_NOTE = 225;
inline constexpr int IDC_NOTE_HEAD = 1192;
inline constexpr int IDC_NOTE_SAME = 1049;
inline constexpr int NOTE_LABELS[] = {1189, 1190, 1191};
inline constexpr int NOTE_VALUES[] = {1050, 1051, 1052};
inline constexpr int IDC_NOTE_TAIL = 1193;

platform::DialogTemplate DefineWorkTemplate();
platform::DialogTemplate PitchTemplate();
platform::DialogTemplate ControlPointTemplate();
// The note with its top left corner at (left, top) dialog units of its owner.
platform::DialogTemplate ControlBasisNoteTemplate(int left, int top);
