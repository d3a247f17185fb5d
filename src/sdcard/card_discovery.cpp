/*
 * Finds removable cards through udev, reads the mount table from /proc/self/mountinfo, decides
 * whether a disk may be written, and measures a card's file system with libblkid. RemovableCards
 * filters the disks SystemTable lists, each with its partitions. OpenCardForWriting reads the
 * table again and finds the card by key and path. It repeats the safety check, unmounts the card's
 * file systems through CardAccess, confirms none remain and opens the device for writing;
 * WriteCard then runs the job on it. ReadCardFacts reads sector 0 for a prepared size and asks
 * libblkid only when there is none.
 */
#include "sdcard/card_discovery.h"

#include <blkid/blkid.h>
#include <fcntl.h>
#include <libudev.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "base/files.h"
#include "sdcard/card_writer.h"

namespace panelcraft {

namespace {

// udev returns null for a missing attribute or property; this turns it into an empty string so
// comparisons and emptiness tests work.
std::string Text(const char* p) { return p ? p : ""; }

// --- udev ---------------------------------------------------------------

struct UdevDeleter {
  // One deleter type with an overload for each udev handle type that UdevPtr wraps.
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

// Splits the kernel device number into major and minor so they can be matched against mountinfo
// entries.
DeviceNode NodeOf(udev_device* d) {
  const dev_t number = udev_device_get_devnum(d);
  return {Text(udev_device_get_devnode(d)), major(number), minor(number)};
}

// An SD card in a card slot of the machine (an "mmc" parent of type SD);
// built-in eMMC reports "MMC" and is not removable.
udev_device* SdCardParent(udev_device* d) {
  // Searches the device's ancestors for the "mmc" subsystem and accepts it only when its "type"
  // attribute reads exactly "SD".
  udev_device* mmc = udev_device_get_parent_with_subsystem_devtype(d, "mmc", nullptr);
  return mmc && Text(udev_device_get_sysattr_value(mmc, "type")) == "SD" ? mmc : nullptr;
}

// Any one signal is enough: the sysfs removable flag, a USB device among the ancestors, a USB bus
// property, an SD flash-media property, or an SD card parent.
bool IsRemovable(udev_device* d) {
  if (Text(udev_device_get_sysattr_value(d, "removable")) == "1") return true;
  if (udev_device_get_parent_with_subsystem_devtype(d, "usb", "usb_device")) return true;
  if (Text(udev_device_get_property_value(d, "ID_BUS")) == "usb") return true;
  if (Text(udev_device_get_property_value(d, "ID_DRIVE_FLASH_SD")) == "1" ||
      Text(udev_device_get_property_value(d, "ID_DRIVE_MEDIA_FLASH_SD")) == "1")
    return true;
  return SdCardParent(d) != nullptr;
}

// Prefers the database model, then the plain udev model, then "SD " plus the card's name, and
// finally the sysfs model with its trailing space padding removed.
std::string ModelOf(udev_device* d) {
  for (const char* property : {"ID_MODEL_FROM_DATABASE", "ID_MODEL"})
    if (const std::string m = Text(udev_device_get_property_value(d, property)); !m.empty()) return m;
  if (udev_device* mmc = SdCardParent(d)) return "SD " + Text(udev_device_get_sysattr_value(mmc, "name"));
  std::string model = Text(udev_device_get_sysattr_value(d, "device/model"));
  while (!model.empty() && model.back() == ' ') model.pop_back();
  return model;
}

// The prefix records which source the identity came from, for example "sd:" plus the card serial
// or "ID_SERIAL:" plus the udev serial. The device node is the last resort.
std::string IdentityOf(udev_device* d) {
  if (udev_device* mmc = SdCardParent(d))
    if (const std::string serial = Text(udev_device_get_sysattr_value(mmc, "serial")); !serial.empty())
      return "sd:" + serial;
  for (const char* property : {"ID_SERIAL", "ID_PATH"})
    if (const std::string id = Text(udev_device_get_property_value(d, property)); !id.empty())
      return std::string(property) + ":" + id;
  return "node:" + Text(udev_device_get_devnode(d));
}

class SystemTable final : public DeviceTable {
 public:
  std::vector<DiskInfo> Disks() override {
    std::vector<DiskInfo> disks;
    UdevPtr<udev> u(udev_new());
    if (!u) return disks;
    for (udev_device* d : List(u.get(), "disk")) {
      DiskInfo info;
      info.Disk = NodeOf(d);
      // The sysfs "size" attribute counts 512-byte sectors. A missing attribute reads as 0, and
      // RemovableCards then drops the disk.
      info.Size = std::strtoull(Text(udev_device_get_sysattr_value(d, "size")).c_str(), nullptr, 10) * 512;
      info.Removable = IsRemovable(d);
      info.Model = ModelOf(d);
      // The size is part of the key, so the same identity with a different capacity gets a
      // different key, and OpenCardForWriting will not match it.
      info.Key = IdentityOf(d) + "/" + std::to_string(info.Size);
      const std::string syspath = Text(udev_device_get_syspath(d));
      // The partition list is enumerated again for each disk and matched by parent syspath. Every
      // partition handle is released, whether it matched or not.
      for (udev_device* p : List(u.get(), "partition")) {
        udev_device* parent = udev_device_get_parent(p);
        if (parent && Text(udev_device_get_syspath(parent)) == syspath) info.Partitions.push_back(NodeOf(p));
        udev_device_unref(p);
      }
      // A disk without a device node is left out, but its handle is still released below.
      if (!info.Disk.Path.empty()) disks.push_back(std::move(info));
      udev_device_unref(d);
    }
    return disks;
  }

