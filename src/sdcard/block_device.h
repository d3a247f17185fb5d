// Raw access to a card: a Linux block device or an image file, written and
// read at byte offsets in whole 512-byte sectors. Reads come from the medium,
// never from a cache of what was just written, so reading back after a write
// checks what the card holds.
//
// One thread uses a device at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "base/result.h"

namespace panelcraft {

inline constexpr uint64_t kSectorBytes = 512;

// Bytes aligned for direct I/O (4096), zero-filled when made.
class AlignedBuffer {
 public:
  explicit AlignedBuffer(size_t bytes = 0);
  ~AlignedBuffer();
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  AlignedBuffer(AlignedBuffer&& other) noexcept;
  AlignedBuffer& operator=(AlignedBuffer&& other) noexcept;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }
  std::span<uint8_t> span() { return {data_, size_}; }
  std::span<const uint8_t> span() const { return {data_, size_}; }

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

class BlockDevice {
 public:
  virtual ~BlockDevice() = default;
  // The path for messages (GBK text).
  virtual std::string Name() const = 0;
  // Capacity in bytes.
  virtual uint64_t Size() const = 0;
  // Writes at `offset`; offset and length are whole sectors. Writing past
  // the end is a failure naming the device.
  virtual Status Write(uint64_t offset, std::span<const uint8_t> data) = 0;
  // Reads what the medium holds at `offset` (whole sectors): anything
  // written before reaches the medium first, and cached copies are dropped.
  virtual Status Read(uint64_t offset, std::span<uint8_t> data) = 0;
  // Makes everything written so far durable on the medium.
  virtual Status Flush() = 0;
  // A descriptor for read-only probes (libblkid), or -1 when there is none.
  virtual int ProbeDescriptor() const { return -1; }
};

// An image file of a card (it must exist; its size is the card's size).
// Uses direct I/O where the file system allows it, else writes through the
// page cache and drops it before reading back.
Result<std::unique_ptr<BlockDevice>> OpenImageFile(const std::filesystem::path& path, bool writable);

// A whole-disk block device with direct I/O; for writing opened exclusively
// (the kernel refuses while a partition of it is mounted or in use).
Result<std::unique_ptr<BlockDevice>> OpenLinuxBlockDevice(const std::filesystem::path& devnode, bool writable);

// A block device whose descriptor another party opened (udisks2); the device
// takes ownership of `fd`.
Result<std::unique_ptr<BlockDevice>> AdoptBlockDevice(int fd, const std::filesystem::path& devnode);

}  // namespace panelcraft
