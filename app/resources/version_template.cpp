/*
 * Builds the whole version dialog from one fixed list of controls with hand-set positions. The
 * figures and the system's name start as empty texts under ids of their own, for the dialog to
 * fill in, while fixed labels share id 0 and cannot be told apart by id.
 */
#include "app/resources/version_template.h"

using platform::ControlGroupStart;
using platform::ControlKind;
using platform::ControlRight;
using platform::DialogTemplate;
using platform::Rect;

DialogTemplate VersionTemplate() {
  DialogTemplate t;
  t.id = IDD_VERSION;
  t.caption = "ﾊﾞｰｼﾞｮﾝ/環境情報";
  t.style |= platform::DialogTopMost;
  // The area is 250 by 174 units, but the controls' positions count from the dialog's own corner,
  // so moving the dialog leaves them as they are.
  t.area = Rect{40, 40, 290, 214};
  // Headings and figures share the columns 70..150 and 156..234 and are right-aligned, so the
  // digits line up; a heading and its figures must be moved together.
  t.controls = {
      {IDC_PRODUCT_NAME, ControlKind::StaticText, "VORNAK7000", Rect{12, 8, 200, 18}, 0},
      {IDC_VERSION_TEXT, ControlKind::StaticText, "Version 2.12", Rect{12, 20, 200, 30}, 0},
      {IDC_SYSTEM_NAME, ControlKind::StaticText, "", Rect{12, 32, 238, 42}, 0},
      {0, ControlKind::GroupBox, "Memory", Rect{8, 48, 242, 132}, 0},
      {0, ControlKind::StaticText, "Total(KB)", Rect{70, 60, 150, 70}, ControlRight},
      {0, ControlKind::StaticText, "Free(KB)", Rect{156, 60, 234, 70}, ControlRight},
      {0, ControlKind::StaticText, "Physical", Rect{16, 74, 66, 84}, 0},
      {IDC_TOTAL_PHYSICAL, ControlKind::StaticText, "", Rect{70, 74, 150, 84}, ControlRight},
      {IDC_FREE_PHYSICAL, ControlKind::StaticText, "", Rect{156, 74, 234, 84}, ControlRight},
      {0, ControlKind::StaticText, "Virtual", Rect{16, 88, 66, 98}, 0},
      {IDC_TOTAL_PAGE_FILE, ControlKind::StaticText, "", Rect{70, 88, 150, 98}, ControlRight},
      {IDC_FREE_PAGE_FILE, ControlKind::StaticText, "", Rect{156, 88, 234, 98}, ControlRight},
      {0, ControlKind::StaticText, "Top Level Windows", Rect{16, 110, 150, 120}, 0},
      {IDC_WINDOW_COUNT, ControlKind::StaticText, "", Rect{156, 110, 234, 120}, ControlRight},
      {platform::AnswerOk, ControlKind::DefaultPushButton, "&OK", Rect{184, 144, 242, 160}, ControlGroupStart},
  };
  return t;
}
