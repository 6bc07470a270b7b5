// Dialogs built from templates, the file and colour choosers.
// Controls show the layer's state: a click or an edit is reported, and the
// control is then set again from what the layer decided (a check box the
// layer toggled, a radio group it cleared, a tab it refused to leave).
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/common_dialogs.h"
#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

// A static text; with the notify style a click is reported.
class StaticLabel : public QLabel {
 public:
  // An empty callback makes a plain label, since the press handler tests it before calling.
  StaticLabel(std::function<void()> clicked, QWidget* parent) : QLabel(parent), clicked_(std::move(clicked)) {}

 protected:
  // A left press with a callback is consumed: it reports on the press, not on the release, and
  // returns at once without touching the label again. Other presses go on to QLabel.
  void mousePressEvent(QMouseEvent* event) override {
    if (clicked_ && event->button() == Qt::LeftButton) {
      clicked_();
      return;
    }
    QLabel::mousePressEvent(event);
  }

 private:
  std::function<void()> clicked_;
};

// A vertical spinner: two arrow buttons that report line up and line down.
QWidget* MakeSpinner(WindowHandle dialog, int id, QWidget* parent) {
  auto* spinner = new QWidget(parent);
  auto* layout = new QVBoxLayout(spinner);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The order of the codes is the order on screen: line up on top, line down below it.
  for (ScrollCode code : {ScrollLineUp, ScrollLineDown}) {
    auto* arrow = new QToolButton(spinner);
    arrow->setArrowType(code == ScrollLineUp ? Qt::UpArrow : Qt::DownArrow);
    // While an arrow is held Qt repeats its clicked signal, so each repeat reports one more line
    // step.
    arrow->setAutoRepeat(true);
    arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without focus of their own the arrows leave the keyboard where it was, for instance in an
    // edit field being stepped.
    arrow->setFocusPolicy(Qt::NoFocus);
    // The report carries copies of the handle, id and code, so it does not depend on the button if
    // Deliver runs it later.
    QObject::connect(arrow, &QToolButton::clicked, arrow,
                     [dialog, id, code] { Deliver([dialog, id, code] { ReportScroll(dialog, id, code); }); });
    layout->addWidget(arrow);
  }
  return spinner;
}

// "&" marks a mnemonic in a static text: shown as plain text, "&&" as "&".
QString LabelText(const std::string& text) {
  QString shown;
  QString source = ToQt(text);
  for (qsizetype i = 0; i < source.size(); ++i) {
    // Skipping the "&" lets the line below append whatever follows, even a second "&": "Save &As"
    // gives "Save As" and "A && B" gives "A & B". A lone "&" at the end is dropped.
    if (source[i] == '&' && i + 1 < source.size()) ++i;
    else if (source[i] == '&') continue;
    shown += source[i];
  }
  return shown;
}

// A click reported to the layer; then the control shows the layer's decision.
std::function<void()> ClickReport(WindowHandle dialog, int id) {
  return [dialog, id] {
    Deliver([dialog, id] {
      ReportControlClicked(dialog, id);
      // The dialog is looked up only after the report, because the layer may have closed it while
      // handling the click.
      if (NativeWindow* w = FindNative(dialog)) SyncControl(*w, id);
    });
  };
}

