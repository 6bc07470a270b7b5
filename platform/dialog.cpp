// Dialogs built from templates: modal loops, control state by id and the
// notifications a user's actions send to the dialog procedure.
#include "platform/dialog.h"

#include <cctype>
#include <climits>
#include <cmath>

#include "platform/clock.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

// Gives null both for an unknown handle and for a window without a dialog record, so callers need
// a single test. The window owns the record: look it up again after running the dialog procedure,
// which may have destroyed the dialog.
internal::DialogRecord* Dialog(WindowHandle dialog) {
  internal::WindowRecord* w = internal::Find(dialog);
  return w ? w->dialog.get() : nullptr;
}

// The first control with the id wins if a template repeats one. The pointer leads into the
// dialog's own list and is good only as long as the dialog.
internal::ControlRecord* Control(WindowHandle dialog, int id) {
  internal::DialogRecord* d = Dialog(dialog);
  if (!d) return nullptr;
  for (internal::ControlRecord& c : d->controls) {
    if (c.state.id == id) return &c;
  }
  return nullptr;
}

// Call this after the record has been written, so that the backend finds the new state when it
// looks the control up.
void Changed(WindowHandle dialog, int id) { internal::System().backend->ControlChanged(dialog, id); }

// The product is formed as a double, so it cannot overflow an int, and lround rounds halves away
// from zero: 7 units with base 6 and divisor 4 make 10.5, hence 11.
int Scale(int units, int base, int divisor) {
  return static_cast<int>(std::lround(static_cast<double>(units) * base / divisor));
}

// Copies the template into a record, hands that record to a new window, lets the procedure
// initialise it and only then shows it. Returns kNoWindow if the window cannot be made or does not
// survive these steps.
WindowHandle BuildDialog(const DialogTemplate& layout, WindowHandle owner, DialogProc proc, intptr_t initParam,
                         bool modal) {
  auto record = std::make_unique<internal::DialogRecord>();
  record->layout = layout;
  record->proc = proc;
  record->modal = modal;
  for (const ControlTemplate& c : layout.controls) {
    internal::ControlRecord control;
    control.state.id = c.id;
    control.state.kind = c.kind;
    control.state.text = c.text;
    control.state.enabled = !(c.style & ControlDisabled);
    control.state.shown = !(c.style & ControlHidden);
    control.style = c.style;
    // The controls are in the record before the window exists, so the MsgInitDialog handler can
    // already reach them by id.
    record->controls.push_back(control);
  }
  NativeWindowInfo info;
  info.kind = WindowKind::Dialog;
  info.owner = owner;
  info.title = layout.caption;
  info.useDefaultPlacement = false;
  Rect client = DialogUnitsToPixels(layout.area);
  // The template's position is relative to the owner's client area: an owner origin of x 100 and a
  // left edge of 20 pixels give 120 on the screen. Without an owner window the position counts
  // from the screen origin.
  Point origin = IsWindow(owner) ? ClientToScreen(owner, Point{}) : Point{};
  info.dialogClient = Rect{origin.x + client.left, origin.y + client.top, origin.x + client.right,
                           origin.y + client.bottom};
  info.modal = modal;
  WindowHandle handle = internal::NewWindow(info, nullptr, std::move(record));
  if (handle == kNoWindow) return kNoWindow;
  internal::CallProcedure(handle, MsgInitDialog, 0, initParam);
  // The procedure may have destroyed the dialog during MsgInitDialog, so the record is fetched
  // anew instead of being kept across the call.
  internal::WindowRecord* w = internal::Find(handle);
  if (!w) return kNoWindow;
  w->created = true;
  // A modal dialog that was ended during initialisation is not shown at all; DialogBox finds it
  // ended and returns its result.
  if (!(modal && w->dialog->ended)) ShowWindow(handle, ShowCommand::Normal);
  return internal::Find(handle) ? handle : kNoWindow;
}

// The radio buttons of the group holding control `index`: from the nearest
// group start at or before it to the next group start.
void CheckInGroup(internal::DialogRecord& d, size_t index) {
  // With group starts at 0 and 3 among six controls, index 4 gives first 3 and last 6, the end
  // being exclusive. Control 0 bounds the first group even without the style.
  size_t first = index;
  while (first > 0 && !(d.controls[first].style & ControlGroupStart)) --first;
  size_t last = index + 1;
  while (last < d.controls.size() && !(d.controls[last].style & ControlGroupStart)) ++last;
  for (size_t i = first; i < last; ++i) {
    if (d.controls[i].state.kind == ControlKind::RadioButton) d.controls[i].state.checked = i == index;
  }
}

}  // namespace

