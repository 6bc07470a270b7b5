#include "app/editor_link.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "app/editor_rules.h"
#include "app/progress.h"
#include "app/run_control.h"
#include "config/plugins.h"
#include "nc/run_state.h"
#include "platform/clock.h"
#include "platform/process.h"

uint64_t g_editorWindow = 0;
char g_editorShownFile[PATH_BUFFER_SIZE] = "";
int32_t g_editorMacroCommand = 0;

namespace {

// What the window search looks for, and when it gives up.
EditorProgram g_searchedEditor = EditorProgram::Other;
EditorTitles g_searchedTitles;
uint32_t g_searchDeadline = 0;

bool EditorPluginLoaded() { return g_editorPlugin.module.handle != nullptr; }

// A program named in the settings, its "\" read as a folder separator.
std::string ProgramPath(const char* program) {
  std::string path = program;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Starts the editor with its arguments; the plain text editor stands for the
// desktop's default program, which takes the file alone.
void StartEditor(const char* program, const std::vector<std::string>& arguments, const char* file) {
  if (IsPlainTextEditor(program)) {
    platform::OpenWithDefaultProgram(file);
    return;
  }
  platform::StartProgram(ProgramPath(program), arguments);
}

// The line "%2" stands for: the line of the run, at least 1.
int32_t EditorStartLine() { return std::max(1, std::abs(g_currentNcLineNo)); }

void StartFollowing() {
  g_editorShowsNc = 1;
  std::snprintf(g_editorShownFile, sizeof g_editorShownFile, "%s", g_ncPath);
}

// One look over the other programs' windows: true when the search is over
// (found, or nothing there to find).
bool SearchEditorWindowOnce() {
  const std::vector<platform::ForeignWindow> windows = platform::ListForeignWindows();
  g_editorWindow = MatchEditorWindow(g_searchedEditor, g_searchedTitles, std::strlen(g_ncPath), windows);
  if (g_editorWindow != 0) StartFollowing();
  return g_editorWindow != 0 || windows.empty();
}

void EndSearch(platform::WindowHandle window) {
  platform::KillTimer(window, TIMER_EDITOR_SEARCH);
  g_searchDeadline = 0;
}

// Looks for the started editor's window; while other windows exist but none
// matches yet, again every 100 ms until the limit, then the editor is not
// followed.
void StartEditorSearch(platform::WindowHandle window) {
  g_editorWindow = 0;
  if (SearchEditorWindowOnce()) return;
  g_searchDeadline = platform::TickCountMs() + EDITOR_SEARCH_LIMIT_MS;
  platform::SetTimer(window, TIMER_EDITOR_SEARCH, EDITOR_SEARCH_PERIOD_MS);
}

bool SameFile(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

}  // namespace

void ResetEditorLink() {
  g_editorWindow = 0;
  g_editorShownFile[0] = '\0';
  g_editorMacroCommand = 0;
  g_searchedEditor = EditorProgram::Other;
  g_searchedTitles = {};
  g_searchDeadline = 0;
}

void LaunchWithEditor(platform::WindowHandle, const char* program, const char* file) {
  StartEditor(program, {FileArgument(file)}, file);
}

void OpenNcInEditor(platform::WindowHandle window) {
  // The editor's window would be brought to the front; other programs'
  // windows are not reachable here, so a known window is only kept.
  if (g_editorWindow != 0 && SameFile(g_ncPath, g_editorShownFile)) return;
  const EditorProgram editor = RecogniseEditorProgram(g_execProgram);
  g_editorKind = EditorKindOf(editor, g_editorKind);
  if (g_editorKind == 1) {
    g_editorMacroCommand = EditorMacroCommand(g_execMacroNo, g_editorMacroCommand);
    WriteEditorJumpMacro(g_editorKind, 1);
  }
  const std::string option = EditorOptionPattern(g_execOption, editor);
  StartEditor(g_execProgram, EditorArguments(option, g_ncPath, EditorStartLine()), g_ncPath);
  g_editorShowsNc = 0;
  if (g_editorPlugin.findWindow != nullptr) {
    // The plug-in's buffer holds 256 bytes: a longer path is not handed over cut.
    char path[256];
    const size_t length = std::strlen(g_ncPath);
    if (length < sizeof path) {
      std::memcpy(path, g_ncPath, length + 1);
      g_editorPlugin.findWindow(path, &g_editorShowsNc);
    }
    return;
  }
  if (g_editorKind < 1 || g_editorKind > 3) return;
  g_searchedEditor = editor;
  g_searchedTitles = BuildEditorTitles(editor, g_ncPath);
  StartEditorSearch(window);
}

void OnEditorSearchTimer(platform::WindowHandle window) {
  if (SearchEditorWindowOnce() || static_cast<int32_t>(platform::TickCountMs() - g_searchDeadline) >= 0)
    EndSearch(window);
}

void StepEditorLine(int32_t, int32_t line) {
  // Without the plug-in the editor would be moved by messages to its
  // window, which other programs do not take here.
  if (!EditorPluginLoaded()) return;
  if (line == 1 && g_editorPlugin.top != nullptr) {
    g_editorPlugin.top();
  } else if (g_editorPlugin.down2 != nullptr) {
    int32_t progress = static_cast<int32_t>(GetProgress());
    g_editorPlugin.down2(&progress);
  } else if (g_editorPlugin.down != nullptr) {
    g_editorPlugin.down(&line);
  }
}

void JumpEditorToLine(int32_t editorKind, int32_t line, uint32_t progress) {
  if (g_editorPlugin.jump2 != nullptr) {
    int32_t bytes = static_cast<int32_t>(progress);
    g_editorPlugin.jump2(&bytes);
  } else if (g_editorPlugin.jump != nullptr) {
    g_editorPlugin.jump(&line);
  } else {
    // The macro is written; the command that runs it goes to the editor's
    // window, which is not reachable here.
    WriteEditorJumpMacro(editorKind, line);
  }
}

void WriteEditorJumpMacro(int32_t editorKind, int32_t line) {
  if (editorKind != 1) return;
  const std::string path = JumpMacroPath(ProgramPath(g_execProgram), g_editorMacroName);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return;
  const std::string text = JumpMacroText(line);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

void CloseEditor(int32_t) {
  if (EditorPluginLoaded()) {
    if (g_editorPlugin.exit != nullptr) g_editorPlugin.exit();
    return;
  }
  // The close command would go to the editor's window; it is forgotten.
  g_editorWindow = 0;
}
