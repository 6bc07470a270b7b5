/*
 * Turns a DmfFault into a fixed Japanese or English sentence through LanguageText. The fault
 * itself comes from elsewhere, such as the checks in work/dmf_file.cpp.
 */
#include "work/dmf_fault_reason.h"

#include "config/language.h"

const char* DmfFaultReason(DmfFault fault) {
  // There is no default label, so a compiler that checks switches over enumerations can report a
  // new DmfFault value left out here.
  switch (fault) {
    case DmfFault::NodeCount:
      return LanguageText("DMFのX・Y方向の節点数が2未満です", "The DMF head gives fewer than 2 nodes in X or Y.");
    case DmfFault::Pitch:
      return LanguageText("DMFのピッチが0より大きい数値ではありません", "The DMF pitch is not a number above 0.");
    case DmfFault::ZUnit: return LanguageText("DMFのZ単位が使用できない数値です", "The DMF Z unit is not a usable number.");
    case DmfFault::Transform:
      return LanguageText("DMFの座標変換に有限でない値があります",
                    "The DMF transform holds a value that is not a finite number.");
    case DmfFault::Extent:
      return LanguageText("DMFのグリッドの範囲が有限の数値になりません", "The DMF grid does not end at finite coordinates.");
    case DmfFault::Flags:
      return LanguageText("DMFの一様フラグまたはレイヤコードが不正です", "The DMF uniform flag or layer code is not valid.");
    case DmfFault::BodyCut:
      return LanguageText("DMFのヘッダが示すより短いファイルです", "The file is shorter than its DMF head declares.");
    case DmfFault::Height:
      return LanguageText("DMFの高さまたは底面Zが有限の数値ではありません",
                    "A DMF height or the bottom Z is not a finite number.");
    case DmfFault::SwingAxis:
      return LanguageText("DMFはZ軸回りに回転して読み込めません", "A DMF work cannot be turned about the Z axis.");
    // None gets the same text as HeadCut, so a caller should ask for a reason only after a real
    // fault. A value outside the enumeration ends there too.
    case DmfFault::None:
    case DmfFault::HeadCut: break;
  }
  return LanguageText("DMFのヘッダより短いファイルです", "The file is shorter than a DMF head.");
}