DialogBaseUnits GetDialogBaseUnits() {
  WindowBackend* backend = CurrentWindowBackend();
  return backend ? backend->GetDialogBaseUnits() : DialogBaseUnits{};
}

Rect DialogUnitsToPixels(const Rect& units) {
  DialogBaseUnits base = GetDialogBaseUnits();
  // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
  // height: with a base of 8 by 16, 40 units across make 80 pixels and 8 units down make 16.
  return Rect{Scale(units.left, base.x, 4), Scale(units.top, base.y, 8), Scale(units.right, base.x, 4),
              Scale(units.bottom, base.y, 8)};
}

// Runs its own message loop until the dialog is ended or gone, so it returns only then. The result
// is -1 when there is no backend or the dialog could not be built.
intptr_t DialogBox(const DialogTemplate& layout, WindowHandle owner, DialogProc proc, intptr_t initParam) {
  WindowBackend* backend = CurrentWindowBackend();
  if (!backend) return -1;
  // From here on every way out has to pass through EndModal, including the failed build below.
  bool ownerEnabled = internal::BeginModal(owner);
  WindowHandle dialog = BuildDialog(layout, owner, proc, initParam, true);
  if (dialog == kNoWindow) {
    internal::EndModal(owner, ownerEnabled);
    return -1;
  }
  backend->ModalDialogStarted(dialog);
  for (;;) {
    // Looked up afresh on each turn, because the message just dispatched may have ended or
    // destroyed the dialog.
    internal::DialogRecord* d = Dialog(dialog);
    if (!d || d->ended) break;
    // A pending quit cancels the dialog, as otherwise the loop would go on waiting for the user to
    // close it.
    if (internal::QuitPending(nullptr)) {
      EndDialog(dialog, AnswerCancel);
      break;
    }
    // The thread waits only when there was nothing to dispatch. Presents are flushed first, so
    // that drawing still pending reaches the screen before the wait, and the wait is limited by
    // the next timer.
    if (!internal::DispatchOne(UINT64_MAX, TickCountMs())) {
      internal::FlushPendingPresents();
      backend->WaitForEvents(MillisecondsToNextTimer());
    }
  }
  internal::DialogRecord* d = Dialog(dialog);
  // The result is read before DestroyWindow, since the record goes with the window. If the dialog
  // was destroyed without being ended, the answer is AnswerCancel.
  intptr_t result = d ? d->result : static_cast<intptr_t>(AnswerCancel);
  // The owner is released before the dialog window goes away, so it can take over from the dialog
  // again.
  internal::EndModal(owner, ownerEnabled);
  DestroyWindow(dialog);
  return result;
}

WindowHandle CreateDialog(const DialogTemplate& layout, WindowHandle owner, DialogProc proc, intptr_t initParam) {
  return BuildDialog(layout, owner, proc, initParam, false);
}

// A modeless dialog is destroyed at once and its result dropped. A modal one is only marked, and
// DialogBox destroys it once its loop sees the mark, so the record stays valid while the procedure
// that called this is still running.
void EndDialog(WindowHandle dialog, intptr_t result) {
  internal::DialogRecord* d = Dialog(dialog);
  if (!d) return;
  if (!d->modal) {
    DestroyWindow(dialog);
    return;
  }
  // The first result stands; ending the dialog again does not change it.
  if (d->ended) return;
  d->ended = true;
  d->result = result;
}

const DialogTemplate* GetDialogTemplate(WindowHandle dialog) {
  internal::DialogRecord* d = Dialog(dialog);
  // The pointer leads into the dialog's record, so it must not be kept beyond the life of the
  // dialog.
  return d ? &d->layout : nullptr;
}

bool IsModalDialogEnded(WindowHandle dialog, intptr_t* result) {
  internal::DialogRecord* d = Dialog(dialog);
  // A modeless dialog also answers false, as it has no ended state.
  if (!d || !d->modal || !d->ended) return false;
  if (result) *result = d->result;
  return true;
}

bool SetControlText(WindowHandle dialog, int id, const std::string& text) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c) return false;
  c->state.text = text;
  Changed(dialog, id);
  return true;
}

std::string GetControlText(WindowHandle dialog, int id) {
  internal::ControlRecord* c = Control(dialog, id);
  return c ? c->state.text : std::string();
}

bool SetControlInt(WindowHandle dialog, int id, long value) {
  return SetControlText(dialog, id, std::to_string(value));
}

