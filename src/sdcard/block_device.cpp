/*
 * Implements raw card access through a Linux file descriptor, for either an image file or a whole
 * block device. OpenImageFile, OpenLinuxBlockDevice and AdoptBlockDevice all end in Wrap, which
 * checks the file type, measures the capacity and gives the descriptor to an FdBlockDevice. Write
 * and Read first require whole sectors inside that capacity. When direct I/O needs an aligned
 * buffer they copy through a reused bounce buffer, and Transfer loops pread or pwrite until every
 * byte has moved. If the kernel rejects direct I/O partway through, the descriptor switches to the
 * page cache: writes then mark the device dirty, and reads flush and drop the cache before
 * reading.
 */
#include "sdcard/block_device.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "base/files.h"

namespace panelcraft {

namespace {

// Buffers are aligned to 4096 bytes. Aligned also requires the length to be a whole number of
// 512-byte sectors.
constexpr size_t kAlignment = 4096;

std::string Reason(int error) { return std::strerror(error); }

// For example, an address that is a multiple of 4096 with length 1024 passes. The same address
// with length 1000 does not, and neither does a heap address offset by 16.
bool Aligned(const void* p, size_t length) {
  return reinterpret_cast<uintptr_t>(p) % kAlignment == 0 && length % kSectorBytes == 0;
}

// A card behind a file descriptor: a block device or an image file. Direct
// I/O is used while the kernel accepts it; when it refuses (a file system
// without it, a device with larger logical blocks) the descriptor falls back
// to the page cache, which Read flushes and drops before it reads.
class FdBlockDevice final : public BlockDevice {
 public:
  FdBlockDevice(int fd, std::filesystem::path path, uint64_t size, bool blockDevice)
      : fd_(fd), path_(std::move(path)), size_(size), blockDevice_(blockDevice) {
    // Taken from the descriptor's actual flags, because OpenDirect may have opened it without
    // O_DIRECT.
    direct_ = (::fcntl(fd_, F_GETFL) & O_DIRECT) != 0;
  }
  ~FdBlockDevice() override {
    // Writes that went through the page cache and were never flushed are synced before the
    // descriptor is closed.
    if (dirty_) ::fdatasync(fd_);
    ::close(fd_);
  }

  std::string Name() const override { return TextFromPath(path_); }
  uint64_t Size() const override { return size_; }
  int ProbeDescriptor() const override { return fd_; }

  Status Write(uint64_t offset, std::span<const uint8_t> data) override {
    if (Status s = CheckRange("cannot write", offset, data.size()); !s) return s;
    const uint8_t* from = data.data();
    // Direct I/O on an unaligned caller buffer goes through bounce_, which is 4096-aligned.
    if (direct_ && !Aligned(from, data.size())) {
      Bounce(data.size());
      std::memcpy(bounce_.data(), data.data(), data.size());
      from = bounce_.data();
    }
    // Transfer takes a mutable pointer for both directions; when writing it only reads from it.
    const Status written = Transfer(true, offset, const_cast<uint8_t*>(from), data.size());
    // Direct writes bypass the cache, so only cached writes need a later fdatasync. Transfer also
    // sets dirty_ itself when it leaves direct I/O partway through.
    if (written && !direct_) dirty_ = true;
    return written;
  }

  Status Read(uint64_t offset, std::span<uint8_t> data) override {
    if (Status s = CheckRange("cannot read", offset, data.size()); !s) return s;
    // Without direct I/O, pending writes are synced first and the cached pages dropped, so the
    // pread below asks the medium rather than returning what was just written.
    if (!direct_) {
      if (Status s = Flush(); !s) return s;
      DropCache();
    }
    if (direct_ && !Aligned(data.data(), data.size())) {
      Bounce(data.size());
      const Status read = Transfer(false, offset, bounce_.data(), data.size());
      // The caller's buffer is only filled when the whole read succeeded.
      if (read) std::memcpy(data.data(), bounce_.data(), data.size());
      return read;
    }
    return Transfer(false, offset, data.data(), data.size());
  }

  Status Flush() override {
    if (::fdatasync(fd_) != 0) return Failure("cannot flush", errno);
    dirty_ = false;
    return Status::Success();
  }

 private:
  Status Failure(std::string_view what, int error) const {
    return Status::Failure(FileErrorText(what, path_, Reason(error)));
  }

  // Offset and length must be whole sectors. The range test uses size_ - offset so offset + length
  // cannot overflow; on a 1024-byte card, offset 1024 with length 512 fails because 512 > 0.
  Status CheckRange(std::string_view what, uint64_t offset, size_t length) const {
    if (offset % kSectorBytes != 0 || length % kSectorBytes != 0)
      return Status::Failure(FileErrorText(what, path_, "not whole sectors at " + std::to_string(offset)));
    if (offset > size_ || length > size_ - offset)
      return Status::Failure(FileErrorText(what, path_,
                                           "bytes " + std::to_string(offset) + " to " + std::to_string(offset + length) +
                                               " lie beyond the end of the card (" + std::to_string(size_) +
                                               " bytes)"));
    return Status::Success();
  }

  // The buffer only grows, and growing replaces it with a fresh zeroed one, so bytes beyond the
  // current length are never relied on.
  void Bounce(size_t bytes) {
    if (bounce_.size() < bytes) bounce_ = AlignedBuffer(bytes);
  }

  // The page cache's copies of the device, so the next read asks the medium.
  void DropCache() {
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_DONTNEED);
    if (blockDevice_) ::ioctl(fd_, BLKFLSBUF, 0);  // needs CAP_SYS_ADMIN; the advice above is the rest
  }

