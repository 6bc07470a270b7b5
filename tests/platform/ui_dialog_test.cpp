// Template dialogs on the headless backend: modal loops scripted through
// their controls, nesting, the Enter/Escape/close-box answers and the
// notifications of the controls.
#include <climits>
#include <string>

#include "platform/dialog.h"
#include "tests/platform/ui_fixture.h"

namespace {

using namespace platform;
using uitest::HeadlessUi;
using uitest::Messages;

// CheckRadioButton is given the first and last id of the radio group, so the three radio ids have
// to stay one unbroken run. The ids must also differ from AnswerOk and AnswerCancel, which the OK
// and Cancel buttons use as theirs.
enum : int {
  kEditPitch = 1001,
  kRadioFine = 1002,
  kRadioCoarse = 1003,
  kRadioAuto = 1004,
  kCheckKeep = 1005,
  kButtonMore = 1100,
  kStaticPlain = 1200,
  kStaticLink = 1201,
  kTabs = 1300,
  kSpinner = 1301,
};

// The id pairs a dialog with its script: a DialogScript for 320 plays in the dialog built with id
// 320. Tests that open several dialogs therefore use different ids for the same layout.
DialogTemplate PitchDialog(int id) {
  DialogTemplate t;
  t.id = id;
  t.caption = "Pitch";
  t.area = Rect{10, 10, 210, 130};
  // ControlGroupStart on Fine opens the radio group and the one on Keep closes it, so choosing a
  // radio button leaves the check box alone. The two static texts differ in ControlNotify, which
  // decides whether a click reaches the procedure.
  t.controls = {
      {kEditPitch, ControlKind::EditText, "1.0", Rect{10, 10, 80, 22}, 0},
      {kRadioFine, ControlKind::RadioButton, "Fine", Rect{10, 30, 80, 40}, ControlGroupStart},
      {kRadioCoarse, ControlKind::RadioButton, "Coarse", Rect{10, 42, 80, 52}, 0},
      {kRadioAuto, ControlKind::RadioButton, "Auto", Rect{10, 54, 80, 64}, 0},
      {kCheckKeep, ControlKind::CheckBox, "Keep", Rect{10, 66, 80, 76}, ControlGroupStart},
      {kButtonMore, ControlKind::PushButton, "More...", Rect{100, 10, 150, 24}, 0},
      {kStaticPlain, ControlKind::StaticText, "plain", Rect{100, 30, 150, 40}, 0},
      {kStaticLink, ControlKind::StaticText, "link", Rect{100, 42, 150, 52}, ControlNotify},
      {kTabs, ControlKind::TabControl, "", Rect{100, 54, 190, 70}, 0},
      {kSpinner, ControlKind::VScrollBar, "", Rect{190, 10, 198, 24}, 0},
      {AnswerOk, ControlKind::DefaultPushButton, "OK", Rect{100, 100, 140, 114}, 0},
      {AnswerCancel, ControlKind::PushButton, "Cancel", Rect{150, 100, 190, 114}, 0},
  };
  return t;
}

// What the dialog procedure saw and kept.
struct DialogSeen {
  std::string pitch;
  int radio = 0;
  int editChanges = 0;
  int linkClicks = 0;
  int plainClicks = 0;
  int tabsChanged = 0;
  bool vetoTabs = false;
  std::vector<uint32_t> scrolls;
  intptr_t innerResult = 0;
  WindowHandle main{};
};
// Global because the dialog procedure is a plain function with no access to the fixture. Nested
// dialogs write to the same record, and SetUp resets it for each test.
DialogSeen g_seen;

// Serves the modal, nested and modeless dialogs alike. It returns nonzero for a message it has
// dealt with and 0 to leave it to the default handling; for a tab change in progress, nonzero is a
// veto.
intptr_t PitchDialogProc(WindowHandle dialog, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  switch (message) {
    case MsgInitDialog:
      // Replaces the template's "1.0", so a test that reads "2.5" knows that this message ran
      // before its script.
      SetControlText(dialog, kEditPitch, "2.5");
      CheckRadioButton(dialog, kRadioFine, kRadioAuto, kRadioFine);
      SetTabs(dialog, kTabs, {"Tool", "Work"});
      return 1;
    case MsgCommand: {
      // The low word carries the control id and the high word the notification code. An edit
      // change needs both checked, as other notices from the same control share its id.
      int id = static_cast<int>(LowWord(wparam));
      if (HighWord(wparam) == CommandEditChanged && id == kEditPitch) ++g_seen.editChanges;
      if (id == kStaticLink) ++g_seen.linkClicks;
      if (id == kStaticPlain) ++g_seen.plainClicks;
      if (id == kButtonMore) {
        DialogTemplate inner = PitchDialog(320);
        inner.caption = "Inner";
        // Runs this same procedure for the inner dialog and comes back only when that one has
        // ended. Until then the outer dialog's command is still being handled.
        g_seen.innerResult = DialogBox(inner, dialog, PitchDialogProc, 0);
      }
      if (id == AnswerOk) {
        // The controls are read before EndDialog below, while the dialog and its controls still
        // exist.
        g_seen.pitch = GetControlText(dialog, kEditPitch);
        for (int radio : {kRadioFine, kRadioCoarse, kRadioAuto}) {
          if (IsControlChecked(dialog, radio)) g_seen.radio = radio;
        }
      }
      if (id == AnswerOk || id == AnswerCancel) EndDialog(dialog, id);
      return 1;
    }
    case MsgNotify:
      if (HighWord(wparam) == NotifyTabChanging) return g_seen.vetoTabs ? 1 : 0;
      if (HighWord(wparam) == NotifyTabChanged) ++g_seen.tabsChanged;
      return 1;
    case MsgVScroll:
      g_seen.scrolls.push_back(LowWord(wparam));
      return 1;
    case MsgControlColour:
      if (wparam == static_cast<uintptr_t>(kStaticLink)) {
        // lparam carries the address of the colours to fill in. Returning 1 tells the caller that
        // they were set, and 0 keeps the standard ones.
        reinterpret_cast<ControlColours*>(lparam)->text = Rgb(255, 0, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

size_t TicksOf(WindowHandle window) {
  size_t count = 0;
  // The record of received messages covers all windows, so the ticks are filtered by the window
  // they went to.
  for (const uitest::Received& r : Messages(MsgTimer)) count += r.window == window;
  return count;
}

class PlatformUiDialog : public HeadlessUi {
 protected:
  void SetUp() override {
    HeadlessUi::SetUp();
    // The reset has to come before the window is stored, or it would wipe the handle again.
    g_seen = DialogSeen{};
    g_seen.main = MakeWindow();
  }
};

TEST_F(PlatformUiDialog, ModalDialogScriptedThroughEditRadioAndOkWhileTheMainTimerTicks) {
  WindowHandle main = g_seen.main;
  SetTimer(main, 1, 100);
  size_t ticksInside = 0;
  bool mainDisabledInside = false;
  std::string textAfterInit;
  // The script is queued before DialogBox, which does not return until the dialog ends. Everything
  // to be observed while it is open has to be copied out here.
  headless::ScriptDialog(headless::DialogScript{300, [&](WindowHandle dialog) {
    textAfterInit = GetControlText(dialog, kEditPitch);
    mainDisabledInside = !IsWindowEnabled(main);
    headless::EnterText(dialog, kEditPitch, "12.5");
    headless::Click(dialog, kRadioAuto);
    // 350 ms with a 100 ms timer give ticks at 100, 200 and 300, so the owner's timer must have
    // fired three times although the owner is disabled.
    headless::AdvanceClock(350);
    ticksInside = TicksOf(main);
    headless::Click(dialog, AnswerOk);
  }});

  intptr_t result = DialogBox(PitchDialog(300), main, PitchDialogProc, 0);

  EXPECT_EQ(result, AnswerOk);
  EXPECT_EQ(textAfterInit, "2.5");
  EXPECT_EQ(g_seen.pitch, "12.5");
  EXPECT_EQ(g_seen.radio, kRadioAuto);
  // Only the text entered by the script counts. The text set during MsgInitDialog sends no change
  // notice, or this would be 2.
  EXPECT_EQ(g_seen.editChanges, 1);
  EXPECT_TRUE(mainDisabledInside);
  EXPECT_TRUE(IsWindowEnabled(main));
  EXPECT_EQ(ticksInside, 3u);
  std::vector<headless::ModalRecord> records = headless::ModalRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].templateId, 300);
  EXPECT_EQ(records[0].answer, AnswerOk);
  EXPECT_TRUE(records[0].scripted);
}

TEST_F(PlatformUiDialog, NestedModalDialogsKeepServingTheMainWindow) {
  WindowHandle main = g_seen.main;
  SetTimer(main, 1, 100);
  WindowHandle outer{};
  bool outerDisabledInside = false;
  bool mainDisabledInside = false;
  bool outerEnabledAfter = false;
  // Starts as true so that the check for false also fails if the inner script never runs.
  bool outerClickTaken = true;
  size_t ticksInside = 0;
  size_t userMessagesInside = 0;
  // Both scripts are queued up front. The click on More opens dialog 320, whose script plays
  // inside that click; then this script goes on and checks that the outer dialog is enabled again.
  headless::ScriptDialog(headless::DialogScript{310, [&](WindowHandle dialog) {
    outer = dialog;
    headless::Click(dialog, kButtonMore);  // opens the inner dialog and returns when it ends
    outerEnabledAfter = IsWindowEnabled(dialog);
    headless::KeyDown(dialog, KeyEscape);
  }});
  headless::ScriptDialog(headless::DialogScript{320, [&](WindowHandle dialog) {
    outerDisabledInside = !IsWindowEnabled(outer);
    mainDisabledInside = !IsWindowEnabled(main);
    headless::Click(outer, kCheckKeep);  // a disabled owner takes no clicks
    outerClickTaken = IsControlChecked(outer, kCheckKeep);
    // A posted message waits in the queue until messages are processed. Advancing the clock does
    // that, so the main window gets it, along with the ticks at 100 and 200 ms, while both dialogs
    // are open.
    PostMessage(main, MsgUser, 1, 0);
    headless::AdvanceClock(200);
    ticksInside = TicksOf(main);
    userMessagesInside = Messages(MsgUser).size();
    headless::KeyDown(dialog, KeyReturn);
  }});

  intptr_t result = DialogBox(PitchDialog(310), main, PitchDialogProc, 0);

  EXPECT_EQ(result, AnswerCancel);
  EXPECT_EQ(g_seen.innerResult, AnswerOk);
  EXPECT_TRUE(outerDisabledInside);
  EXPECT_TRUE(mainDisabledInside);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_FALSE(outerClickTaken);
  EXPECT_EQ(ticksInside, 2u);
  EXPECT_EQ(userMessagesInside, 1u);
  EXPECT_FALSE(IsWindow(outer));
  EXPECT_TRUE(IsWindowEnabled(main));
  std::vector<headless::ModalRecord> records = headless::ModalRecords();
  ASSERT_EQ(records.size(), 2u);
  // Records appear in the order in which the dialogs end, so the inner one comes first although it
  // was opened second.
  EXPECT_EQ(records[0].templateId, 320);
  EXPECT_EQ(records[1].templateId, 310);
}

TEST_F(PlatformUiDialog, DestroyingTheOwnerEndsAnOpenModalDialogWithCancel) {
  WindowHandle main = g_seen.main;
  WindowHandle opened{};
  headless::ScriptDialog(headless::DialogScript{300, [&](WindowHandle dialog) {
    opened = dialog;
    PostMessage(main, MsgClose, 0, 0);  // as the end of an unattended run does
    // Handles the posted close: the main window is destroyed and takes the open dialog with it
    // before the click below.
    headless::RunUntilIdle();
    headless::Click(dialog, AnswerOk);  // the dialog is gone: nothing happens
  }});
  EXPECT_EQ(DialogBox(PitchDialog(300), main, PitchDialogProc, 0), AnswerCancel);
  EXPECT_FALSE(IsWindow(main));
  EXPECT_FALSE(IsWindow(opened));
  // An empty pitch shows that the late click on OK never reached the procedure, which would have
  // stored the edit text.
  EXPECT_EQ(g_seen.pitch, "");
}

TEST_F(PlatformUiDialog, EnterIsOkAndEscapeAndTheCloseBoxAreCancel) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*act)(WindowHandle);
    intptr_t answer;
  };
  const Case cases[] = {
      {"enter", [](WindowHandle d) { headless::KeyDown(d, KeyReturn); }, AnswerOk},
      {"escape", [](WindowHandle d) { headless::KeyDown(d, KeyEscape); }, AnswerCancel},
      {"close box", [](WindowHandle d) { headless::PressCloseBox(d); }, AnswerCancel},
  };
  for (const Case& c : cases) {
    // A script serves one dialog, so each round queues its own before opening a fresh dialog.
    headless::ScriptDialog(headless::DialogScript{300, c.act});
    EXPECT_EQ(DialogBox(PitchDialog(300), g_seen.main, PitchDialogProc, 0), c.answer) << c.name;
  }
}

