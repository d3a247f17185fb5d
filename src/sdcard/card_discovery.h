// Finding the card: the system's whole-disk block devices and its mounts
// behind DeviceTable (udev and /proc/self/mountinfo; tests give a fake),
// the safety rules that keep every other disk out of reach, and the size of a
// file system on a card (libblkid).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/result.h"
#include "base/job.h"
#include "sdcard/block_device.h"
#include "sdcard/card_writer.h"

namespace panelcraft {

// A device node of a disk or of one of its partitions.
struct DeviceNode {
  std::string Path;  // "/dev/sdb1"
  unsigned Major = 0;
  unsigned Minor = 0;
};

// A whole disk as the system lists it.
struct DiskInfo {
  DeviceNode Disk;
  std::vector<DeviceNode> Partitions;
  // Stays the same when the same medium is inserted again, wherever it lands
  // (its serial, else its port, else its node) together with its size.
  std::string Key;
  std::string Model;
  uint64_t Size = 0;  // bytes; 0 for a reader without a card
  // Removable flag, a USB disk, or an SD card (not built-in eMMC).
  bool Removable = false;
};

struct MountEntry {
  unsigned Major = 0;
  unsigned Minor = 0;
  std::string Source;      // "/dev/sdb1"
  std::string MountPoint;  // "/media/user/CARD"
};

class DeviceTable {
 public:
  virtual ~DeviceTable() = default;
  // Every whole disk, in the system's order.
  virtual std::vector<DiskInfo> Disks() = 0;
  virtual std::vector<MountEntry> Mounts() = 0;
};

// The table of this machine: udev's block devices and /proc/self/mountinfo.
std::unique_ptr<DeviceTable> SystemDeviceTable();

// Parses /proc/self/mountinfo text (mount points with their octal escapes
// undone).
std::vector<MountEntry> ParseMountInfo(const std::string& text);

// The removable disks that hold a medium, in the table's order.
std::vector<DiskInfo> RemovableCards(DeviceTable& table);

// The places whose file systems the program never writes: "/", "/boot" and
// the user's home.
std::vector<std::filesystem::path> SystemPlaces();

// Refuses a disk that is not removable, or that holds the file system of one
// of `systemPlaces`. Mounted file systems of the card itself are allowed
// here (the caller unmounts them); MountedParts lists them.
Status CheckCardSafety(const DiskInfo& disk, const std::vector<MountEntry>& mounts,
                       const std::vector<std::filesystem::path>& systemPlaces);
// The mounts on the disk or its partitions.
std::vector<MountEntry> MountedParts(const DiskInfo& disk, const std::vector<MountEntry>& mounts);

// Unmounting and opening a card: as root directly (umount2, open), through
// udisks2 for a user (in the window).
class CardAccess {
 public:
  virtual ~CardAccess() = default;
  virtual Status Unmount(const MountEntry& mount) = 0;
  virtual Result<std::unique_ptr<BlockDevice>> Open(const DiskInfo& disk, bool writable) = 0;
};

// umount2 and an exclusive open; the failure names the device and tells that
// udisks2 or root is needed when permission is lacking.
std::unique_ptr<CardAccess> DirectCardAccess();

// Everything before a write: the disk must still be there (same key), pass
// the safety checks, have its mounts unmounted (and none left), and open
// exclusively for writing.
Result<std::unique_ptr<BlockDevice>> OpenCardForWriting(const DiskInfo& card, DeviceTable& table, CardAccess& access,
                                                        const std::vector<std::filesystem::path>& systemPlaces);

// A card job from start to end on a worker: OpenCardForWriting (which may
// wait for the desktop to authorise udisks2), then RunCardJob.
CardReport WriteCard(const CardJob& job, const DiskInfo& card, DeviceTable& table, CardAccess& access,
                     const std::vector<std::filesystem::path>& systemPlaces, JobSink& sink, const StopFlag& stop);

// The size of the file system on a card: of the whole device when it holds
// one, else of the first partition that holds one (the partition's size);
// nothing when libblkid finds none.
std::optional<uint64_t> FileSystemSize(BlockDevice& device);

// What the wizard tells of a card: prepared (signature in sector 0, size
// from its header), with a file system (its size), or raw (size 0).
struct CardFacts {
  std::optional<uint64_t> FileSystemBytes;
  std::optional<uint32_t> PreparedSize;
  // The size the header gets: the file system's, the prepared size, or 0.
  uint64_t RememberedSize() const;
};
Result<CardFacts> ReadCardFacts(BlockDevice& device);

}  // namespace panelcraft