  // Loops because pread and pwrite may move fewer bytes than asked. EINTR retries the same range.
  // EINVAL under direct I/O drops O_DIRECT and retries through the cache. A zero return means the
  // file or device ended before the range did.
  Status Transfer(bool write, uint64_t offset, uint8_t* p, size_t length) {
    size_t done = 0;
    while (done < length) {
      const off_t at = static_cast<off_t>(offset + done);
      const ssize_t n = write ? ::pwrite(fd_, p + done, length - done, at) : ::pread(fd_, p + done, length - done, at);
      if (n > 0) {
        done += static_cast<size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EINVAL && direct_ && LeaveDirectIo()) {
        // The rest of this write lands in the page cache, so Flush or the destructor must sync it.
        if (write) dirty_ = true;
        continue;
      }
      if (n == 0) return Status::Failure(FileErrorText(write ? "cannot write" : "cannot read", path_,
                                                       "the card ended at byte " + std::to_string(at)));
      return Failure(write ? "cannot write" : "cannot read", errno);
    }
    return Status::Success();
  }

  // Clears O_DIRECT on the open descriptor. It returns false when the flags cannot be read or
  // changed, so the EINVAL becomes a failure.
  bool LeaveDirectIo() {
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_DIRECT) != 0) return false;
    direct_ = false;
    return true;
  }

  // Owned: closed by the destructor.
  int fd_;
  std::filesystem::path path_;
  // Fixed at open; CheckRange measures every request against it.
  uint64_t size_;
  // Only block devices get the BLKFLSBUF buffer flush in DropCache.
  bool blockDevice_;
  bool direct_ = false;
  // True while writes sit in the page cache without an fdatasync.
  bool dirty_ = false;
  // Reused across calls; see Bounce.
  AlignedBuffer bounce_;
};

// Opens with direct I/O, or without where the file system refuses it.
int OpenDirect(const std::filesystem::path& path, int flags) {
  // O_CLOEXEC keeps the descriptor out of child processes. EINVAL is the refusal of O_DIRECT, so
  // only that error retries without it.
  int fd = ::open(path.c_str(), flags | O_DIRECT | O_CLOEXEC);
  if (fd < 0 && errno == EINVAL) fd = ::open(path.c_str(), flags | O_CLOEXEC);
  return fd;
}

// Closes fd on every failure as well, so the descriptor is handed over whatever the outcome.
Result<std::unique_ptr<BlockDevice>> Wrap(int fd, const std::filesystem::path& path, bool wantBlockDevice) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::Failure(FileErrorText("cannot open", path, Reason(error)));
  }
  const bool isBlock = S_ISBLK(st.st_mode);
  // An image must be a regular file, and a device must be a block device. A regular file passed as
  // a device, or a directory as an image, is refused.
  if (isBlock != wantBlockDevice || (!isBlock && !S_ISREG(st.st_mode))) {
    ::close(fd);
    return Status::Failure(
        FileErrorText("cannot open", path, wantBlockDevice ? "not a block device" : "not an image file"));
  }
  // A block device's st_size does not give its capacity, so BLKGETSIZE64 replaces it for devices.
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (isBlock && ::ioctl(fd, BLKGETSIZE64, &size) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::Failure(FileErrorText("cannot read the size of", path, Reason(error)));
  }
  return std::unique_ptr<BlockDevice>(std::make_unique<FdBlockDevice>(fd, path, size, isBlock));
}

}  // namespace

// size() reports the requested bytes while the allocation rounds up to whole 4096-byte blocks:
// 1000 allocates 4096, 4097 allocates 8192. Zero allocates nothing and data() stays null.
AlignedBuffer::AlignedBuffer(size_t bytes) : size_(bytes) {
  if (bytes == 0) return;
  const size_t rounded = (bytes + kAlignment - 1) / kAlignment * kAlignment;
  data_ = static_cast<uint8_t*>(std::aligned_alloc(kAlignment, rounded));
  if (!data_) throw std::bad_alloc();
  // The whole rounded allocation is zeroed, including the tail past size().
  std::memset(data_, 0, rounded);
}

AlignedBuffer::~AlignedBuffer() { std::free(data_); }

AlignedBuffer::AlignedBuffer(AlignedBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

// The self-move guard keeps the buffer from freeing its own memory.
AlignedBuffer& AlignedBuffer::operator=(AlignedBuffer&& other) noexcept {
  if (this != &other) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

Result<std::unique_ptr<BlockDevice>> OpenImageFile(const std::filesystem::path& path, bool writable) {
  const int fd = OpenDirect(path, writable ? O_RDWR : O_RDONLY);
  if (fd < 0) return Status::Failure(FileErrorText("cannot open", path, Reason(errno)));
  return Wrap(fd, path, false);
}

Result<std::unique_ptr<BlockDevice>> OpenLinuxBlockDevice(const std::filesystem::path& devnode, bool writable) {
  // O_EXCL on a block device: no one else (a mount, another writer) has it.
  // Reading (a probe) works beside a mount.
  const int fd = OpenDirect(devnode, writable ? O_RDWR | O_EXCL : O_RDONLY);
  // errno is saved before building the message, since later calls may change it.
  if (fd < 0) {
    const int error = errno;
    return Status::Failure(FileErrorText("cannot open", devnode,
                                         error == EBUSY ? "the device is in use (mounted or opened by another program)"
                                                        : Reason(error)));
  }
  return Wrap(fd, devnode, true);
}

// The descriptor is owned from here on: Wrap closes it if it is not a block device or its size
// cannot be read.
Result<std::unique_ptr<BlockDevice>> AdoptBlockDevice(int fd, const std::filesystem::path& devnode) {
  return Wrap(fd, devnode, true);
}

}  // namespace panelcraft
