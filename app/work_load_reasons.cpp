/*
 * Turns the result codes of the DMF and STL loaders into the text shown to the user. Each loader
 * has its own switch, and both share the wording for memory and for files that cannot be opened.
 */
#include "app/work_load_reasons.h"

#include "config/language.h"
#include "work/dmf_fault_reason.h"

namespace {

WorkLoadRefusal Reason(const char* japanese, const char* english) {
  return {LanguageText(japanese, english), false};
}

WorkLoadRefusal CannotOpen() { return Reason("ファイルを開けません", "The file cannot be opened."); }

WorkLoadRefusal DmfFaultRefusal(DmfFault fault) { return {DmfFaultReason(fault), false}; }

}  // namespace

// The set flag makes the caller show its work size message instead of the box with path and
// reason.
WorkLoadRefusal MemoryRefusal() { return {"Memory over! Try again!", true}; }

WorkLoadRefusal DmfLoadRefusal(DmfLoadResult result, DmfFault fault) {
  switch (result) {
    case DmfLoadResult::TooLarge:
    case DmfLoadResult::NoMemory: return MemoryRefusal();
    case DmfLoadResult::ReadFailed: return Reason("読込中にファイルが変わりました", "The file changed while it was read.");
    case DmfLoadResult::NotOpened: return CannotOpen();
    // Refused leaves the switch so that the fault, which says what was wrong in the file, supplies
    // the text.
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
    case StlLoadResult::TextCut:
      return Reason("STLテキストが「endsolid」行の前で終わっています", "The STL text ends before its \"endsolid\" line.");
    // A read failure gets the same text as a file that did not open. Loaded is listed only to
    // complete the switch; callers do not pass it.
    case StlLoadResult::NotOpened:
    case StlLoadResult::ReadFailed:
    case StlLoadResult::Loaded: break;
  }
  return CannotOpen();
}
