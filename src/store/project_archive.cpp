/*
 * Packs the workspace "temp/" into a ZIP archive with minizip and unpacks such archives over it.
 * Pack sets target_, gathers a sorted file list with CollectFiles, streams each file into a
 * deflated entry with WriteEntry, and renames a temporary archive over the target. Unpack
 * validates every central directory entry (ListEntries) and the total size (CheckTotalSize). It
 * then walks the entries again in the same order, streaming each into a WorkspaceStaging place
 * with ExtractEntry, and commits the staging only after all of them succeeded.
 */
#include "store/project_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/files.h"
#include "base/text.h"
#include "store/entry_name.h"
#include "store/workspace_staging.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// ZIP general-purpose flag bit 11, which marks an entry name as UTF-8.
constexpr unsigned kUtf8NameFlag = 0x800;
constexpr int kDeflateLevel = 6;
constexpr size_t kPieceSize = 64 * 1024;  // files move through memory in pieces of this size

// Must be called straight after the failing call, before anything else can change errno.
std::string Reason() { return std::strerror(errno); }

// Tested before the folder branch, so hidden folders are skipped with everything in them.
bool IsHidden(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Closes a file descriptor when it goes out of scope.
struct FileCloser {
  int fd;
  // A negative descriptor means nothing was opened, so nothing is closed.
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// The month stays 0-based and the year is made four-digit by adding 1900 to the tm year.
zip_fileinfo EntryInfo(time_t mtime) {
  zip_fileinfo info{};
  struct tm local {};
  localtime_r(&mtime, &local);
  info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
  info.external_fa = 0x20;  // the archive attribute, as Windows tools write it
  return info;
}

// Adds the file at `file` to the archive under the name `name` ("temp/...").
Status WriteEntry(zipFile zip, const fs::path& file, const fs::path& name, const fs::path& archive) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::Failure(FileErrorText("cannot read", file, Reason()));
  FileCloser closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Status::Failure(FileErrorText("cannot read", file, Reason()));
  // The GBK form is tried first; only a name with no GBK form keeps UTF-8 and gets the flag.
  const auto gbkName = TryUtf8ToGbk(name.generic_string());
  const std::string entryName = gbkName ? *gbkName : name.generic_string();
  const zip_fileinfo info = EntryInfo(st.st_mtime);
  // A size at or above 0xFFFFFFFF does not fit the 32-bit fields, so ZIP64 records are requested.
  const int zip64 = static_cast<uint64_t>(st.st_size) >= 0xFFFFFFFFu ? 1 : 0;
  // Negative window bits ask zlib for raw deflate data with no zlib header, which is the form ZIP
  // entries hold.
  if (zipOpenNewFileInZip4_64(zip, entryName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kDeflateLevel,
                              0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              gbkName ? 0 : kUtf8NameFlag, zip64) != ZIP_OK)
    return Status::Failure(FileErrorText("cannot write", archive, "ZIP entry " + TextFromPath(name)));
  std::vector<char> piece(kPieceSize);
  Status written;
  // Ends at end of file (n == 0) or at the first failure; a read interrupted by a signal is
  // retried.
  while (written) {
    const ssize_t n = ::read(fd, piece.data(), piece.size());
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      written = Status::Failure(FileErrorText("cannot read", file, Reason()));
    else if (zipWriteInFileInZip(zip, piece.data(), static_cast<unsigned>(n)) != ZIP_OK)
      written = Status::Failure(FileErrorText("cannot write", archive, Reason()));
  }
  // The entry is always closed, even after a failure; a close error is reported only if nothing
  // failed earlier, so the first reason is kept.
  if (zipCloseFileInZip(zip) != ZIP_OK && written)
    written = Status::Failure(FileErrorText("cannot write", archive, Reason()));
  return written;
}

struct Entry {
  std::string name;  // checked, "temp/...", GBK or UTF-8 as stored
  bool utf8 = false;
  bool folder = false;
  uint64_t size = 0;
  fs::path relative;  // on disk, relative to the home

  // Names are shown in GBK, so a UTF-8 name is converted for messages.
  std::string Shown() const { return utf8 ? Utf8ToGbk(name) : name; }
};

bool IsUnixSymlink(const unz_file_info64& info) {
  // The upper byte of the "version made by" field gives the host; for a Unix host (3) the high 16
  // bits of the external attributes hold the file mode.
  const unsigned host = static_cast<unsigned>(info.version >> 8);
  return host == 3 && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

// minizip cannot open an archive without entries (it takes an end record at
// offset 0 for a missing one), so that case is recognised here: the whole
// file is one end-of-central-directory record with its comment.
bool IsEmptyArchive(const fs::path& path) {
  constexpr int64_t kEndRecord = 22;
  const int64_t size = FileSizeOrMinusOne(path);
  // A bare record is 22 bytes, plus a comment of at most 0xFFFF bytes.
  if (size < kEndRecord || size > kEndRecord + 0xFFFF) return false;
  const Result<std::string> bytes = LoadFileBytes(path);
  // The size is compared again with what was read, so a file that changed between the two calls is
  // not misread.
  if (!bytes || bytes->size() != static_cast<size_t>(size)) return false;
  const auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>((*bytes)[i])); };
  const auto u16 = [&](size_t i) { return at(i) | at(i + 1) << 8; };
  const auto u32 = [&](size_t i) { return u16(i) | u16(i + 2) << 16; };
  // Requires the end-record signature, zero entry counts, a zero directory size and offset, and a
  // comment length that covers every remaining byte. A bare 22-byte record has a comment length of
  // 0.
  return bytes->compare(0, 4, "PK\x05\x06") == 0 && u16(8) == 0 && u16(10) == 0 && u32(12) == 0 && u32(16) == 0 &&
         kEndRecord + u16(20) == size;
}