long GetControlInt(WindowHandle dialog, int id, bool* ok) {
  internal::ControlRecord* c = Control(dialog, id);
  // Set to false up front, so each early return below reports failure; it becomes true only once
  // the whole text has been accepted.
  if (ok) *ok = false;
  if (!c) return 0;
  const std::string& text = c->state.text;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // Either sign is consumed, but only a minus sets the flag.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  size_t digitsStart = i;
  // Magnitudes up to LONG_MAX + 1 (for LONG_MIN) are read; more is not a number.
  const unsigned long long limit = static_cast<unsigned long long>(LONG_MAX) + 1;
  unsigned long long magnitude = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    magnitude = magnitude * 10 + static_cast<unsigned>(text[i] - '0');
    if (magnitude > limit) return 0;
  }
  size_t digitsEnd = i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  // At least one digit is required and only blanks may follow: " -42 " reads as -42, while "", "-"
  // and "12a" are refused.
  if (digitsEnd == digitsStart || i != text.size()) return 0;
  // The limit itself is the magnitude of LONG_MIN, so it is valid only with a minus sign.
  if (!negative && magnitude == limit) return 0;
  if (ok) *ok = true;
  // LONG_MIN is returned directly, because its magnitude does not fit in a long and could not be
  // cast and then negated.
  if (negative) return magnitude == limit ? LONG_MIN : -static_cast<long>(magnitude);
  return static_cast<long>(magnitude);
}

bool SetControlChecked(WindowHandle dialog, int id, bool checked) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c) return false;
  c->state.checked = checked;
  Changed(dialog, id);
  return true;
}

bool IsControlChecked(WindowHandle dialog, int id) {
  internal::ControlRecord* c = Control(dialog, id);
  return c && c->state.checked;
}

bool CheckRadioButton(WindowHandle dialog, int firstId, int lastId, int checkedId) {
  internal::DialogRecord* d = Dialog(dialog);
  // The id to check must exist in the dialog, otherwise nothing is changed.
  if (!d || !Control(dialog, checkedId)) return false;
  for (internal::ControlRecord& c : d->controls) {
    // The range goes by id, not by position or group: with 10 to 12 and 11 to check, 10 and 12 are
    // cleared and the other controls keep their state.
    if (c.state.id < firstId || c.state.id > lastId) continue;
    c.state.checked = c.state.id == checkedId;
    Changed(dialog, c.state.id);
  }
  return true;
}

bool EnableControl(WindowHandle dialog, int id, bool enabled) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c) return false;
  c->state.enabled = enabled;
  Changed(dialog, id);
  return true;
}

bool IsControlEnabled(WindowHandle dialog, int id) {
  internal::ControlRecord* c = Control(dialog, id);
  return c && c->state.enabled;
}

bool ShowControl(WindowHandle dialog, int id, bool shown) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c) return false;
  c->state.shown = shown;
  Changed(dialog, id);
  return true;
}

bool IsControlShown(WindowHandle dialog, int id) {
  internal::ControlRecord* c = Control(dialog, id);
  return c && c->state.shown;
}

bool SetFocusControl(WindowHandle dialog, int id) {
  internal::DialogRecord* d = Dialog(dialog);
  if (!d || !Control(dialog, id)) return false;
  for (internal::ControlRecord& c : d->controls) {
    bool focused = c.state.id == id;
    // Only controls whose flag flips are reported, normally the one losing the focus and the one
    // gaining it.
    if (c.state.focused == focused) continue;
    c.state.focused = focused;
    Changed(dialog, c.state.id);
  }
  return true;
}

bool SetTabs(WindowHandle dialog, int id, const std::vector<std::string>& texts) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c || c->state.kind != ControlKind::TabControl) return false;
  c->state.tabs = texts;
  if (texts.empty()) {
    c->state.selectedTab = -1;
  } else if (c->state.selectedTab < 0 || c->state.selectedTab >= static_cast<int>(texts.size())) {
    c->state.selectedTab = 0;
  }
  Changed(dialog, id);
  return true;
}

int GetSelectedTab(WindowHandle dialog, int id) {
  internal::ControlRecord* c = Control(dialog, id);
  return c ? c->state.selectedTab : -1;
}

bool SelectTab(WindowHandle dialog, int id, int index) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c || index < 0 || index >= static_cast<int>(c->state.tabs.size())) return false;
  // The dialog procedure is not notified and cannot refuse, unlike with a change that comes in
  // through ReportTabSelecting.
  c->state.selectedTab = index;
  Changed(dialog, id);
  return true;
}

