/*
 * Renders the global settings as one text of "name = value" lines. SettingsDumpText passes a
 * single Dump through seven helpers, one per group of settings, and the lines come out in the
 * order of those calls. The helpers only read globals, so the settings must have been read
 * beforehand. Labels and formats matter to callers: the settings tests compare whole dumps with
 * each other and search them for exact lines, so a renamed label or another number format changes
 * what those tests see.
 */
#include "tests/config/dump/settings_dump.h"

#include <cstdint>

#include "app/command_line.h"
#include "app/editor_link.h"
#include "app/run_state.h"
#include "app/status_bar.h"
#include "config/ini_values.h"
#include "config/settings.h"
#include "config/system_info.h"
#include "config/log.h"
#include "platform/text.h"
#include "view/info_panel.h"
#include "tests/config/dump/dump_lines.h"
#include "work/work_grid.h"

namespace {

// Paths are printed without quotes, so an empty one leaves nothing after the equals sign. The
// lines depend on the folder and the machine the program runs on, and two dumps can only be
// compared when both were taken under the same conditions.
void DumpPaths(Dump& d) {
  d.Text("g_currentDir", g_currentDir);
  d.Text("g_iniFileName", g_iniFileName);
  // This line differs between two reads that find their settings file in different places.
  // DumpWithoutIniPath in the settings tests drops it by its exact beginning, "g_iniPath = ", so
  // the label must stay as it is.
  d.Text("g_iniPath", g_iniPath);
  d.Text("g_programPath", g_programPath);
  d.Text("g_programDir", g_programDir);
  d.Text("g_helpPath", g_helpPath);
  d.Int("g_windowsVersionCode", g_windowsVersionCode);
  d.Text("g_windowsVersionName", g_windowsVersionName);
  d.Int("g_cpuCount", g_cpuCount);
  d.Text("g_targetTtlDir", g_targetTtlDir);
  d.Text("g_targetCtlDir", g_targetCtlDir);
  d.Text("g_targetMtlDir", g_targetMtlDir);
  d.Text("g_ttlPath", g_ttlPath);
  d.Text("g_ctlPath", g_ctlPath);
  d.Text("g_mtlPath", g_mtlPath);
}

// Several of these values don't mirror one key each. DATA_LEVEL alone sets both
// g_keepLineNumberLayer and g_keepBackupLayers: the tests expect level 2 to give 0 and 1, level 3
// to give 1 and 0, and level 5 to give 1 and 1.
void DumpWork(Dump& d) {
  d.Text("g_dmfFolder", g_dmfFolder);
  d.Text("g_dmfDialogDir", g_dmfDialogDir);
  d.Int("g_saveLevel", g_saveLevel);
  d.Int("g_keepLineNumberLayer", g_keepLineNumberLayer);
  d.Int("g_keepBackupLayers", g_keepBackupLayers);
  d.Int("g_stlFilter", g_stlFilter);
  d.Int("g_stlCheck", g_stlCheck);
  d.Int("g_valueTypeInt", g_valueTypeInt);
  // The two corners take one line each. A file that gives three numbers for INITIAL SIZE fills the
  // minimum and leaves the maximum at zero, so (1,2,3) shows as "1,2,3" here and "0,0,0" below.
  d.Reals("g_workBoxMin", g_workBoxMin, 3);
  d.Reals("g_workBoxMax", g_workBoxMax, 3);
  d.Text("g_basicModelPath", g_basicModelPath);
  d.Int("g_basicModelSet", g_basicModelSet);
  d.Int("g_shareMode", g_shareMode);
  d.Text("g_shareName", g_shareName);
  d.Int("g_syncDisplay", g_syncDisplay);
  d.Text("g_ncFolder", g_ncFolder);
}

// The modes are printed as the stored numbers, not as the words of the settings file.
// CUT-DATA=TEXT, for instance, appears as 2 and BINARY-OPEN as 4.
void DumpOutput(Dump& d) {
  d.Text("g_logFolder", g_logFolder);
  d.Text("g_lengthFolder", g_lengthFolder);
  d.Text("g_verifyDir", g_verifyDir);
  d.Text("g_verifySuffix", g_verifySuffix);
  d.Int("g_createModeLength", g_createModeLength);
  d.Int("g_createModeVerify", g_createModeVerify);
  d.Int("g_namingModeLength", g_namingModeLength);
  d.Int("g_namingModeVerify", g_namingModeVerify);
  d.Int("g_vValue", g_vValue);
  d.Int("g_optCut", g_optCut);
  d.Int("g_optAircut", g_optAircut);
  d.Int("g_cutData", g_cutData);
  d.Int("g_cutDataAutoName", g_cutDataAutoName);
  d.Text("g_cutDataTextSuffix", g_cutDataTextSuffix);
  d.Text("g_cutDataBinSuffix", g_cutDataBinSuffix);
  d.Int("g_optNc", g_optNc);
  d.Int("g_optNcAutoName", g_optNcAutoName);
  d.Text("g_optNcSuffix", g_optNcSuffix);
  d.Real("g_vApproach", g_vApproach);
  d.Real("g_escapeWidth", g_escapeWidth);
  d.Real("g_escapeHeight", g_escapeHeight);
  d.Text("g_optNcDir", g_optNcDir);
  d.Text("g_cutDataDir", g_cutDataDir);
}

void DumpDisplay(Dump& d) {
  // The vector and the two angles below describe the same direction. The tests expect (1,1,0) to
  // be stored at unit length with azimuth 45 and polar angle 90, so a change to one of the three
  // lines should come with a change to the others.
  d.Reals("g_lightVector", g_lightVector, 3);
  d.Real("g_lightAzimuth", g_lightAzimuth);
  d.Real("g_lightPolarAngle", g_lightPolarAngle);
  d.Int("g_optimizeDrawing", g_optimizeDrawing);
  d.Real("g_optimizeDots", g_optimizeDots);
  d.Int("g_meshMode", g_meshMode);
  d.Int("g_displayGuidance", g_displayGuidance);
  d.Int("g_targetArea", g_targetArea);
  d.Reals("g_targetAreaValues", g_targetAreaValues, 6);
  d.Int("g_colorMode", g_colorMode);
  d.Int("g_toolTopColorMode", g_toolTopColorMode);
  // Colours are shown as a triple in brackets, as in "g_penColors[0] = (127,127,255)", a line the
  // default settings test looks for. The index is part of the label, so one changed pen shows up
  // as one changed line.
  for (int i = 0; i < 16; ++i) d.Color(platform::FormatC("g_penColors[%d]", i).c_str(), g_penColors[i]);
  d.Color("g_upCutColor", g_upCutColor);
  d.Color("g_downCutColor", g_downCutColor);
  d.Color("g_verticalCutColor", g_verticalCutColor);
  d.Color("g_userColor", g_userColor);
  d.Color("g_penkiColor", g_penkiColor);
  for (int i = 0; i < 3; ++i) d.Color(platform::FormatC("g_changeColors[%d]", i).c_str(), g_changeColors[i]);
  d.Color("g_toolTopColor", g_toolTopColor);
  d.Color("g_toolSideColor", g_toolSideColor);
  d.Color("g_arborColor", g_arborColor);
  d.Color("g_attachmentColor", g_attachmentColor);
  d.Color("g_topPathColor", g_topPathColor);
  d.Color("g_controlPathColor", g_controlPathColor);
  d.Color("g_cutPathColor", g_cutPathColor);
  d.Color("g_constructionColor", g_constructionColor);
  d.Color("g_plusColor", g_plusColor);
  d.Color("g_minusColor", g_minusColor);
  d.Color("g_backgroundColor", g_backgroundColor);
  // The margins are floats while the positions below are doubles. The method has to match the
  // element type, because a pointer to one doesn't convert to a pointer to the other.
  d.Floats("g_workMargin", g_workMargin, 3);
  d.Reals("g_toolPosition", g_toolPosition, 3);
  d.Int("g_newControlPointD", g_newControlPointD);
  d.Int("g_initialControlPointMode", g_initialControlPointMode);
  d.Reals("g_specifiedPointD", g_specifiedPointD, 3);
  d.Reals("g_specifiedPoint", g_specifiedPoint, 3);
  d.Int("g_toolBasePoint", g_toolBasePoint);
}

// Many of these lines hold the outcome of combining keys, so one edited key can change several of
// them. INTERFERENCE=STOP, for example, sets g_interferenceCheck to 2, g_arborCheck to 3 unless
// ARBOR CHECK says otherwise, and g_pauseOnInterference to 1.
void DumpDefine(Dump& d) {
  d.Real("g_minimumWorkPitch", g_minimumWorkPitch);
  d.Int("g_autoWorkPitch", g_autoWorkPitch);
  d.Int("g_autoPitchCells", g_autoPitchCells);
  // Both pitches are dumped although the tests expect them to be equal right after a read; a
  // difference means that the working value has moved away from the setting since then.
  d.Real("g_workPitch", g_workPitch);
  d.Real("g_workPitchSetting", g_workPitchSetting);
  // The test of the shipped settings file replaces this line and the next by their full text, so
  // both the label and the plain integer form are relied on there.
  d.Int("g_autoMovePitch", g_autoMovePitch);
  d.Real("g_movePitchFactor", g_movePitchFactor);
  d.Real("g_movePitch", g_movePitch);
  d.Real("g_weldingHeight", g_weldingHeight);
  d.Real("g_weldingWidth", g_weldingWidth);
  d.Int("g_weldingPen", g_weldingPen);
  d.Real("g_grinderDepth", g_grinderDepth);
  d.Real("g_grinderWidth", g_grinderWidth);
  d.Int("g_grinderPen", g_grinderPen);
  d.Real("g_paperDepth", g_paperDepth);
  d.Real("g_paperWidth", g_paperWidth);
  d.Int("g_paperPen", g_paperPen);
  d.Real("g_brushWidth", g_brushWidth);
  d.Real("g_heraWidth", g_heraWidth);
  d.Int("g_interferenceCheck", g_interferenceCheck);
  d.Int("g_arborCheck", g_arborCheck);
  d.Int("g_heightCheck", g_heightCheck);
  d.Int("g_chipCheckMode", g_chipCheckMode);
  d.Int("g_pauseOnInterference", g_pauseOnInterference);
  d.Real("g_rapidFeedrate", g_rapidFeedrate);
  d.Int("g_toolClearance", g_toolClearance);
  d.Real("g_toolClearanceValue", g_toolClearanceValue);
  d.Int("g_arborClearance", g_arborClearance);
  d.Real("g_arborClearanceValue", g_arborClearanceValue);
  d.Int("g_showPathWhileCutting", g_showPathWhileCutting);
  d.Int("g_pathResult", g_pathResult);
  d.Int("g_toolDisplay", g_toolDisplay);
  d.Int("g_showConstructionPoints", g_showConstructionPoints);
  d.Int("g_showBoundaryBox", g_showBoundaryBox);
  d.Int("g_basicAxis", g_basicAxis);
  d.Int("g_progressBar", g_progressBar);
  d.Text("g_progressName", g_progressName);
  d.Int("g_fitOnResize", g_fitOnResize);
  d.Int("g_soundOn", g_soundOn);
  d.Int("g_ignoreG00", g_ignoreG00);
  d.Int("g_differenceDisplayAlways", g_differenceDisplayAlways);
  d.Int("g_threadNc", g_threadNc);
  d.Int("g_threadNcWorkers", g_threadNcWorkers);
  // When the key is missing this follows the processor count, so dumps from machines with
  // different counts differ here unless the tests force the count.
  d.Int("g_multiThread", g_multiThread);
  d.Int("g_volumeUnit", g_volumeUnit);
  d.Real("g_offsetValue", g_offsetValue);
  d.Int("g_stopKey", g_stopKey);
  d.Int("g_escapeKey", g_escapeKey);
  d.Int("g_perspective", g_perspective);
  d.Real("g_angleA", g_angleA);
  d.Real("g_initialAngleA", g_initialAngleA);
  d.Real("g_angleB", g_angleB);
  d.Real("g_initialAngleB", g_initialAngleB);
  d.Real("g_expandRate", g_expandRate);
  d.Int("g_thinCount", g_thinCount);
  d.Int("g_thinXEdgeAdd", g_thinXEdgeAdd);
  d.Int("g_thinYEdgeAdd", g_thinYEdgeAdd);
  d.Int("g_maxMagazine", g_maxMagazine);
}

// Editor entries may repeat the same text, because an editor key missing from the file takes over
// the name of the main program. An entry that is present and empty stays empty.
void DumpEditorsAndState(Dump& d) {
  d.Text("g_execProgram", g_execProgram);
  d.Text("g_execOption", g_execOption);
  d.Int("g_execMacroNo", g_execMacroNo);
  d.Text("g_editorMacroName", g_editorMacroName);
  d.Int("g_selectOpen", g_selectOpen);
  d.Int("g_closeEnd", g_closeEnd);
  d.Text("g_ttlEditor", g_ttlEditor);
  d.Text("g_ctlEditor", g_ctlEditor);
  d.Text("g_execMtlEditor", g_execMtlEditor);
  d.Text("g_execIniEditor", g_execIniEditor);
  d.Text("g_defEditor", g_defEditor);
  d.Text("g_execMonEditor", g_execMonEditor);
  d.Int("g_editorKind", g_editorKind);
  d.Text("g_execSelfOption", g_execSelfOption);
  d.Int("g_moveSwitch", g_moveSwitch);
  d.Int("g_wheelZoomReverse", g_wheelZoomReverse);
  d.Int("g_saveDisplay", g_saveDisplay);
  d.Int("g_workColorMode", g_workColorMode);
  d.Int("g_toolColorMode", g_toolColorMode);
  d.Int("g_lineColorMode", g_lineColorMode);
  d.Int("g_backgroundColorMode", g_backgroundColorMode);
  d.Int("g_savedWindowX", g_savedWindowX);
  d.Int("g_savedWindowY", g_savedWindowY);
  d.Int("g_savedWindowHeight", g_savedWindowHeight);
  d.Int("g_savedWindowWidth", g_savedWindowWidth);
  d.Int("g_savedShowCmd", g_savedShowCmd);
  d.Int("g_commandMenuShown", g_commandMenuShown);
  d.Int("g_toolDialogShown", g_toolDialogShown);
  d.Int("g_syncMode", g_syncMode);
  d.Text("g_syncMappingName", g_syncMappingName);
  d.Int("g_syncTotal", g_syncTotal);
  // The number is stored counting from zero: SYNC NO=3 in the file shows as 2.
  d.Int("g_syncNo", g_syncNo);
}

// The rectangles print as left, top, right, bottom. The counts passed to Rects must not exceed the
// array sizes, since it indexes the pointer without knowing the bounds.
void DumpLayout(Dump& d) {
  d.Int("g_ncInfoMode", g_ncInfoMode);
  // The parts are written one by one with the index inside the label, which matches the form that
  // Rects gives its elements.
  d.Int("g_statusBarParts[0]", g_statusBarParts[0]);
  d.Int("g_statusBarParts[1]", g_statusBarParts[1]);
  d.Rect("g_infoPanelRect", g_infoPanelRect);
  d.Rect("g_infoPanelFillRect", g_infoPanelFillRect);
  d.Rect("g_ncLineLabelRect", g_ncLineLabelRect);
  d.Rect("g_ncLineTextRect", g_ncLineTextRect);
  d.Rect("g_controllerNameRect", g_controllerNameRect);
  d.Rect("g_controlPointRect", g_controlPointRect);
  d.Rects("g_controlPointPlusButtons", g_controlPointPlusButtons, 3);
  d.Rects("g_controlPointMinusButtons", g_controlPointMinusButtons, 3);
  d.Rects("g_controlPointLabelCells", g_controlPointLabelCells, 3);
  d.Rects("g_controlPointValueCells", g_controlPointValueCells, 3);
  d.Rect("g_dCodeRect", g_dCodeRect);
  d.Rect("g_hCodeRect", g_hCodeRect);
  d.Rect("g_coordinateRect", g_coordinateRect);
  d.Rect("g_syncGetRect", g_syncGetRect);
  d.Rect("g_syncPutRect", g_syncPutRect);
  d.Rect("g_m01ButtonRect", g_m01ButtonRect);
  d.Rect("g_singleButtonRect", g_singleButtonRect);
  d.Rect("g_defineButtonRect", g_defineButtonRect);
  d.Rect("g_noneButtonRect", g_noneButtonRect);
  d.Rect("g_goStopButtonRect", g_goStopButtonRect);
  d.Rect("g_escButtonRect", g_escButtonRect);
  d.Rects("g_measuredDataLabelCells", g_measuredDataLabelCells, 12);
  d.Rects("g_measuredDataValueCells", g_measuredDataValueCells, 12);
  d.Rects("g_workInfoRows", g_workInfoRows, 7);
  d.Rects("g_workInfoCells", g_workInfoCells, 7);
}

}  // namespace

// Each call starts from an empty Dump, so a test can take one text before a change and one after
// it and compare them.
std::string SettingsDumpText() {
  Dump d;
  DumpPaths(d);
  DumpWork(d);
  DumpOutput(d);
  DumpDisplay(d);
  DumpDefine(d);
  DumpEditorsAndState(d);
  DumpLayout(d);
  return d.text;
}