TEST_F(PlatformUiDialog, ControlsNotifyTheProcedureAsAUsersActionsDo) {
  // CreateDialog returns with the dialog open, so the test can act on it directly and needs no
  // script.
  WindowHandle dialog = CreateDialog(PitchDialog(400), g_seen.main, PitchDialogProc, 0);
  ASSERT_TRUE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(IsWindowEnabled(g_seen.main));  // modeless: the owner stays usable

  headless::Click(dialog, kCheckKeep);
  EXPECT_TRUE(IsControlChecked(dialog, kCheckKeep));
  headless::Click(dialog, kCheckKeep);
  EXPECT_FALSE(IsControlChecked(dialog, kCheckKeep));
  headless::Click(dialog, kRadioCoarse);  // the check box's group is not touched
  EXPECT_TRUE(IsControlChecked(dialog, kRadioCoarse));
  // Fine was checked during MsgInitDialog, so this shows that choosing one radio button clears the
  // others of its group.
  EXPECT_FALSE(IsControlChecked(dialog, kRadioFine));

  EnableControl(dialog, kCheckKeep, false);
  // The second click above left the box unchecked, so a click that got through to the disabled
  // control would show as a check mark.
  headless::Click(dialog, kCheckKeep);
  EXPECT_FALSE(IsControlChecked(dialog, kCheckKeep));

  headless::Click(dialog, kStaticPlain);
  headless::Click(dialog, kStaticLink);
  EXPECT_EQ(g_seen.plainClicks, 0);
  EXPECT_EQ(g_seen.linkClicks, 1);

  EXPECT_EQ(GetSelectedTab(dialog, kTabs), 0);
  // The procedure now answers the changing notice with nonzero. The tab must stay at 0 and no
  // changed notice may follow, which is why tabsChanged ends at 1 after two attempts.
  g_seen.vetoTabs = true;
  EXPECT_FALSE(headless::ChooseTab(dialog, kTabs, 1));
  EXPECT_EQ(GetSelectedTab(dialog, kTabs), 0);
  g_seen.vetoTabs = false;
  EXPECT_TRUE(headless::ChooseTab(dialog, kTabs, 1));
  EXPECT_EQ(GetSelectedTab(dialog, kTabs), 1);
  EXPECT_EQ(g_seen.tabsChanged, 1);

  headless::Scroll(dialog, kSpinner, ScrollLineDown);
  headless::Scroll(dialog, kSpinner, ScrollLineUp);
  EXPECT_EQ(g_seen.scrolls, (std::vector<uint32_t>{ScrollLineDown, ScrollLineUp}));

  ControlColours colours;
  EXPECT_TRUE(QueryControlColours(dialog, kStaticLink, &colours));
  EXPECT_EQ(colours.text, Rgb(255, 0, 0));
  // The procedure returns 0 for the plain text, and the query reports that as no colours of its
  // own.
  EXPECT_FALSE(QueryControlColours(dialog, kStaticPlain, &colours));

  EndDialog(dialog, 0);  // a modeless dialog is destroyed
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(PlatformUiDialog, IntegersAreReadAsWholeDecimalTexts) {
  WindowHandle dialog = CreateDialog(PitchDialog(400), g_seen.main, PitchDialogProc, 0);
  struct Case {
    const char* text;
    bool ok;
    long value;
  };
  // Blanks around the number and a leading sign are accepted, but the whole text must be the
  // number, so "12a" and "1.5" fail. Twenty nines overflow and count as a failure instead of being
  // clamped. The last case equals LONG_MIN only where long has 64 bits.
  const Case cases[] = {
      {"42", true, 42},   {" -7 ", true, -7}, {"+3", true, 3},   {"", false, 0},
      {"12a", false, 0},  {"1.5", false, 0},  {"-", false, 0},
      {"99999999999999999999", false, 0},     {"-9223372036854775808", true, LONG_MIN},
  };
  for (const Case& c : cases) {
    SetControlText(dialog, kEditPitch, c.text);
    // Starts as the opposite of what is expected, so the check below fails if the call does not
    // write the flag.
    bool ok = !c.ok;
    long value = GetControlInt(dialog, kEditPitch, &ok);
    EXPECT_EQ(ok, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  EXPECT_TRUE(SetControlInt(dialog, kEditPitch, -120));
  EXPECT_EQ(GetControlText(dialog, kEditPitch), "-120");
  // No control has the id 9999, so the call must report failure instead of setting some other
  // text.
  EXPECT_FALSE(SetControlText(dialog, 9999, "x"));
}

}  // namespace