using ZipReader = std::unique_ptr<void, int (*)(unzFile)>;

Status Damaged(const fs::path& archive, const std::string& what) {
  return Status::Failure(FileErrorText("cannot read the project file", archive, what));
}

// Reads and checks the central directory. An entry outside the workspace
// refuses the archive; names too long for this system fail after that check.
Result<std::vector<Entry>> ListEntries(unzFile zip, const fs::path& archive) {
  std::vector<Entry> entries;
  Status fits;
  int status = unzGoToFirstFile(zip);
  for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    // The first call, with no buffer, only learns size_filename.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return Damaged(archive, "damaged central directory");
    // The name is read by the length its header gives; it carries no final zero.
    std::string stored(info.size_filename, '\0');
    if (unzGetCurrentFileInfo64(zip, &info, stored.data(), stored.size(), nullptr, 0, nullptr, 0) != UNZ_OK)
      return Damaged(archive, "damaged central directory");
    Entry entry;
    entry.utf8 = (info.flag & kUtf8NameFlag) != 0;
    entry.name = CheckedEntryName(stored, entry.utf8);
    // The first refused entry rejects the whole archive at once.
    if (entry.name.empty() || IsUnixSymlink(info)) return Status::Failure(RefusedArchiveText());
    entry.folder = entry.name.back() == '/';
    // Folder entries count no bytes toward the total.
    entry.size = entry.folder ? 0 : info.uncompressed_size;
    entry.relative = EntryPath(entry.name, entry.utf8);
    // Only the first name that is too long is kept, and it is returned only after every entry
    // passed the workspace check, so a refused entry later in the list takes precedence.
    if (Status limits = FitsNameLimits(entry.relative); !limits && fits)
      fits = Status::Failure(FileErrorText("cannot open", archive,
                                           limits.Message() + ": " + std::string(CutGbk(entry.Shown(), 80)) + "..."));
    entries.push_back(std::move(entry));
  }
  // The walk must end at the end of the list; any other status means the directory is damaged.
  if (status != UNZ_END_OF_LIST_OF_FILE) return Damaged(archive, "damaged central directory");
  if (!fits) return fits;
  return entries;
}

// The entries' total size against the limit and the free space of the home.
Status CheckTotalSize(const std::vector<Entry>& entries, uint64_t maximum, const fs::path& home,
                      const fs::path& archive) {
  uint64_t total = 0;
  // The sum saturates. Adding 10 to UINT64_MAX - 5 gives UINT64_MAX, which exceeds any limit
  // instead of wrapping to a small total.
  for (const Entry& entry : entries) total = entry.size > UINT64_MAX - total ? UINT64_MAX : total + entry.size;
  return FitsUnpackRoom(total, maximum, home, archive);
}

