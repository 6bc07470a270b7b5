// Qt keys and buttons as the window system's virtual-key codes and flags.
// Qt names the character a key gives, not the key. Without Shift that
// character is the key's own, whatever the layout: "@", "+" and "-" are the
// keys of those characters. With Shift the symbols are taken back to their
// keys as on the Japanese layout, where Shift+1..9 give ! " # $ % & ' ( )
// and "@", ";+", ":*" and "-=" are keys of their own.
#include <QKeyEvent>

#include "platform/qt/qt_internal.h"

namespace platform::qt {
namespace {

struct KeyPair {
  int qt;
  uint32_t virtualKey;
};

constexpr KeyPair kNamedKeys[] = {
    {Qt::Key_Backspace, KeyBack},   {Qt::Key_Tab, KeyTab},          {Qt::Key_Backtab, KeyTab},
    {Qt::Key_Return, KeyReturn},    {Qt::Key_Enter, KeyReturn},     {Qt::Key_Shift, KeyShift},
    {Qt::Key_Control, KeyControl},  {Qt::Key_Alt, KeyAlt},          {Qt::Key_Pause, KeyPause},
    {Qt::Key_Cancel, KeyBreak},     {Qt::Key_CapsLock, KeyCapital}, {Qt::Key_Escape, KeyEscape},
    {Qt::Key_Space, KeySpace},      {Qt::Key_PageUp, KeyPageUp},    {Qt::Key_PageDown, KeyPageDown},
    {Qt::Key_End, KeyEnd},          {Qt::Key_Home, KeyHome},        {Qt::Key_Left, KeyLeft},
    {Qt::Key_Up, KeyUp},            {Qt::Key_Right, KeyRight},      {Qt::Key_Down, KeyDown},
    {Qt::Key_Insert, KeyInsert},    {Qt::Key_Delete, KeyDelete},
};

// Keys of the number pad that Qt marks with the keypad modifier.
constexpr KeyPair kPadKeys[] = {
    {Qt::Key_Asterisk, KeyMultiply}, {Qt::Key_Plus, KeyAdd},       {Qt::Key_Minus, KeySubtract},
    {Qt::Key_Period, KeyDecimal},    {Qt::Key_Comma, KeyDecimal},  {Qt::Key_Slash, KeyDivide},
};

// Symbols typed without Shift: the key of that character.
constexpr KeyPair kUnshiftedSymbolKeys[] = {
    {Qt::Key_At, KeyOemAt},           {Qt::Key_Plus, KeyOemPlus},     {Qt::Key_Minus, KeyOemMinus},
    {Qt::Key_Semicolon, KeyOemSemicolon}, {Qt::Key_Colon, KeyOemSemicolon},
    {Qt::Key_Comma, KeyOemComma},     {Qt::Key_Period, KeyOemPeriod}, {Qt::Key_Slash, KeyOemSlash},
};

// Symbols typed with Shift: the key that gives them on the Japanese layout.
constexpr KeyPair kShiftedSymbolKeys[] = {
    {Qt::Key_Exclam, '1'},        {Qt::Key_QuoteDbl, '2'},      {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},        {Qt::Key_Percent, '5'},       {Qt::Key_Ampersand, '6'},
    {Qt::Key_Apostrophe, '7'},    {Qt::Key_ParenLeft, '8'},     {Qt::Key_ParenRight, '9'},
    {Qt::Key_At, KeyOemAt},       {Qt::Key_QuoteLeft, KeyOemAt},
    {Qt::Key_Plus, KeyOemPlus},   {Qt::Key_Semicolon, KeyOemSemicolon},
    {Qt::Key_Colon, KeyOemSemicolon}, {Qt::Key_Asterisk, KeyOemSemicolon},
    {Qt::Key_Minus, KeyOemMinus}, {Qt::Key_Equal, KeyOemMinus},
    {Qt::Key_Comma, KeyOemComma}, {Qt::Key_Less, KeyOemComma},
    {Qt::Key_Period, KeyOemPeriod}, {Qt::Key_Greater, KeyOemPeriod},
    {Qt::Key_Slash, KeyOemSlash}, {Qt::Key_Question, KeyOemSlash},
};

template <size_t N>
uint32_t Lookup(const KeyPair (&table)[N], int qtKey) {
  for (const KeyPair& pair : table) {
    if (pair.qt == qtKey) return pair.virtualKey;
  }
  return 0;
}

}  // namespace

uint32_t VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  bool pad = modifiers.testFlag(Qt::KeypadModifier);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
    return pad ? KeyNumpad0 + static_cast<uint32_t>(qtKey - Qt::Key_0) : static_cast<uint32_t>(qtKey);
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return static_cast<uint32_t>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return KeyF1 + static_cast<uint32_t>(qtKey - Qt::Key_F1);
  // Ctrl+Pause is Break.
  if (qtKey == Qt::Key_Pause && modifiers.testFlag(Qt::ControlModifier)) return KeyBreak;
  if (uint32_t named = Lookup(kNamedKeys, qtKey)) return named;
  if (pad) {
    if (uint32_t padKey = Lookup(kPadKeys, qtKey)) return padKey;
  }
  if (modifiers.testFlag(Qt::ShiftModifier)) return Lookup(kShiftedSymbolKeys, qtKey);
  return Lookup(kUnshiftedSymbolKeys, qtKey);
}

uint32_t MouseFlagsOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  uint32_t flags = 0;
  if (buttons & Qt::LeftButton) flags |= MouseLeft;
  if (buttons & Qt::RightButton) flags |= MouseRight;
  if (buttons & Qt::MiddleButton) flags |= MouseMiddle;
  if (modifiers & Qt::ShiftModifier) flags |= MouseShift;
  if (modifiers & Qt::ControlModifier) flags |= MouseControl;
  return flags;
}

void ReportModifierChanges(WindowHandle window, Qt::KeyboardModifiers modifiers) {
  for (auto [key, modifier] : {std::pair{KeyShift, Qt::ShiftModifier}, std::pair{KeyControl, Qt::ControlModifier}}) {
    bool held = modifiers.testFlag(modifier);
    if (held == IsKeyHeld(key)) continue;
    Deliver([window, key = key, held] { ReportKey(window, held ? MsgKeyDown : MsgKeyUp, key, 0); });
  }
}

void ReportKeyEvent(WindowHandle window, const QKeyEvent& event, bool down) {
  uint32_t virtualKey = VirtualKeyOf(event.key(), event.modifiers());
  // Shift or Ctrl pressed while another window had the keyboard are held at
  // the moment of this key: report them first, so that the key sees them.
  if (virtualKey != KeyShift && virtualKey != KeyControl) ReportModifierChanges(window, event.modifiers());
  uint32_t flags = event.modifiers().testFlag(Qt::AltModifier) ? uint32_t{KeyFlagAlt} : 0u;
  std::u32string characters;
  // Characters follow the key down, as typed; Alt combinations and Delete type none.
  if (down && !(flags & KeyFlagAlt)) {
    for (char32_t c : event.text().toUcs4()) {
      if (c != 0x7F) characters.push_back(c);
    }
  }
  Deliver([window, virtualKey, flags, down, characters] {
    if (virtualKey) ReportKey(window, down ? MsgKeyDown : MsgKeyUp, virtualKey, flags);
    for (char32_t c : characters) ReportChar(window, c, flags);
  });
}

}  // namespace platform::qt
