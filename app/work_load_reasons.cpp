#include "app/work_load_reasons.h"

#include "config/language.h"

namespace {

WorkLoadRefusal Reason(const char* japanese, const char* english) {
  return {LanguageText(japanese, english), false};
}

WorkLoadRefusal CannotOpen() { return Reason("ファイルを開けません", "The file cannot be opened."); }

WorkLoadRefusal DmfFaultRefusal(DmfFault fault) {
  switch (fault) {
    case DmfFault::NodeCount:
      return Reason("DMFのX・Y方向の節点数が2未満です", "The DMF head gives fewer than 2 nodes in X or Y.");
    case DmfFault::Pitch:
      return Reason("DMFのピッチが0より大きい数値ではありません", "The DMF pitch is not a number above 0.");
    case DmfFault::ZUnit: return Reason("DMFのZ単位が使用できない数値です", "The DMF Z unit is not a usable number.");
    case DmfFault::Transform:
      return Reason("DMFの座標変換に有限でない値があります",
                    "The DMF transform holds a value that is not a finite number.");
    case DmfFault::Extent:
      return Reason("DMFのグリッドの範囲が有限の数値になりません", "The DMF grid does not end at finite coordinates.");
    case DmfFault::Flags:
      return Reason("DMFの一様フラグまたはレイヤコードが不正です", "The DMF uniform flag or layer code is not valid.");
    case DmfFault::BodyCut:
      return Reason("DMFのヘッダが示すより短いファイルです", "The file is shorter than its DMF head declares.");
    case DmfFault::Height:
      return Reason("DMFの高さまたは底面Zが有限の数値ではありません",
                    "A DMF height or the bottom Z is not a finite number.");
    case DmfFault::None:
    case DmfFault::HeadCut: break;
  }
  return Reason("DMFのヘッダより短いファイルです", "The file is shorter than a DMF head.");
}

}  // namespace

WorkLoadRefusal MemoryRefusal() { return {"Memory over! Try again!", true}; }

WorkLoadRefusal DmfLoadRefusal(DmfLoadResult result, DmfFault fault) {
  switch (result) {
    case DmfLoadResult::TooLarge:
    case DmfLoadResult::NoMemory: return MemoryRefusal();
    case DmfLoadResult::ReadFailed: return Reason("読込中にファイルが変わりました", "The file changed while it was read.");
    case DmfLoadResult::NotOpened: return CannotOpen();
    case DmfLoadResult::Refused:
    case DmfLoadResult::Loaded: break;
  }
  return DmfFaultRefusal(fault);
}

WorkLoadRefusal StlLoadRefusal(StlLoadResult result) {
  switch (result) {
    case StlLoadResult::TooLarge:
    case StlLoadResult::NoMemory: return MemoryRefusal();
    case StlLoadResult::NoVertices: return Reason("三角形がありません", "The file holds no triangle.");
    case StlLoadResult::BadCoordinates:
      return Reason("STLの座標に有限でない値があります", "An STL coordinate is not a finite number.");
    case StlLoadResult::FileCut:
      return Reason("STLのヘッダが示すより三角形が少ないファイルです",
                    "The file holds fewer triangles than its STL head declares.");
    case StlLoadResult::NotOpened:
    case StlLoadResult::ReadFailed:
    case StlLoadResult::Loaded: break;
  }
  return CannotOpen();
}