// Makes the Qt widget for one template entry and connects its signals. The handlers capture the
// handle and id rather than `w`, and look the window up when they need it. Geometry, registration
// by id and stacking are left to BuildControls.
QWidget* MakeControl(NativeWindow& w, const ControlTemplate& c, QWidget* parent) {
  WindowHandle dialog = w.handle;
  int id = c.id;
  QString text = ToQt(c.text);
  switch (c.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton: {
      auto* button = new QPushButton(text, parent);
      // In a dialog Qt would let any focused push button become the default one; switched off, the
      // default stays with the button the template names.
      button->setAutoDefault(false);
      button->setDefault(c.kind == ControlKind::DefaultPushButton);
      QObject::connect(button, &QPushButton::clicked, button, ClickReport(dialog, id));
      return button;
    }
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      QAbstractButton* button = nullptr;
      if (c.kind == ControlKind::CheckBox) {
        button = new QCheckBox(text, parent);
      } else {
        auto* radio = new QRadioButton(text, parent);
        // Qt's own exclusion would also refuse to uncheck the checked button of a group, so
        // SyncWidget could not show a group the layer has cleared.
        radio->setAutoExclusive(false);  // the layer keeps the groups
        button = radio;
      }
      QObject::connect(button, &QAbstractButton::clicked, button, ClickReport(dialog, id));
      return button;
    }
    case ControlKind::GroupBox:
      return new QGroupBox(text, parent);
    case ControlKind::StaticText: {
      auto* label =
          new StaticLabel((c.style & ControlNotify) ? ClickReport(dialog, id) : std::function<void()>(), parent);
      label->setText(LabelText(c.text));
      label->setWordWrap(true);
      // Centred wins when both the centred and the right style are set.
      Qt::Alignment horizontal = (c.style & ControlCentered) ? Qt::AlignHCenter
                                 : (c.style & ControlRight)  ? Qt::AlignRight
                                                             : Qt::AlignLeft;
      label->setAlignment(horizontal | Qt::AlignTop);
      return label;
    }
    case ControlKind::EditText: {
      if (c.style & ControlMultiline) {
        auto* edit = new QPlainTextEdit(text, parent);
        edit->setReadOnly(c.style & ControlReadOnly);
        // textChanged also fires when SyncWidget sets the text, so the syncing flag is tested here
        // to keep the layer's own text from coming back as an edit. The single-line field needs no
        // such test: textEdited fires for user edits only.
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [dialog, id, edit] {
          NativeWindow* native = FindNative(dialog);
          if (!native || native->syncing) return;
          // The text is read before Deliver, so a report that has to wait still carries the text
          // as it was at this edit.
          std::string now = FromQt(edit->toPlainText());
          Deliver([dialog, id, now] { ReportControlEdited(dialog, id, now); });
        });
        return edit;
      }
      auto* edit = new QLineEdit(text, parent);
      edit->setReadOnly(c.style & ControlReadOnly);
      if (c.style & ControlNumber) {
        // Digits only: an empty field is accepted, a sign or a decimal point is not.
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
      }
      QObject::connect(edit, &QLineEdit::textEdited, edit, [dialog, id](const QString& now) {
        std::string typed = FromQt(now);
        Deliver([dialog, id, typed] { ReportControlEdited(dialog, id, typed); });
      });
      return edit;
    }
    case ControlKind::VScrollBar:
      return MakeSpinner(dialog, id, parent);
    case ControlKind::TabControl: {
      auto* tabs = new QTabWidget(parent);
      // By the time this signal arrives Qt has already changed the tab. If the layer refuses,
      // SyncControl puts its selected tab back; the syncing flag keeps that change, and those made
      // while the tabs are rebuilt, from being reported again.
      QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [dialog, id](int index) {
        NativeWindow* native = FindNative(dialog);
        if (!native || native->syncing) return;
        Deliver([dialog, id, index] {
          ReportTabSelecting(dialog, id, index);
          if (NativeWindow* again = FindNative(dialog)) SyncControl(*again, id);
        });
      });
      return tabs;
    }
    case ControlKind::Line: {
      auto* line = new QFrame(parent);
      line->setFrameShape(QFrame::HLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
  }
  // A kind the switch does not handle still gets an empty widget, so BuildControls can place and
  // register it like the others.
  return new QWidget(parent);
}

bool IsBackdrop(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::TabControl || kind == ControlKind::Line;
}

// Rebuilds the tabs only when their number or a label differs: "A", "B" against "A", "C" stops at
// index 1 and rebuilds all. The selection is set last because a rebuild loses it.
void SyncTabs(QTabWidget* tabs, const ControlState& state) {
  bool same = tabs->count() == static_cast<int>(state.tabs.size());
  for (int i = 0; same && i < tabs->count(); ++i) same = tabs->tabText(i) == ToQt(state.tabs[i]);
  if (!same) {
    while (tabs->count() > 0) {
      QWidget* page = tabs->widget(0);
      // removeTab leaves the page alive, so it is fetched first and deleted afterwards. The
      // remaining tabs move down, which is why the index stays 0.
      tabs->removeTab(0);
      delete page;
    }
    // The pages stay empty: BuildControls puts the controls on the client widget, beside the tab
    // control and not inside it.
    for (const std::string& text : state.tabs) tabs->addTab(new QWidget(tabs), ToQt(text));
  }
  // An index outside the tabs, such as -1, leaves Qt's current tab as it is.
  if (state.selectedTab >= 0 && state.selectedTab < tabs->count()) tabs->setCurrentIndex(state.selectedTab);
}