bool QueryControlColours(WindowHandle dialog, int id, ControlColours* colours) {
  if (!Control(dialog, id)) return false;
  ControlColours filled;
  // The procedure fills the local through its address, so the call has to complete before this
  // function returns. A zero answer means no colours, and the caller's struct is then left as it
  // was.
  if (!internal::CallProcedure(dialog, MsgControlColour, static_cast<uintptr_t>(id),
                               reinterpret_cast<intptr_t>(&filled))) {
    return false;
  }
  *colours = filled;
  return true;
}

bool GetControlState(WindowHandle dialog, int id, ControlState* state) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c) return false;
  *state = c->state;
  return true;
}

std::vector<ControlState> GetControlStates(WindowHandle dialog) {
  std::vector<ControlState> states;
  if (internal::DialogRecord* d = Dialog(dialog)) {
    // The states are copies in template order, so later changes to the dialog do not show in them.
    for (const internal::ControlRecord& c : d->controls) states.push_back(c.state);
  }
  return states;
}

// ---------------------------------------------------------------- reports

void ReportControlClicked(WindowHandle dialog, int id) {
  internal::DialogRecord* d = Dialog(dialog);
  // A disabled dialog takes no clicks, for instance while it is itself the owner of an open modal
  // dialog.
  if (!d || !IsWindowEnabled(dialog)) return;
  for (size_t i = 0; i < d->controls.size(); ++i) {
    internal::ControlRecord& c = d->controls[i];
    if (c.state.id != id) continue;
    if (!c.state.enabled || !c.state.shown) return;
    switch (c.state.kind) {
      case ControlKind::PushButton:
      case ControlKind::DefaultPushButton:
        break;
      case ControlKind::CheckBox:
        // The mark changes before the command is sent, so the procedure already reads the new
        // value with IsControlChecked.
        c.state.checked = !c.state.checked;
        Changed(dialog, id);
        break;
      case ControlKind::RadioButton:
        CheckInGroup(*d, i);
        // CheckInGroup does not say which buttons it changed, so all radio buttons of the dialog
        // are reported, including those of other groups.
        for (const internal::ControlRecord& other : d->controls) {
          if (other.state.kind == ControlKind::RadioButton) Changed(dialog, other.state.id);
        }
        break;
      case ControlKind::StaticText:
        // Static text is silent unless it has the notify style; kinds that are not listed here
        // send no click command at all.
        if (!(c.style & ControlNotify)) return;
        break;
      default:
        return;
    }
    internal::CallProcedure(dialog, MsgCommand, PackWords(static_cast<uint32_t>(id), CommandClicked), 0);
    // Leave right after the call: the procedure may have destroyed the dialog, and d and c would
    // then point to freed memory.
    return;
  }
}

void ReportControlEdited(WindowHandle dialog, int id, const std::string& text) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c || c->state.kind != ControlKind::EditText || !c->state.enabled || !IsWindowEnabled(dialog) ||
      (c->style & ControlReadOnly)) {
    return;
  }
  // The text is stored before the command goes out, so GetControlText in the handler returns the
  // edited text. Changed is not called, as the edit was reported from outside rather than made by
  // the program.
  c->state.text = text;
  internal::CallProcedure(dialog, MsgCommand, PackWords(static_cast<uint32_t>(id), CommandEditChanged), 0);
}

bool ReportTabSelecting(WindowHandle dialog, int id, int index) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c || c->state.kind != ControlKind::TabControl || !IsWindowEnabled(dialog)) return false;
  if (index < 0 || index >= static_cast<int>(c->state.tabs.size()) || index == c->state.selectedTab) return false;
  uintptr_t code = PackWords(static_cast<uint32_t>(id), NotifyTabChanging);
  // The procedure is asked first, and a nonzero answer keeps the old tab. During this question
  // GetSelectedTab still gives the tab being left.
  if (internal::CallProcedure(dialog, MsgNotify, code, 0)) return false;
  // Fetched again because the procedure may have closed the dialog while it was being asked.
  c = Control(dialog, id);
  if (!c) return false;
  c->state.selectedTab = index;
  Changed(dialog, id);
  internal::CallProcedure(dialog, MsgNotify, PackWords(static_cast<uint32_t>(id), NotifyTabChanged), 0);
  return true;
}

void ReportScroll(WindowHandle dialog, int id, ScrollCode code) {
  internal::ControlRecord* c = Control(dialog, id);
  if (!c || c->state.kind != ControlKind::VScrollBar || !c->state.enabled || !IsWindowEnabled(dialog)) return;
  // No scroll position is kept here; the procedure has to act on the code. The code travels in the
  // packed words and the id in the last argument, unlike MsgCommand, which packs the id.
  internal::CallProcedure(dialog, MsgVScroll, PackWords(code, 0), id);
}

}  // namespace platform