bool WriteAll(int fd, const char* data, size_t size) {
  // A partial write continues from the first byte not yet written.
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Streams the current entry into `target`, never more than its header says.
Status ExtractEntry(unzFile zip, const Entry& entry, const fs::path& target, const fs::path& archive) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return Damaged(archive, "damaged entry " + entry.Shown());
  // O_NOFOLLOW refuses a symbolic link at the target, and O_TRUNC clears an existing file.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    const std::string reason = Reason();
    unzCloseCurrentFile(zip);
    return Status::Failure(FileErrorText("cannot unpack", entry.relative, reason));
  }
  std::vector<char> piece(kPieceSize);
  uint64_t done = 0;
  int n = 0;
  Status extracted;
  // Stops at the end of the entry (n == 0), at a read error (n < 0) or at the first failure. n is
  // kept for the check after closing.
  while (extracted && (n = unzReadCurrentFile(zip, piece.data(), static_cast<unsigned>(piece.size()))) > 0) {
    done += static_cast<uint64_t>(n);
    // The running total is checked before writing, so bytes past the header size never reach the
    // file. With a header size of 100 and a first read of 150 bytes, nothing is written.
    if (done > entry.size)
      extracted = Damaged(archive, "entry longer than its header says: " + entry.Shown());
    else if (!WriteAll(fd, piece.data(), static_cast<size_t>(n)))
      extracted = Status::Failure(FileErrorText("cannot unpack", entry.relative, Reason()));
  }
  // Some write errors are reported only when the file is closed.
  if (::close(fd) != 0 && extracted)
    extracted = Status::Failure(FileErrorText("cannot unpack", entry.relative, Reason()));
  // Closing reports a CRC mismatch of an entry read to its end.
  const int closed = unzCloseCurrentFile(zip);
  // A read error or a failed close marks the entry damaged, but only when no earlier step had
  // failed.
  if (extracted && (n < 0 || closed != UNZ_OK)) extracted = Damaged(archive, "damaged entry " + entry.Shown());
  return extracted;
}

}  // namespace

std::string RefusedArchiveText() { return Msg::tr("文件格式不对"); }

// The limit is the smaller of `maximum` and the free space; if the free space cannot be read, only
// `maximum` applies. With a maximum of 4 GiB and 1 GiB free, the limit is 1 GiB and the message
// says "bytes free".
Status FitsUnpackRoom(uint64_t total, uint64_t maximum, const fs::path& home, const fs::path& source) {
  std::error_code ec;
  const fs::space_info space = fs::space(home, ec);
  const bool freeSpaceLimits = !ec && space.available < maximum;
  const uint64_t limit = freeSpaceLimits ? space.available : maximum;
  if (total <= limit) return Status::Success();
  return Status::Failure(FileErrorText("cannot open", source,
                                       "its files would take " + std::to_string(total) + " bytes, more than the " +
                                           std::to_string(limit) +
                                           (freeSpaceLimits ? " bytes free" : " bytes allowed")));
}

Tmakeprjfile::Tmakeprjfile(fs::path home) : home_(std::move(home)) {}

bool Tmakeprjfile::IsPackTarget(const fs::path& file) const {
  // Outside a Pack, target_ is empty and nothing is left out.
  if (target_.empty()) return false;
  std::error_code ec;
  if (fs::equivalent(file, target_, ec)) return true;
  // Temporary files beside the target are named as TemporarySibling makes them.
  const std::string temporary = target_.filename().string() + ".~tmp";
  // A temporary file matches when its name begins with "<target name>.~tmp" and it lies in the
  // target's folder.
  return file.filename().string().compare(0, temporary.size(), temporary) == 0 &&
         fs::equivalent(file.parent_path(), fs::absolute(target_).parent_path(), ec);
}

