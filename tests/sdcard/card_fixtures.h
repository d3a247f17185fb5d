// Cards for the card writer's tests: image files, a device that corrupts a
// sector when it is read back, and a fake device table with fake raw access
// (image files standing in for the disks, mounts the test sets).
#pragma once

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdcard/block_device.h"
#include "sdcard/card_discovery.h"
#include "support/temp_dir.h"

namespace panelcraft::test {

// An image file of `bytes`, every byte `fill`.
inline std::filesystem::path MakeImage(const std::filesystem::path& path, size_t bytes, char fill = '\xAB') {
  WriteFile(path, std::string(bytes, fill));
  return path;
}

inline std::unique_ptr<BlockDevice> OpenImage(const std::filesystem::path& path) {
  auto device = OpenImageFile(path, true);
  if (!device) throw std::runtime_error(device.Message());
  return std::move(*device);
}

// Passes everything on, but a read covering `address` returns that sector
// with one byte changed: a card that did not keep what was written.
class CorruptingDevice final : public BlockDevice {
 public:
  CorruptingDevice(std::unique_ptr<BlockDevice> inner, uint64_t address) : inner_(std::move(inner)), address_(address) {}
  std::string Name() const override { return inner_->Name(); }
  uint64_t Size() const override { return inner_->Size(); }
  Status Write(uint64_t offset, std::span<const uint8_t> data) override { return inner_->Write(offset, data); }
  Status Flush() override { return inner_->Flush(); }
  Status Read(uint64_t offset, std::span<uint8_t> data) override {
    const Status s = inner_->Read(offset, data);
    if (s && address_ >= offset && address_ < offset + data.size()) data[address_ - offset + 17] ^= 0x40;
    return s;
  }

 private:
  std::unique_ptr<BlockDevice> inner_;
  uint64_t address_;
};

inline DiskInfo Disk(const std::string& node, unsigned minorNumber, bool removable, const std::string& key,
                     uint64_t size = 1 << 20) {
  DiskInfo d;
  d.Disk = {node, 8, minorNumber};
  d.Partitions.push_back({node + "1", 8, minorNumber + 1});
  d.Key = key;
  d.Model = "Model " + key;
  d.Size = size;
  d.Removable = removable;
  return d;
}

inline MountEntry Mount(const DiskInfo& disk, const std::string& point) {
  return {disk.Partitions[0].Major, disk.Partitions[0].Minor, disk.Partitions[0].Path, point};
}

// The system as a test sets it: disks, mounts, and an image file for each
// disk node. Unmounting removes the mount unless `StickyMounts`.
class FakeSystem final : public DeviceTable, public CardAccess {
 public:
  std::vector<DiskInfo> DiskList;
  std::vector<MountEntry> MountList;
  std::map<std::string, std::filesystem::path> Images;  // by disk node
  std::vector<std::string> Unmounted;                  // mount points, in order
  bool StickyMounts = false;

  std::vector<DiskInfo> Disks() override { return DiskList; }
  std::vector<MountEntry> Mounts() override { return MountList; }
  Status Unmount(const MountEntry& m) override {
    Unmounted.push_back(m.MountPoint);
    if (!StickyMounts)
      MountList.erase(std::remove_if(MountList.begin(), MountList.end(),
                                     [&](const MountEntry& e) { return e.MountPoint == m.MountPoint; }),
                      MountList.end());
    return Status::Success();
  }
  Result<std::unique_ptr<BlockDevice>> Open(const DiskInfo& disk, bool writable) override {
    const auto it = Images.find(disk.Disk.Path);
    if (it == Images.end()) return Status::Failure("cannot open " + disk.Disk.Path + ": no image");
    return OpenImageFile(it->second, writable);
  }
};

}  // namespace panelcraft::test
