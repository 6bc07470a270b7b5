/*
 * Thin layer over POSIX file calls; most functions pass their path through ToSlashes before the
 * system sees it. The functions that replace a file follow one course: follow a link to its
 * target, create a temporary file beside it, write, sync, close, and rename over the target.
 * ReplaceFileContents does this in one call, while BeginFileReplacement hands out a stream that
 * must end in CommitFileReplacement or AbandonFileReplacement. Failures come back as false, a null
 * pointer or an empty string, and the replacement functions save errno around their clean-up.
 */
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <vector>

#include "platform/text.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Follows symbolic links, so a link whose target is missing counts as not existing in the callers.
bool StatPath(std::string_view path, struct stat& info) {
  return ::stat(ToSlashes(path).c_str(), &info) == 0;
}

bool WriteAll(int fd, std::string_view bytes) {
  // write may take only part of the bytes: of 10 with 4 written, the view keeps the last 6 for the
  // next round. Empty input succeeds without a call.
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal came before anything was written, so the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// The file a path finally names: a symbolic link is followed so that the
// replacement goes to its target and the link stays.
std::string ReplacementTarget(const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself; stat would report the target and hide that there is a link.
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

// Creates a new, empty file named stem, the process id, "-", a counter and
// suffix, never one that exists; returns its descriptor and name.
int CreateExclusiveFile(const std::string& stem, std::string_view suffix, mode_t mode, std::string& name) {
  // The process id separates running programs and the atomic counter separates threads within one.
  // Stem "a.tmp", process 41 and counter 0 give "a.tmp41-0".
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = stem + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    name += suffix;
    // O_EXCL makes the existence check and the creation one step, so two creators cannot both get
    // the same name.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Only a taken name is worth another number; other errors, such as a missing folder, end the
    // search with errno set.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Creates a new, empty file next to target; returns its descriptor and name.
int CreateTemporaryNextTo(const std::string& target, mode_t mode, std::string& name) {
  // Staying in the target's folder keeps the later rename within one file system, as rename cannot
  // cross to another.
  return CreateExclusiveFile(target + ".tmp", "", mode, name);
}

}  // namespace

bool GetFileStamp(std::string_view path, FileStamp& stamp) {
  struct stat info {};
  if (!StatPath(path, info)) return false;
  // Widened to 64 bits before multiplying; 2 s and 5 ns give 2000000005.
  stamp.lastWriteNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  stamp.size = static_cast<uint64_t>(info.st_size);
  stamp.isFolder = S_ISDIR(info.st_mode);
  return true;
}

bool FileExists(std::string_view path) {
  struct stat info {};
  return StatPath(path, info) && !S_ISDIR(info.st_mode);
}

bool FolderExists(std::string_view path) {
  struct stat info {};
  return StatPath(path, info) && S_ISDIR(info.st_mode);
}

// A symbolic link is removed itself and its target stays.
bool RemoveFile(std::string_view path) { return ::unlink(ToSlashes(path).c_str()) == 0; }

bool CreateEmptyFile(std::string_view path) {
  // O_TRUNC is left out because the kind of file is not known yet. O_NONBLOCK makes opening a FIFO
  // without a reader fail at once instead of waiting.
  const int fd = ::open(ToSlashes(path).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info{};
  // The order matters: the file is emptied only after the open descriptor has proved to be a
  // regular file.
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
  ::close(fd);
  return regular;
}

bool RenameFile(std::string_view from, std::string_view to) {
  return ::rename(ToSlashes(from).c_str(), ToSlashes(to).c_str()) == 0;
}

bool MakeFolder(std::string_view path) { return ::mkdir(ToSlashes(path).c_str(), 0777) == 0; }

std::string CurrentFolder() {
  std::vector<char> buffer(PATH_MAX);
  // ERANGE means the buffer is too small, so it doubles until the path fits; other errors, such as
  // a deleted folder, give "".
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return "";
    buffer.resize(buffer.size() * 2);
  }
  return buffer.data();
}

// The current folder belongs to the whole process, so this changes what relative paths mean in
// every thread.
bool SetCurrentFolder(std::string_view path) { return ::chdir(ToSlashes(path).c_str()) == 0; }

std::string ProgramPath() {
  char buffer[PATH_MAX];
  ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink adds no final zero and cuts long results silently, so a completely filled buffer
  // counts as failure.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return "";
  return std::string(buffer, static_cast<size_t>(length));
}

std::string ProgramFolder() {
  std::string program = ProgramPath();
  return program.empty() ? "" : FolderPart(program);
}

std::string ToSlashes(std::string_view path) {
  std::string out(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  // Adding "/" to an empty folder would turn a relative name into an absolute one.
  if (folder.empty()) return ToSlashes(name);
  std::string out = ToSlashes(folder);
  if (out.back() != '/') out += '/';
  out += ToSlashes(name);
  return out;
}

std::string FolderPart(std::string_view path) {
  size_t last = path.find_last_of("/\\");
  if (last == std::string_view::npos) return "";
  // For "/x" the part before the separator is empty, which would look like a bare name.
  if (last == 0) return "/";
  return ToSlashes(path.substr(0, last));
}

std::string FilePart(std::string_view path) {
  size_t last = path.find_last_of("/\\");
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

bool IsAbsolutePath(std::string_view path) { return !path.empty() && IsSeparator(path.front()); }

std::string NormalizePath(std::string_view path) {
  const bool absolute = IsAbsolutePath(path);
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The last part sets start to size + 1, which ends the loop; "/a/./b/../c" becomes "/a/c".
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // Only a real name can be taken back, so "a/../../b" gives "../b" and "../.." stays whole.
      if (!parts.empty() && parts.back() != "..")
        parts.pop_back();
      else if (!absolute)
        parts.push_back(part);
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  if (out.empty()) out = ".";
  return out;
}

std::string FindFileIgnoringCase(std::string_view path) {
  std::string exact = ToSlashes(path);
  struct stat info {};
  // lstat also accepts a link whose target is missing, since its name is there.
  if (::lstat(exact.c_str(), &info) == 0) return exact;
  std::string name = FilePart(exact);
  if (name.empty()) return "";
  std::string folder = FolderPart(exact);
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view candidate = entry->d_name;
    // readdir gives no fixed order, so keeping the smallest name makes the result repeatable:
    // "README" wins over "Readme".
    if (EqualsIgnoringCase(candidate, name) && (found.empty() || candidate < found))
      found = candidate;
  }
  ::closedir(dir);
  return found.empty() ? "" : JoinPath(folder, found);
}

FILE* OpenFile(std::string_view path, const char* mode) {
  // The "e" flag sets close-on-exec as the file is opened; "rb" becomes "rbe".
  std::string modeWithCloseOnExec = std::string(mode) + "e";
  return std::fopen(ToSlashes(path).c_str(), modeWithCloseOnExec.c_str());
}

bool ReadFileBytes(std::string_view path, std::string& bytes) {
  int fd = ::open(ToSlashes(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Collected apart, so a read that fails halfway leaves the caller's bytes alone.
  std::string content;
  char buffer[65536];
  bool ok = true;
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ok = false;
    if (got <= 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  ::close(fd);
  if (ok) bytes = std::move(content);
  return ok;
}

bool ReplaceFileContents(std::string_view path, std::string_view bytes) {
  const std::string target = ReplacementTarget(ToSlashes(path));
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) return false;
  std::string temporary;
  // An existing file may be private, so its replacement starts at 0600 until the old permissions
  // are set.
  int fd = CreateTemporaryNextTo(target, exists ? 0600 : 0666, temporary);
  if (fd < 0) return false;
  // Permissions go on before the bytes. Syncing before the rename keeps a crash from leaving the
  // target's name on unwritten data.
  bool ok = (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
            ::fsync(fd) == 0;
  // close stands first so that it runs even after a failure; its own error also stops the rename.
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

bool CreateUniqueFile(std::string_view folder, std::string_view prefix, std::string_view suffix, std::string& path) {
  std::string name;
  const int fd = CreateExclusiveFile(JoinPath(ToSlashes(folder), prefix), suffix, 0600, name);
  if (fd < 0) return false;
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return false;
  }
  // Set only on success, so a failure leaves the caller's path unchanged.
  path = std::move(name);
  return true;
}

bool BeginFileReplacement(std::string_view path, FileReplacement& replacement) {
  // Cleared first, so after a failed start CommitFileReplacement refuses it and
  // AbandonFileReplacement finds nothing to remove.
  replacement = FileReplacement{};
  const std::string target = ReplacementTarget(ToSlashes(path));
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && S_ISDIR(old.st_mode)) {
    // No system call failed here, so errno must be set by hand.
    errno = EISDIR;
    return false;
  }
  std::string temporary;
  int fd = CreateTemporaryNextTo(target, exists ? 0600 : 0666, temporary);
  if (fd < 0) return false;
  FILE* stream = nullptr;
  // On success the stream owns the descriptor and fclose closes it; on failure it is still ours to
  // close below.
  if (!exists || ::fchmod(fd, old.st_mode & 07777) == 0) stream = ::fdopen(fd, "wb");
  if (stream == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    errno = error;
    return false;
  }
  replacement.stream = stream;
  replacement.target = target;
  replacement.temporary = std::move(temporary);
  return true;
}

bool CommitFileReplacement(FileReplacement& replacement) {
  if (replacement.stream == nullptr) {
    errno = EBADF;
    return false;
  }
  int error = 0;
  // fflush hands the stream's buffer to the system and fsync puts it on disk, so they cannot be
  // swapped.
  if (std::fflush(replacement.stream) != 0 || ::fsync(::fileno(replacement.stream)) != 0)
    error = errno;
  // The stream is closed even after an error, and the first error is the one kept.
  if (std::fclose(replacement.stream) != 0 && error == 0) error = errno;
  replacement.stream = nullptr;
  if (error == 0 && ::rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0)
    error = errno;
  if (error != 0) ::unlink(replacement.temporary.c_str());
  // With stream and temporary both cleared, a later AbandonFileReplacement does nothing.
  replacement.temporary.clear();
  errno = error;
  return error == 0;
}

void AbandonFileReplacement(FileReplacement& replacement) {
  // Clean-up may change errno, and the caller may still want to report why it gave up.
  const int error = errno;
  if (replacement.stream != nullptr) std::fclose(replacement.stream);
  replacement.stream = nullptr;
  if (!replacement.temporary.empty()) ::unlink(replacement.temporary.c_str());
  replacement.temporary.clear();
  errno = error;
}

}  // namespace platform
