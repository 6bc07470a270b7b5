// The pure rules of the editor link: which editor a program name stands for,
// its jump option and macro command, the argument list of a start, the jump
// macro's place and text, and the window titles that show a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

// The editors with line control or quoting rules, told by the program name.
enum class EditorProgram { Other, Maruo, Hidemaru, TeraPad, K2Editor, Miw };

// True when `text` ends with `name` (case ignored), either at its very end or
// followed by exactly four more characters (an extension such as ".exe").
bool EndsWithEditorName(std::string_view text, std::string_view name);
// The editor of EXEC_PROGRAM, the names tried in the order "maruo",
// "hidemaru", "terapad", "K2editor", "MIW".
EditorProgram RecogniseEditorProgram(std::string_view program);
// The editor kind of a recognised program (1 Hidemaru or Maruo, 2 TeraPad,
// 3 K2Editor); any other program leaves `current`.
int32_t EditorKindOf(EditorProgram editor, int32_t current);
// The WM_COMMAND id that makes Hidemaru or Maruo run macro number n:
// -1 gives 283, n below 16 gives 145 + n, 16..30 189 + n, 31..80 203 + n;
// larger numbers leave `current`.
int32_t EditorMacroCommand(int32_t macroNo, int32_t current);
// EXEC_OPTION as the editor takes it: an option of exactly two characters
// (the default "%1") becomes the editor's jump option.
std::string EditorOptionPattern(std::string_view option, EditorProgram editor);
// True for "notepad" or "notepad.exe" (any case): the desktop's plain text editor.
bool IsPlainTextEditor(std::string_view program);

// A file as one argument: a name beginning with "-" gets "./" before it, so
// that it cannot be read as an option.
std::string FileArgument(std::string_view path);
// The arguments of an editor start: the option split into words, "%1"
// replaced in each word by the file and "%2" by the line.
std::vector<std::string> EditorArguments(std::string_view option, std::string_view path, int32_t line);

// Where the jump macro goes: beside the editor's program, its name
// ("hidemaru" or "maruo") replaced by the macro name; a macro name holding a
// folder separator gives "VORNAKJUMP.MAC" in the current folder.
std::string JumpMacroPath(std::string_view program, std::string_view macroName);
// The macro's text for a line: "moveto 0,<line - 1>;\n" (line 0 taken as 1).
std::string JumpMacroText(int32_t line);

// The window titles that show a file in an editor.
struct EditorTitles {
  std::string title1;          // Hidemaru, Maruo: path + " "
  std::string title2;          // Hidemaru, Maruo: file + " "
  std::string suffix;          // Hidemaru, Maruo: the title's end
  size_t suffixCompared = 0;   // bytes of the suffix compared
  std::string emptyTitle;      // the title of an editor without a file
  std::vector<std::string> exact;  // TeraPad, K2Editor: whole titles, in order
};
EditorTitles BuildEditorTitles(EditorProgram editor, std::string_view path);

// The window of the editor kind that shows the file (0: none): for
// Hidemaru and Maruo the qualifying title of the newest process, dropped when
// its parent is the empty editor; for TeraPad and K2Editor the first window
// with one of the exact titles, in their order.
uint64_t MatchEditorWindow(EditorProgram editor, const EditorTitles& titles, size_t pathLength,
                           const std::vector<platform::ForeignWindow>& windows);
