/*
 * Holds the file helpers. They convert between the program's GBK path texts and disk paths, and
 * read whole files. They replace files whole by writing a temporary sibling and renaming it over
 * the target, and clear temporaries left by dead processes. Errors are thrown as FileError with a
 * message from FileErrorText, whose leading phrase is translated. LoadFileBytes and
 * SaveFileReplacing turn those throws into results.
 */
#include "base/files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/msg.h"
#include "base/text.h"

namespace panelcraft {

// The backslashes are replaced after conversion: a GBK trail byte may be 0x5C, and replacing it in
// the GBK bytes would split a character.
fs::path PathFromText(std::string_view gbkPath) {
  std::string utf8 = GbkToUtf8(gbkPath);
  for (char& c : utf8)
    if (c == '\\') c = '/';
  return fs::path(utf8);
}

// generic_string always uses "/" as the separator.
std::string TextFromPath(const fs::path& path) { return Utf8ToGbk(path.generic_string()); }

namespace {

// The words of a file error in the interface's language (the core writes
// them in English); a phrase not listed stays as written.
constexpr std::pair<std::string_view, const char*> kFileWords[] = {
    {"cannot write", MSG_NOOP("无法写入")},     {"cannot read", MSG_NOOP("无法读取")},
    {"cannot open", MSG_NOOP("无法打开")},      {"cannot create", MSG_NOOP("无法建立")},
    {"cannot make", MSG_NOOP("无法建立")},      {"cannot list", MSG_NOOP("无法列出")},
    {"cannot copy", MSG_NOOP("无法复制")},      {"cannot rename", MSG_NOOP("无法改名")},
    {"cannot remove", MSG_NOOP("无法删除")},    {"cannot replace", MSG_NOOP("无法替换")},
    {"cannot save", MSG_NOOP("无法保存")},      {"cannot start", MSG_NOOP("无法启动")},
    {"cannot unpack", MSG_NOOP("无法解包")},    {"cannot unpack into", MSG_NOOP("无法解包到")},
    {"cannot export to", MSG_NOOP("无法导出到")}, {"cannot keep", MSG_NOOP("无法保留")},
};

// Only an exact match is translated, so "cannot unpack into" takes its own entry and never the
// shorter "cannot unpack".
std::string WhatText(std::string_view what) {
  for (const auto& [english, source] : kFileWords)
    if (what == english) return Msg::Translate(source);
  return std::string(what);
}

}  // namespace

// For "cannot read", a path and reason "No such file or directory", this gives the translated
// phrase, a space, the path, ": " and the reason.
std::string FileErrorText(std::string_view what, const fs::path& path, std::string_view reason) {
  return WhatText(what) + " " + TextFromPath(path) + ": " + std::string(reason);
}

namespace {

// Reads errno at the time of the call, so callers that close or unlink first save and restore
// errno to report the original failure.
[[noreturn]] void ThrowErrno(std::string_view what, const fs::path& path) {
  throw FileError(FileErrorText(what, path, std::strerror(errno)));
}

}  // namespace

std::string ReadFileBytes(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno("cannot open", path);
  std::string bytes;
  char buffer[65536];
  while (true) {
    // Reads in 64 KiB pieces until read returns 0 at the end of the file; EINTR is retried.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      // close may overwrite errno, so the read error is kept for the message.
      const int saved = errno;
      ::close(fd);
      errno = saved;
      ThrowErrno("cannot read", path);
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  return bytes;
}

fs::path TemporarySibling(const fs::path& path) {
  static std::atomic<unsigned> counter{0};
  fs::path tmp = path;
  // The process id and an atomic counter keep names apart across processes and threads: "a.txt"
  // may become "a.txt.~tmp1234_0".
  tmp += ".~tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
  return tmp;
}

namespace {

// The process that made a temporary file, from its name; 0 when the name is
// not one TemporarySibling makes.
pid_t TemporaryOwner(const std::string& name) {
  // "a.txt.~tmp1234_7" gives 1234; "a.~tmp_3" and any tail with characters other than digits and
  // "_" give 0.
  const size_t mark = name.rfind(".~tmp");
  if (mark == std::string::npos) return 0;
  const std::string tail = name.substr(mark + 5);
  const size_t underscore = tail.find('_');
  if (underscore == 0 || underscore == std::string::npos) return 0;
  if (tail.find_first_not_of("0123456789_") != std::string::npos) return 0;
  return static_cast<pid_t>(std::strtol(tail.substr(0, underscore).c_str(), nullptr, 10));
}

// The own process counts as running, and so does any failure of kill other than ESRCH (such as a
// process of another user), so only files of processes surely gone are removed.
bool Running(pid_t pid) { return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH; }

}  // namespace

// Directory errors end the walk silently; entries other than regular files are skipped, and a
// failed remove is not counted.
int RemoveStaleTemporaries(const fs::path& folder, bool recursive) {
  int removed = 0;
  std::error_code ec;
  auto remove = [&](const fs::directory_entry& entry) {
    std::error_code ignored;
    if (!entry.is_regular_file(ignored)) return;
    const pid_t owner = TemporaryOwner(entry.path().filename().string());
    if (owner > 0 && !Running(owner) && fs::remove(entry.path(), ignored)) ++removed;
  };
  if (recursive) {
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      remove(*it);
  } else {
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
      remove(*it);
  }
  return removed;
}

void WriteFileReplacing(const fs::path& path, std::string_view bytes) {
  const fs::path tmp = TemporarySibling(path);
  // The temporary file sits beside the target so that rename stays on one file system and replaces
  // the target in one step.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno("cannot write", path);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // write may write fewer bytes than asked, so the loop continues from done; on failure the
    // partial temporary file is removed.
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      ::unlink(tmp.c_str());
      errno = saved;
      ThrowErrno("cannot write", path);
    }
    done += static_cast<size_t>(n);
  }
  // A failing close counts as a write failure too; either way the temporary file is removed and
  // the message names the target, not the temporary.
  if (::close(fd) != 0 || ::rename(tmp.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    ThrowErrno("cannot write", path);
  }
}

void CopyFileReplacing(const fs::path& from, const fs::path& to) {
  const fs::path tmp = TemporarySibling(to);
  std::error_code ec;
  // A failed copy removes whatever temporary file it left, and the message names the source.
  if (!fs::copy_file(from, tmp, fs::copy_options::overwrite_existing, ec)) {
    std::error_code ignored;
    fs::remove(tmp, ignored);
    throw FileError(FileErrorText("cannot copy", from, ec.message()));
  }
  if (::rename(tmp.c_str(), to.c_str()) != 0) {
    const int saved = errno;
    ::unlink(tmp.c_str());
    errno = saved;
    ThrowErrno("cannot write", to);
  }
}

int64_t FileSizeOrMinusOne(const fs::path& path) {
  std::error_code ec;
  // Gives -1 for a missing path, a folder or any other entry that is not a regular file, and when
  // the size cannot be read.
  if (!fs::is_regular_file(path, ec)) return -1;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

bool DeleteFolder(const fs::path& folder) {
  std::error_code ec;
  // remove_all removes a symbolic link itself and never descends into it.
  fs::remove_all(folder, ec);
  // symlink_status is used so that a dangling link left at the path still counts as not gone.
  return !ec && !fs::exists(fs::symlink_status(folder, ec));
}

Result<std::string> LoadFileBytes(const fs::path& path) {
  // Only FileError becomes a failure; any other exception passes to the caller.
  try {
    return ReadFileBytes(path);
  } catch (const FileError& e) {
    return Result<std::string>::Failure(e.what());
  }
}

Status SaveFileReplacing(const fs::path& path, std::string_view bytes) {
  // Only FileError becomes a failure status; any other exception passes to the caller.
  try {
    WriteFileReplacing(path, bytes);
    return Status::Success();
  } catch (const FileError& e) {
    return Status::Failure(e.what());
  }
}

}  // namespace panelcraft