  std::vector<MountEntry> Mounts() override {
    std::string text;
    // An unreadable mount table parses as empty, so no mounts are seen.
    if (auto bytes = LoadFileBytes("/proc/self/mountinfo")) text = *bytes;
    return ParseMountInfo(text);
  }

 private:
  // The block devices of one type; the caller unrefs each.
  static std::vector<udev_device*> List(udev* u, const char* type) {
    // Each udev_device_new_from_syspath result holds its own reference, which outlives the
    // enumeration released at return.
    std::vector<udev_device*> found;
    UdevPtr<udev_enumerate> e(udev_enumerate_new(u));
    if (!e) return found;
    udev_enumerate_add_match_subsystem(e.get(), "block");
    udev_enumerate_add_match_property(e.get(), "DEVTYPE", type);
    udev_enumerate_scan_devices(e.get());
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(e.get())) {
      if (udev_device* d = udev_device_new_from_syspath(u, udev_list_entry_get_name(entry))) found.push_back(d);
    }
    return found;
  }
};

// --- mounts -------------------------------------------------------------

std::string Unescape(const std::string& field) {
  // mountinfo writes characters such as a space as a backslash and three octal digits: "\040"
  // becomes a space. Only the first digit is checked, and a backslash without room for three more
  // characters is kept as it is.
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && std::isdigit(static_cast<unsigned char>(field[i + 1]))) {
      out += static_cast<char>(std::strtol(field.substr(i + 1, 3).c_str(), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Matches by major:minor when the node has a nonzero major, or by the mount source equal to the
// node path. The disk itself counts, and so does each partition.
bool OnDisk(const MountEntry& m, const DiskInfo& disk) {
  const auto same = [&](const DeviceNode& n) {
    return (n.Major != 0 && m.Major == n.Major && m.Minor == n.Minor) || (!n.Path.empty() && m.Source == n.Path);
  };
  if (same(disk.Disk)) return true;
  return std::any_of(disk.Partitions.begin(), disk.Partitions.end(), same);
}

// The mount whose file system holds `place`: the longest mount point above
// it (the later one of equal mount points, which hides the earlier).
const MountEntry* Holding(const std::filesystem::path& place, const std::vector<MountEntry>& mounts) {
  const MountEntry* best = nullptr;
  size_t bestLength = 0;
  const std::string p = place.lexically_normal().generic_string();
  for (const MountEntry& m : mounts) {
    std::string mp = m.MountPoint;
    // A trailing slash is dropped, except on "/" itself, so "/mnt/" and "/mnt" compare alike.
    if (mp.size() > 1 && mp.back() == '/') mp.pop_back();
    // The prefix must end at a separator: "/bootx" is not under "/boot". "/" lies above every
    // place.
    const bool above = mp == "/" || p == mp || (p.size() > mp.size() && p.compare(0, mp.size(), mp) == 0 &&
                                                p[mp.size()] == '/');
    // >= lets a later entry with the same length replace an earlier one.
    if (above && (!best || mp.size() >= bestLength)) {
      best = &m;
      bestLength = mp.size();
    }
  }
  return best;
}

// --- direct access ------------------------------------------------------

class Direct final : public CardAccess {
 public:
  Status Unmount(const MountEntry& m) override {
    if (::umount2(m.MountPoint.c_str(), 0) == 0) return Status::Success();
    const int error = errno;
    std::string reason = std::strerror(error);
    if (error == EPERM) reason += " (unmounting needs root, or udisks2 from the window)";
    return Status::Failure("cannot unmount " + m.Source + " from " + m.MountPoint + ": " + reason);
  }
  Result<std::unique_ptr<BlockDevice>> Open(const DiskInfo& disk, bool writable) override {
    auto device = OpenLinuxBlockDevice(disk.Disk.Path, writable);
    // The root hint is added only when access() also reports EACCES. Other failures are returned
    // as they are.
    if (!device && ::access(disk.Disk.Path.c_str(), writable ? W_OK : R_OK) != 0 && errno == EACCES)
      return Status::Failure(device.Message() + " (raw access needs root, or udisks2 from the window)");
    return device;
  }
};

// --- libblkid -----------------------------------------------------------

struct ProbeDeleter {
  void operator()(blkid_struct_probe* p) const { blkid_free_probe(p); }
};
using Probe = std::unique_ptr<blkid_struct_probe, ProbeDeleter>;

// Probes only the window from offset with length size, looking for file-system superblocks.
// blkid_do_safeprobe returns 0 when it finds one unambiguous match; nothing found, an ambiguous
// result or an error all count as no file system.
bool HasFileSystem(int fd, uint64_t offset, uint64_t size) {
  Probe probe(blkid_new_probe());
  if (!probe || blkid_probe_set_device(probe.get(), fd, static_cast<blkid_loff_t>(offset),
                                       static_cast<blkid_loff_t>(size)) != 0)
    return false;
  blkid_probe_enable_superblocks(probe.get(), 1);
  blkid_probe_set_superblocks_flags(probe.get(), BLKID_SUBLKS_TYPE | BLKID_SUBLKS_USAGE);
  blkid_probe_filter_superblocks_usage(probe.get(), BLKID_FLTR_ONLYIN, BLKID_USAGE_FILESYSTEM);
  return blkid_do_safeprobe(probe.get()) == 0;
}

// Reads the partition table and returns the size of the first partition that lies wholly inside
// the device and holds a file system. blkid gives start and size in 512-byte sectors.
std::optional<uint64_t> FirstPartitionWithFileSystem(int fd, uint64_t deviceSize) {
  Probe probe(blkid_new_probe());
  if (!probe || blkid_probe_set_device(probe.get(), fd, 0, static_cast<blkid_loff_t>(deviceSize)) != 0)
    return std::nullopt;
  blkid_probe_enable_superblocks(probe.get(), 0);
  blkid_probe_enable_partitions(probe.get(), 1);
  if (blkid_do_safeprobe(probe.get()) != 0) return std::nullopt;
  blkid_partlist list = blkid_probe_get_partitions(probe.get());
  const int count = list ? blkid_partlist_numof_partitions(list) : 0;
  for (int i = 0; i < count; ++i) {
    blkid_partition part = blkid_partlist_get_partition(list, i);
    const uint64_t start = static_cast<uint64_t>(blkid_partition_get_start(part)) * 512;
    const uint64_t size = static_cast<uint64_t>(blkid_partition_get_size(part)) * 512;
    if (size > 0 && start + size <= deviceSize && HasFileSystem(fd, start, size)) return size;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<DeviceTable> SystemDeviceTable() { return std::make_unique<SystemTable>(); }

// Each line reads ID, parent ID, major:minor, root, mount point, optional fields up to "-", then
// the file system type and source. A line with too few fields, or without a colon in the numbers,
// is skipped.
std::vector<MountEntry> ParseMountInfo(const std::string& text) {
  std::vector<MountEntry> mounts;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string id, parent, numbers, root, point, field;
    if (!(fields >> id >> parent >> numbers >> root >> point)) continue;
    while (fields >> field && field != "-") {
    }
    std::string type, source;
    fields >> type >> source;
    MountEntry m;
    const size_t colon = numbers.find(':');
    if (colon == std::string::npos) continue;
    m.Major = static_cast<unsigned>(std::strtoul(numbers.substr(0, colon).c_str(), nullptr, 10));
    m.Minor = static_cast<unsigned>(std::strtoul(numbers.substr(colon + 1).c_str(), nullptr, 10));
    m.MountPoint = Unescape(point);
    m.Source = Unescape(source);
    mounts.push_back(std::move(m));
  }
  return mounts;
}

// Disks of size 0 are left out even when removable; these include slots without media and disks
// whose size did not read.
std::vector<DiskInfo> RemovableCards(DeviceTable& table) {
  std::vector<DiskInfo> cards;
  for (DiskInfo& d : table.Disks())
    if (d.Removable && d.Size > 0) cards.push_back(std::move(d));
  return cards;
}

// The root and /boot file systems are always protected. The home folder is taken from HOME, or
// from the password database when HOME is unset or empty.
std::vector<std::filesystem::path> SystemPlaces() {
  std::vector<std::filesystem::path> places{"/", "/boot"};
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  if (home && *home) places.emplace_back(home);
  return places;
}

// A disk is refused when it is not removable, or when the mount holding "/", "/boot" or the home
// folder lies on it or on one of its partitions.
Status CheckCardSafety(const DiskInfo& disk, const std::vector<MountEntry>& mounts,
                       const std::vector<std::filesystem::path>& systemPlaces) {
  if (!disk.Removable)
    return Status::Failure(disk.Disk.Path + " (" + disk.Model + ") is not a removable drive; it is never written");
  for (const std::filesystem::path& place : systemPlaces) {
    const MountEntry* m = Holding(place, mounts);
    if (m && OnDisk(*m, disk))
      return Status::Failure(disk.Disk.Path + " holds the system's file system " + m->MountPoint + " (for " +
                             place.generic_string() + "); it is never written");
  }
  return Status::Success();
}

std::vector<MountEntry> MountedParts(const DiskInfo& disk, const std::vector<MountEntry>& mounts) {
  std::vector<MountEntry> found;
  for (const MountEntry& m : mounts)
    if (OnDisk(m, disk)) found.push_back(m);
  return found;
}

std::unique_ptr<CardAccess> DirectCardAccess() { return std::make_unique<Direct>(); }

Result<std::unique_ptr<BlockDevice>> OpenCardForWriting(const DiskInfo& card, DeviceTable& table, CardAccess& access,
                                                        const std::vector<std::filesystem::path>& systemPlaces) {
  const std::vector<DiskInfo> disks = table.Disks();
  // Both key and node path must match, so a card swapped or moved to another node between listing
  // and writing is reported as gone.
  const auto now = std::find_if(disks.begin(), disks.end(), [&](const DiskInfo& d) {
    return d.Key == card.Key && d.Disk.Path == card.Disk.Path;
  });
  if (now == disks.end()) return Status::Failure(card.Disk.Path + ": the card is no longer there");
  if (Status safe = CheckCardSafety(*now, table.Mounts(), systemPlaces); !safe) return safe;
  // Unmount the card's own file systems, the deepest first.
  std::vector<MountEntry> mounted = MountedParts(*now, table.Mounts());
  // Later mountinfo entries are taken to be stacked on earlier ones, so the list is walked from
  // its end.
  std::reverse(mounted.begin(), mounted.end());
  for (const MountEntry& m : mounted)
    if (Status s = access.Unmount(m); !s) return s;
  // The mount table is read again to confirm that every unmount took effect before the device is
  // opened.
  if (const auto left = MountedParts(*now, table.Mounts()); !left.empty())
    return Status::Failure(now->Disk.Path + " still has " + left.front().Source + " mounted on " +
                           left.front().MountPoint + "; it is not written");
  return access.Open(*now, true);
}

CardReport WriteCard(const CardJob& job, const DiskInfo& card, DeviceTable& table, CardAccess& access,
                     const std::vector<std::filesystem::path>& systemPlaces, JobSink& sink, const StopFlag& stop) {
  auto device = OpenCardForWriting(card, table, access, systemPlaces);
  if (!device) return CardJobFailure(job, device.Outcome());
  return RunCardJob(job, **device, sink, stop);
}

// Asks libblkid first for a file system across the whole device, then for the first partition
// holding one. O_DIRECT is cleared for the probe and the descriptor's flags are restored
// afterwards.
std::optional<uint64_t> FileSystemSize(BlockDevice& device) {
  const int fd = device.ProbeDescriptor();
  if (fd < 0) return std::nullopt;
  // libblkid reads with buffers of its own: without direct I/O for the probe.
  const int flags = ::fcntl(fd, F_GETFL);
  const bool direct = flags >= 0 && (flags & O_DIRECT);
  if (direct) ::fcntl(fd, F_SETFL, flags & ~O_DIRECT);
  std::optional<uint64_t> size;
  if (HasFileSystem(fd, 0, device.Size()))
    size = device.Size();
  else
    size = FirstPartitionWithFileSystem(fd, device.Size());
  if (direct) ::fcntl(fd, F_SETFL, flags);
  return size;
}

// A prepared size wins. Otherwise the file system size is used, and 0 when neither is known.
uint64_t CardFacts::RememberedSize() const {
  if (PreparedSize) return *PreparedSize;
  return FileSystemBytes.value_or(0);
}

Result<CardFacts> ReadCardFacts(BlockDevice& device) {
  CardFacts facts;
  AlignedBuffer sector(kSectorBytes);
  // A device smaller than one sector skips the read and goes straight to the file system probe.
  if (device.Size() >= kSectorBytes) {
    if (Status s = device.Read(0, sector.span()); !s) return s;
    facts.PreparedSize = PreparedCardSize(sector.span());
  }
  if (!facts.PreparedSize) facts.FileSystemBytes = FileSystemSize(device);
  return facts;
}

}  // namespace panelcraft
