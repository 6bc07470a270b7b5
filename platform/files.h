// Files and paths. Every function that takes a path accepts both "/" and "\"
// as separators (settings and tables written on other desktops use "\");
// paths built here always use "/".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace platform {

struct FileStamp {
  int64_t lastWriteNs = 0;  // last write, nanoseconds since 1970-01-01 UTC
  uint64_t size = 0;        // bytes
  bool isFolder = false;
};

// Last-write time and size from the folder entry, without opening the
// file. False (stamp unchanged) when the path does not exist.
bool GetFileStamp(std::string_view path, FileStamp& stamp);

// True when the path names an existing file (anything but a folder) or an
// existing folder.
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);

// Removes a file (not a folder). False when it could not be removed.
bool RemoveFile(std::string_view path);

// Creates an empty file, or empties an existing regular one, as a marker
// that another program waits to see deleted. A symbolic link as the last part
// of the path is not followed, and anything but a regular file (a FIFO, a
// device) is refused without blocking. False when nothing was created.
bool CreateEmptyFile(std::string_view path);

// Renames or moves a file; an existing file at the new path is replaced.
bool RenameFile(std::string_view from, std::string_view to);

// Creates one folder (its parent must exist). False when it could not be
// created, also when it exists already.
bool MakeFolder(std::string_view path);

// The current folder ("" when it cannot be read), and changing it.
std::string CurrentFolder();
bool SetCurrentFolder(std::string_view path);

// The running program's file and its folder, from /proc/self/exe
// ("" when that cannot be read).
std::string ProgramPath();
std::string ProgramFolder();

// The path with every "\" turned into "/".
std::string ToSlashes(std::string_view path);

// folder + "/" + name; the name alone when folder is empty, no second "/"
// when folder already ends in a separator.
std::string JoinPath(std::string_view folder, std::string_view name);

// The folder part of a path without its final separator ("" for a bare
// name, "/" for a file in the root), and the part after the last separator.
std::string FolderPart(std::string_view path);
std::string FilePart(std::string_view path);

// True when the path starts with a separator.
bool IsAbsolutePath(std::string_view path);

// Lexical clean-up: "/" separators, no empty or "." parts, ".." taken back
// against the part before it (kept at the start of a relative path,
// dropped at the root). The empty relative path is ".".
std::string NormalizePath(std::string_view path);

// The path itself when it exists; otherwise the entry of its folder whose
// name equals its last part ignoring the case of A-Z (the first in byte
// order when several do). "" when there is none.
std::string FindFileIgnoringCase(std::string_view path);

// fopen with the separators above; the stream is not inherited by programs
// the process starts. Null when the file cannot be opened.
FILE* OpenFile(std::string_view path, const char* mode);

// Reads the whole file into bytes. False (bytes unchanged) on failure.
bool ReadFileBytes(std::string_view path, std::string& bytes);

// Replaces the file's contents with bytes, or creates it: the bytes go to a
// temporary file in the same folder that is renamed over the original, so a
// failed write leaves the old file whole. Keeps the old file's permissions;
// a symbolic link stays a link to the replaced file. False on failure.
bool ReplaceFileContents(std::string_view path, std::string_view bytes);

// Creates a new, empty file in folder ("" the current one) that only this
// user can read and write, named prefix, a part no other file there has yet,
// and suffix: a scratch file of its own, also beside other instances of the
// program. Its path goes to path; the caller removes it. False (errno set,
// nothing created) when the folder does not take it.
bool CreateUniqueFile(std::string_view folder, std::string_view prefix, std::string_view suffix, std::string& path);

// A file rewritten through a stream: the bytes go to a temporary file in the
// target's folder, which replaces the target only when everything was written.
struct FileReplacement {
  FILE* stream = nullptr;  // the temporary file, open for writing
  std::string target;      // the file to replace (a symbolic link followed)
  std::string temporary;   // the temporary file's path
};

// Creates the temporary file and opens its stream. A new file gets 0666 less
// the umask, a replaced one keeps its permissions. False (errno set, nothing
// created) when the folder does not take it.
bool BeginFileReplacement(std::string_view path, FileReplacement& replacement);

// Flushes, syncs and closes the stream, then renames the temporary file over
// the target. On any failure the temporary file is removed, the target stays
// as it was and the result is false with errno of the failing step.
bool CommitFileReplacement(FileReplacement& replacement);

// Closes the stream and removes the temporary file; the target stays as it
// was. errno is kept.
void AbandonFileReplacement(FileReplacement& replacement);

}  // namespace platform