Status Tmakeprjfile::CollectFiles(const fs::path& folder) {
  const fs::path dir = home_ / folder;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  auto it = fs::directory_iterator(dir, ec);
  // A missing folder means an empty pack, not a failure.
  if (ec == std::errc::no_such_file_or_directory) return Status::Success();  // nothing there to pack
  // increment(ec) ends the loop at the first error, which is then reported below.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) entries.push_back(*it);
  if (ec) return Status::Failure(FileErrorText("cannot list", dir, ec.message()));
  // Sorting by name gives the same entry order on every pack.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (IsHidden(name)) continue;
    const fs::path relative = folder / name;
    // Tested first, because the folder and file tests that follow would look through a link.
    if (entry.is_symlink(ec)) {
      // A link is stored as the file it leads to, as ZIP tools do.
      const fs::file_status led = fs::status(entry.path(), ec);
      if (!fs::exists(led))
        return Status::Failure(FileErrorText("cannot save", entry.path(), "the symbolic link leads to nothing"));
      if (fs::is_directory(led))
        return Status::Failure(FileErrorText("cannot save", entry.path(), "it is a symbolic link to a folder"));
      if (fs::is_regular_file(led) && !IsPackTarget(entry.path())) Files.push_back(relative);
    } else if (entry.is_directory(ec)) {
      // Subfolders are added where they fall in the name order, before the entries that follow
      // them.
      if (Status listed = CollectFiles(relative); !listed) return listed;
    } else if (entry.is_regular_file(ec) && !IsPackTarget(entry.path())) {
      Files.push_back(relative);
    }
  }
  return Status::Success();
}

Status Tmakeprjfile::Pack(const fs::path& path) {
  // Files is cleared so that repeated packs do not pile up entries. target_ must be set before
  // CollectFiles, because IsPackTarget reads it.
  Files.clear();
  target_ = path;
  if (Status listed = CollectFiles("temp"); !listed) return listed;
  const fs::path tmp = TemporarySibling(path);
  zipFile zip = zipOpen64(tmp.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return Status::Failure(FileErrorText("cannot write", path, Reason()));
  Status written;
  for (const fs::path& file : Files) {
    // The file is read from below the home, but the entry is named by its relative path.
    written = WriteEntry(zip, home_ / file, file, path);
    if (!written) break;
  }
  // zipClose always runs, even after a failure, so the archive handle is released; it is also the
  // call that writes the central directory.
  if (zipClose(zip, nullptr) != ZIP_OK && written)
    written = Status::Failure(FileErrorText("cannot write", path, Reason()));
  // The target is replaced only after a complete archive was written and closed.
  if (written && ::rename(tmp.c_str(), path.c_str()) != 0)
    written = Status::Failure(FileErrorText("cannot write", path, Reason()));
  // On any failure the temporary file is removed and `path` keeps its old content.
  if (!written) ::unlink(tmp.c_str());
  return written;
}

Status Tmakeprjfile::Unpack(const fs::path& path) {
  ZipReader zip(unzOpen64(path.c_str()), &unzClose);
  if (!zip) {
    // minizip cannot open an archive with no entries, so that case is tested separately and
    // changes nothing.
    if (IsEmptyArchive(path)) return Status::Success();
    return Damaged(path, FileSizeOrMinusOne(path) < 0 ? "no such file" : "not a ZIP archive");
  }
  // Every entry is checked before anything is written.
  Result<std::vector<Entry>> entries = ListEntries(zip.get(), path);
  if (!entries) return entries.Outcome();
  if (Status fits = CheckTotalSize(*entries, MaxUnpackedBytes, home_, path); !fits) return fits;

  WorkspaceStaging staging(home_);
  // This second walk relies on minizip giving the entries in the same order as ListEntries did;
  // each step's status is checked.
  int status = unzGoToFirstFile(zip.get());
  for (const Entry& entry : *entries) {
    if (status != UNZ_OK) return Damaged(path, "damaged central directory");
    // A folder entry is only placed in the staging copy; it has no content to extract.
    Result<fs::path> target = staging.Place(entry.relative, entry.folder);
    if (!target) return target.Outcome();
    if (!entry.folder)
      if (Status extracted = ExtractEntry(zip.get(), entry, *target, path); !extracted) return extracted;
    status = unzGoToNextFile(zip.get());
  }
  // The reader is released before Commit.
  zip.reset();  // the archive may lie in the workspace that is about to be replaced
  return staging.Commit();
}

}  // namespace panelcraft