// Puts the layer's state into one widget. The static casts rely on `state.kind` being the kind
// MakeControl built the widget for. Call it through SyncControl, which raises the syncing flag
// that the edit and tab handlers test.
void SyncWidget(QWidget* widget, const ControlState& state) {
  switch (state.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefaultPushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* button = static_cast<QAbstractButton*>(widget);
      if (button->text() != ToQt(state.text)) button->setText(ToQt(state.text));
      if (state.kind == ControlKind::CheckBox || state.kind == ControlKind::RadioButton) {
        button->setChecked(state.checked);
      }
      break;
    }
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(widget)->setTitle(ToQt(state.text));
      break;
    case ControlKind::StaticText:
      static_cast<QLabel*>(widget)->setText(LabelText(state.text));
      break;
    case ControlKind::EditText:
      // One kind covers two widget classes, single-line and multiline, so the real class is asked
      // for here.
      if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        // Setting equal text again would move the cursor and drop the selection while the user
        // types, so only a real difference is written.
        if (FromQt(line->text()) != state.text) line->setText(ToQt(state.text));
      } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        if (FromQt(edit->toPlainText()) != state.text) edit->setPlainText(ToQt(state.text));
      }
      break;
    case ControlKind::TabControl:
      SyncTabs(static_cast<QTabWidget*>(widget), state);
      break;
    case ControlKind::VScrollBar:
    case ControlKind::Line:
      break;
  }
  // Enabling comes before the focus, since Qt ignores setFocus on a disabled widget.
  widget->setEnabled(state.enabled);
  widget->setVisible(state.shown);
  if (state.focused && !widget->hasFocus()) widget->setFocus(Qt::OtherFocusReason);
}

// Runs a dialog of Qt's own without its nested loop: shown, then the layer
// is served until it is done. The dialog may die with its owner meanwhile.
bool RunQtDialog(QDialog* dialog) {
  // Becomes null when the dialog is destroyed, which ends the wait below even though `finished`
  // was never set.
  QPointer<QDialog> guard(dialog);
  bool accepted = false;
  bool finished = false;
  QObject::connect(dialog, &QDialog::finished, dialog, [&accepted, &finished](int result) {
    accepted = result == QDialog::Accepted;
    finished = true;
  });
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  ServeUntil([&] { return finished || !guard; });
  // True also promises that the dialog still exists, so callers may read the choice from it. They
  // delete it themselves.
  return accepted && guard;
}

// Patterns such as "*.NC" also match "a.nc": file names on this desktop are
// case-sensitive, those the program meets are not.
QString CaseFreePattern(const std::string& pattern) {
  // "*.NC;*.txt" becomes "*.[Nn][Cc] *.[Tt][Xx][Tt]".
  QString result;
  for (QChar c : ToQt(pattern)) {
    // Letters without case, such as kana, are copied unchanged.
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      result += '[';
      result += c.toUpper();
      result += c.toLower();
      result += ']';
    } else if (c == ';') {
      // Qt separates the patterns of a filter by spaces; simplified() then reduces the double
      // space that "; " would leave.
      result += ' ';
    } else {
      result += c;
    }
  }
  return result.simplified();
}

}  // namespace

// A null result gives the choosers no parent, so they open as independent windows.
QWidget* OwnerTop(WindowHandle owner) {
  NativeWindow* w = FindNative(owner);
  return w ? w->top : nullptr;
}

void BuildControls(NativeWindow& w, const DialogTemplate& layout) {
  // Collected in template order and lowered in reverse: for frames A then B, B is lowered first
  // and A after it, so A ends up beneath B and both beneath the other controls.
  std::vector<QWidget*> backdrops;
  for (const ControlTemplate& c : layout.controls) {
    QWidget* widget = MakeControl(w, c, w.client);
    Rect px = DialogUnitsToPixels(c.area);
    widget->setGeometry(ToQRect(px));
    // Set on every widget, also on those the map below leaves out because their id is already
    // taken.
    widget->setProperty("vornakControl", c.id);
    // Labels and frames often share one id; the layer answers for an id with
    // its first control, so the first widget keeps the id.
    w.controls.emplace(c.id, widget);
    if (IsBackdrop(c.kind)) backdrops.push_back(widget);
    // Controls of a tool window do not take the keyboard focus.
    if (layout.style & DialogToolWindow) widget->setFocusPolicy(Qt::NoFocus);
  }
  // Frames lie under the controls they surround, whatever the template's order.
  for (auto it = backdrops.rbegin(); it != backdrops.rend(); ++it) (*it)->lower();
}

// Does nothing when the id has no widget or the layer has no state for it.
void SyncControl(NativeWindow& w, int id) {
  auto it = w.controls.find(id);
  ControlState state;
  if (it == w.controls.end() || !GetControlState(w.handle, id, &state)) return;
  // The old value is restored instead of false, so a nested call does not end the syncing of the
  // outer one.
  bool wasSyncing = w.syncing;
  w.syncing = true;
  SyncWidget(it->second, state);
  w.syncing = wasSyncing;
}

