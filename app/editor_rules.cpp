/*
 * Turns the name of an editor program into what is needed to start it, make it jump and find its
 * window. RecogniseEditorProgram comes first, and its result selects the case in the other rules.
 * BuildEditorTitles fills either the prefix and suffix fields or the exact list, so
 * MatchEditorWindow must be given the same editor to read the half that was filled. No state is
 * kept between calls.
 */
#include "app/editor_rules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "app/function_keys.h"

namespace {

constexpr size_t EXTENSION_LENGTH = 4;
constexpr size_t LONG_PATH = 64;
constexpr size_t TITLE_LIMIT = 255;
constexpr const char* DEFAULT_MACRO_NAME = "VORNAKJUMP.MAC";

bool SameLetters(std::string_view a, std::string_view b) {
  // The casts matter: tolower is undefined for negative values, which bytes of Japanese text have
  // where char is signed.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Where `name` stands at the end of `text` (at the very end or before four
// more characters); npos when it does not.
size_t EditorNamePosition(std::string_view text, std::string_view name) {
  // For "C:/bin/HIDEMARU.EXE" and "hidemaru" the first pass compares "MARU.EXE" and fails; the
  // second leaves out four characters and finds the name at 19 - 4 - 8 = 7.
  for (size_t tail : {size_t{0}, EXTENSION_LENGTH}) {
    if (text.size() < name.size() + tail) continue;
    const size_t at = text.size() - tail - name.size();
    if (SameLetters(text.substr(at, name.size()), name)) return at;
  }
  return std::string_view::npos;
}

// `from` must not be empty, or the loop would not end. Each search resumes behind the inserted
// text, so a replacement that contains `from` is not expanded again.
void ReplaceAll(std::string& word, std::string_view from, std::string_view to) {
  for (size_t at = word.find(from); at != std::string::npos; at = word.find(from, at + to.size()))
    word.replace(at, from.size(), to);
}

size_t LastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

bool EndsWithSuffix(std::string_view title, const EditorTitles& titles) {
  if (title.size() < titles.suffix.size()) return false;
  // The start is measured with the whole suffix, but only suffixCompared bytes are tested: for
  // Hidemaru the three of " - ", for Maruo all eight.
  const size_t at = title.size() - titles.suffix.size();
  return title.substr(at, titles.suffixCompared) == std::string_view(titles.suffix).substr(0, titles.suffixCompared);
}

// Hidemaru and Maruo: the title begins with title 1 or title 2, or, for a
// long path the editor shortens, title 2 stands just before the suffix.
bool QualifyingTitle(std::string_view title, const EditorTitles& titles, size_t pathLength) {
  if (!EndsWithSuffix(title, titles)) return false;
  if (title.starts_with(titles.title1) || title.starts_with(titles.title2)) return true;
  if (pathLength < LONG_PATH) return false;
  const std::string_view body = title.substr(0, title.size() - titles.suffix.size());
  return body.ends_with(titles.title2);
}

uint64_t MatchNewestTitle(const EditorTitles& titles, size_t pathLength,
                          const std::vector<platform::ForeignWindow>& windows) {
  const platform::ForeignWindow* chosen = nullptr;
  uint64_t emptyEditor = 0;
  for (const platform::ForeignWindow& window : windows) {
    const std::string_view title = std::string_view(window.title).substr(0, TITLE_LIMIT);
    if (title.empty()) continue;
    // The test runs this way round so that a shortened title still counts as the empty editor. An
    // empty title would also pass, which is why it is skipped above.
    if (std::string_view(titles.emptyTitle).starts_with(title)) emptyEditor = window.id;
    if (!QualifyingTitle(title, titles, pathLength)) continue;
    // The strict comparison keeps the window listed first when two processes have the same
    // creation time.
    if (chosen == nullptr || window.processCreated > chosen->processCreated) chosen = &window;
  }
  if (chosen == nullptr) return 0;
  if (emptyEditor != 0 && chosen->parent == emptyEditor) return 0;
  return chosen->id;
}

uint64_t MatchExactTitle(const EditorTitles& titles, const std::vector<platform::ForeignWindow>& windows) {
  // The titles form the outer loop, so an earlier title wins even when a window with a later title
  // stands first in the list.
  for (const std::string& wanted : titles.exact)
    for (const platform::ForeignWindow& window : windows)
      if (window.title == wanted) return window.id;
  return 0;
}

}  // namespace

bool EndsWithEditorName(std::string_view text, std::string_view name) {
  return EditorNamePosition(text, name) != std::string_view::npos;
}

EditorProgram RecogniseEditorProgram(std::string_view program) {
  constexpr std::pair<const char*, EditorProgram> NAMES[] = {{"maruo", EditorProgram::Maruo},
                                                             {"hidemaru", EditorProgram::Hidemaru},
                                                             {"terapad", EditorProgram::TeraPad},
                                                             {"K2editor", EditorProgram::K2Editor},
                                                             {"MIW", EditorProgram::Miw}};
  for (const auto& [name, editor] : NAMES)
    if (EndsWithEditorName(program, name)) return editor;
  return EditorProgram::Other;
}

int32_t EditorKindOf(EditorProgram editor, int32_t current) {
  switch (editor) {
    case EditorProgram::Maruo:
    case EditorProgram::Hidemaru: return 1;
    case EditorProgram::TeraPad: return 2;
    case EditorProgram::K2Editor: return 3;
    default: return current;
  }
}

// The ranges leave gaps between their results: 15 gives 160, 16 gives 205, 30 gives 219 and 31
// gives 234.
int32_t EditorMacroCommand(int32_t macroNo, int32_t current) {
  if (macroNo == -1) return 283;
  if (macroNo < 16) return 145 + macroNo;
  if (macroNo <= 30) return 189 + macroNo;
  if (macroNo <= 80) return 203 + macroNo;
  return current;
}

std::string EditorOptionPattern(std::string_view option, EditorProgram editor) {
  // Only the length is looked at, so a longer option set by the user passes through unchanged,
  // without a jump option being added.
  if (option.size() != 2) return std::string(option);
  switch (editor) {
    case EditorProgram::Maruo:
    case EditorProgram::Hidemaru:
    case EditorProgram::K2Editor: return "/j%2 %1";
    case EditorProgram::TeraPad: return "/j=%2 %1";
    default: return std::string(option);
  }
}

bool IsPlainTextEditor(std::string_view program) {
  return SameLetters(program, "notepad") || SameLetters(program, "notepad.exe");
}

std::string FileArgument(std::string_view path) {
  if (!path.empty() && path.front() == '-') return "./" + std::string(path);
  return std::string(path);
}

std::vector<std::string> EditorArguments(std::string_view option, std::string_view path, int32_t line) {
  std::vector<std::string> words = SplitOptionWords(std::string(option));
  const std::string file = FileArgument(path);
  const std::string number = std::to_string(line);
  for (std::string& word : words) {
    // "%1" first: a file name holding "%2" stays as it is.
    std::string done;
    size_t from = 0;
    // The search stays in the original word and the result grows in `done`, so inserted file text
    // is never searched for placeholders.
    for (size_t at = word.find("%1"); at != std::string::npos; at = word.find("%1", from)) {
      std::string piece = word.substr(from, at - from);
      ReplaceAll(piece, "%2", number);
      done += piece + file;
      from = at + 2;
    }
    std::string rest = word.substr(from);
    ReplaceAll(rest, "%2", number);
    word = done + rest;
  }
  return words;
}

std::string JumpMacroPath(std::string_view program, std::string_view macroName) {
  if (macroName.find_first_of("/\\") != std::string_view::npos) return DEFAULT_MACRO_NAME;
  for (const char* name : {"hidemaru", "maruo"}) {
    // Whatever follows the name is dropped with it: "C:/H/hidemaru.exe" and "J.MAC" give
    // "C:/H/J.MAC". A program with neither name leaves the bare macro name, a path relative to the
    // current folder.
    const size_t at = EditorNamePosition(program, name);
    if (at != std::string_view::npos) return std::string(program.substr(0, at)) + std::string(macroName);
  }
  return std::string(macroName);
}

std::string JumpMacroText(int32_t line) {
  char text[32];
  std::snprintf(text, sizeof text, "moveto 0,%d;\n", std::max(line, 1) - 1);
  return text;
}

EditorTitles BuildEditorTitles(EditorProgram editor, std::string_view path) {
  const size_t separator = LastSeparator(path);
  const std::string file(separator == std::string_view::npos ? path : path.substr(separator + 1));
  // The folder keeps its last separator: "D:/NC/A.NC" splits into "D:/NC/" and "A.NC". Without a
  // separator it is empty, and the K2Editor titles then hold "[]".
  const std::string folder(separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1));
  const std::string full(path);
  EditorTitles titles;
  switch (editor) {
    case EditorProgram::Hidemaru:
      // The space behind the name ends it, so that "A.NC" does not match a title beginning with
      // "A.NCX".
      titles = {full + " ", file + " ", " - 秀丸", 3, "秀丸エディタ", {}};
      break;
    case EditorProgram::Maruo:
      titles = {full + " ", file + " ", " - Maruo", 8, "Maruo", {}};
      break;
    case EditorProgram::TeraPad:
      titles.exact = {file + " - TeraPad", file + " * - TeraPad"};
      break;
    case EditorProgram::K2Editor:
      titles.exact = {file + "[" + folder + "] - K2Editor", full + " - K2Editor", file + " - K2Editor",
                      "[変更]" + file + "[" + folder + "] - K2Editor"};
      break;
    default: break;
  }
  return titles;
}

uint64_t MatchEditorWindow(EditorProgram editor, const EditorTitles& titles, size_t pathLength,
                           const std::vector<platform::ForeignWindow>& windows) {
  switch (editor) {
    case EditorProgram::Hidemaru:
    case EditorProgram::Maruo: return MatchNewestTitle(titles, pathLength, windows);
    case EditorProgram::TeraPad:
    case EditorProgram::K2Editor: return MatchExactTitle(titles, windows);
    default: return 0;
  }
}