void SyncAllControls(NativeWindow& w) {
  for (const ControlState& state : GetControlStates(w.handle)) SyncControl(w, state.id);
}

FileDialogResult RunFileDialog(const FileDialogRequest& request) {
  auto* dialog = new QFileDialog(OwnerTop(request.owner), ToQt(request.title), ToQt(request.startFolder));
  QPointer<QFileDialog> guard(dialog);
  // Qt wants this option set before the other properties of the dialog.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setOption(QFileDialog::HideNameFilterDetails);
  dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog->setFileMode(!request.save && request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (request.save && !request.overwritePrompt) dialog->setOption(QFileDialog::DontConfirmOverwrite);
  if (!request.okLabel.empty()) dialog->setLabelText(QFileDialog::Accept, ToQt(request.okLabel));

  // Qt's filter list, with the filter index of each entry.
  QStringList names;
  // Runs parallel to `names`. The custom filter has index 0 and the others count from 1, so a
  // custom filter and two more give 0, 1, 2, and without the custom one 1, 2.
  std::vector<uint32_t> indices;
  auto add = [&](const FileFilter& filter, uint32_t index) {
    names << ToQt(filter.description) + QStringLiteral(" (") + CaseFreePattern(filter.pattern) + QStringLiteral(")");
    indices.push_back(index);
  };
  if (!request.customFilter.pattern.empty()) add(request.customFilter, 0);
  for (size_t i = 0; i < request.filters.size(); ++i) add(request.filters[i], static_cast<uint32_t>(i + 1));
  dialog->setNameFilters(names);
  // Qt names the selected filter by its shown text, the patterns hidden.
  auto indexOf = [&](const QString& name) {
    for (qsizetype i = 0; i < names.size(); ++i) {
      // Either the full entry or its text before " (" matches; the first match wins when two
      // descriptions are equal.
      if (names[i] == name || names[i].startsWith(name + QStringLiteral(" ("))) return indices[static_cast<size_t>(i)];
    }
    return request.filterIndex;
  };
  // A name typed without a suffix gets the selected filter's first suffix.
  auto useSuffixOf = [&request, dialog, indexOf](const QString& name) {
    std::string suffix = AddFilterSuffix("x", FilterPattern(request, indexOf(name))).substr(1);
    dialog->setDefaultSuffix(suffix.empty() ? QString() : ToQt(suffix.substr(1)));
  };
  for (size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] == request.filterIndex) dialog->selectNameFilter(names[static_cast<qsizetype>(i)]);
  }
  // Called once by hand for the filter selected at the start; the signal connected next covers
  // later changes by the user.
  useSuffixOf(dialog->selectedNameFilter());
  QObject::connect(dialog, &QFileDialog::filterSelected, dialog, useSuffixOf);
  // A start name with wildcards is a pattern, not a file, and is not preselected.
  if (!request.startName.empty() && request.startName.find_first_of("*?") == std::string::npos) {
    dialog->selectFile(ToQt(request.startName));
  }

  FileDialogResult result;
  // These values stand when the user cancels: the request's own filter index and pattern, with
  // `chosen` not set here.
  result.filterIndex = request.filterIndex;
  result.customPattern = request.customFilter.pattern;
  if (RunQtDialog(dialog) && !dialog->selectedFiles().isEmpty()) {
    result.chosen = true;
    result.filterIndex = indexOf(dialog->selectedNameFilter());
    result.path = AddFilterSuffix(FromQt(dialog->selectedFiles().first()), FilterPattern(request, result.filterIndex));
  }
  // The owner may have destroyed the dialog already; the guard is then null and the delete does
  // nothing.
  delete guard.data();
  return result;
}

bool RunColourDialog(WindowHandle owner, Color* colour, std::array<Color, 16>* customColours) {
  // Qt keeps one set of custom colours for all its colour dialogs, so the caller's set is loaded
  // before the dialog is made.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor((*customColours)[i]));
  auto* dialog = new QColorDialog(ToQColor(*colour), OwnerTop(owner));
  QPointer<QColorDialog> guard(dialog);
  dialog->setOption(QColorDialog::DontUseNativeDialog);
  bool chosen = RunQtDialog(dialog);
  // On cancel both the colour and the custom colours of the caller stay untouched.
  if (chosen) {
    *colour = FromQColor(dialog->currentColor());
    for (int i = 0; i < 16; ++i) (*customColours)[i] = FromQColor(QColorDialog::customColor(i));
  }
  delete guard.data();
  return chosen;
}

}  // namespace platform::qt
