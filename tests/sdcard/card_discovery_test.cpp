// Finding the card and keeping every other disk out of reach: the mount
// table, the refusals, the steps before a write (with a fake device table
// and fake raw access over image files), and file system sizes (libblkid on
// images made with mke2fs).
#include <gtest/gtest.h>

#include <fstream>

#include "sdcard/card_discovery.h"
#include "sdcard/card_fixtures.h"

namespace panelcraft {
namespace {

TEST(CardDiscoveryTest, ParsesMountInfo) {
  // The second line has optional fields (shared:20 master:3) before the " - " separator. Its mount
  // point also has the escape \040, which must come out as a space.
  const auto mounts = ParseMountInfo(
      "22 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw\n"
      "40 22 8:17 / /media/user/MY\\040CARD rw,nosuid shared:20 master:3 - vfat /dev/sdb1 rw\n"
      "41 22 0:5 / /proc rw - proc proc rw\n");
  ASSERT_EQ(mounts.size(), 3u);
  // The major and minor numbers come from the "8:17" field, and the source comes from the field
  // after the file system type.
  EXPECT_EQ(mounts[1].Major, 8u);
  EXPECT_EQ(mounts[1].Minor, 17u);
  EXPECT_EQ(mounts[1].MountPoint, "/media/user/MY CARD");
  EXPECT_EQ(mounts[1].Source, "/dev/sdb1");
  EXPECT_EQ(mounts[0].MountPoint, "/");
}

TEST(CardDiscoveryTest, RefusesDisksThatAreNotRemovableOrHoldTheSystem) {
  const DiskInfo card = test::Disk("/dev/sdb", 16, true, "card");
  const DiskInfo fixed = test::Disk("/dev/sda", 0, false, "fixed");
  // These places are protected. A card that holds any of them, or a file system mounted at or
  // above one of them, must be refused.
  const std::vector<std::filesystem::path> places{"/", "/boot", "/home/user"};
  // The root file system is on the fixed disk, so each card case is judged only by the card's own
  // mounts.
  const MountEntry rootElsewhere = test::Mount(fixed, "/");
  const struct {
    const char* name;
    DiskInfo disk;
    std::vector<MountEntry> mounts;
    bool allowed;
  } cases[] = {
      {"not removable", fixed, {}, false},
      {"removable, nothing mounted", card, {rootElsewhere}, true},
      {"its own file system mounted (unmounted before writing)", card,
       {rootElsewhere, test::Mount(card, "/media/user/CARD")}, true},
      {"holds /", card, {test::Mount(card, "/")}, false},
      {"holds /boot", card, {rootElsewhere, test::Mount(card, "/boot")}, false},
      {"holds the home's file system", card, {rootElsewhere, test::Mount(card, "/home")}, false},
      {"the whole disk mounted as the home", card,
       {rootElsewhere, {8, 16, "/dev/sdb", "/home/user"}}, false},
  };
  for (const auto& c : cases) {
    const Status s = CheckCardSafety(c.disk, c.mounts, places);
    EXPECT_EQ(s.Ok(), c.allowed) << c.name << ": " << s.Message();
    if (!c.allowed) {
      // Every refusal names the disk's path.
      EXPECT_NE(s.Message().find(c.disk.Disk.Path), std::string::npos) << c.name;
    }
  }
}

TEST(CardDiscoveryTest, BeforeWritingUnmountsTheCardAndOpensItOnlyWhenNothingIsLeftMounted) {
  test::TempDir dir;
  const std::vector<std::filesystem::path> places{"/", "/boot", "/home/user"};
  // The fake system serves as both the device table and the raw access, which is why it is passed
  // twice below. Each device path maps to a 64 KiB image file.
  const auto make = [&](test::FakeSystem& system) {
    system.DiskList = {test::Disk("/dev/sda", 0, false, "fixed"), test::Disk("/dev/sdb", 16, true, "card")};
    system.MountList = {test::Mount(system.DiskList[0], "/"), test::Mount(system.DiskList[1], "/media/user/CARD")};
    system.Images["/dev/sdb"] = test::MakeImage(dir / "card.img", 65536);
    system.Images["/dev/sda"] = test::MakeImage(dir / "fixed.img", 65536);
  };
  {
    test::FakeSystem system;
    make(system);
    auto device = OpenCardForWriting(system.DiskList[1], system, system, places);
    ASSERT_TRUE(device) << device.Message();
    // The card's own file system is unmounted before the device is opened.
    EXPECT_EQ(system.Unmounted, std::vector<std::string>{"/media/user/CARD"});
  }
  {
    test::FakeSystem system;  // the unmount did not take
    make(system);
    // With sticky mounts, unmounting leaves the mount in place. Opening must then fail, and the
    // message must name the mount point.
    system.StickyMounts = true;
    auto device = OpenCardForWriting(system.DiskList[1], system, system, places);
    ASSERT_FALSE(device);
    EXPECT_NE(device.Message().find("/media/user/CARD"), std::string::npos) << device.Message();
  }
  {
    test::FakeSystem system;  // the fixed disk is never unmounted or opened
    make(system);
    auto device = OpenCardForWriting(system.DiskList[0], system, system, places);
    ASSERT_FALSE(device);
    // The fixed disk is refused before any unmount is tried.
    EXPECT_TRUE(system.Unmounted.empty());
  }
  {
    test::FakeSystem system;  // another medium in the same place since it was found
    make(system);
    DiskInfo found = system.DiskList[1];
    // Only the table's Key changes, so the card found earlier no longer matches the table. It must
    // be refused before anything is unmounted.
    system.DiskList[1].Key = "another card";
    auto device = OpenCardForWriting(found, system, system, places);
    ASSERT_FALSE(device);
    EXPECT_TRUE(system.Unmounted.empty());
  }
}

TEST(CardDiscoveryTest, FileSystemSizeOfAWholeDeviceOrItsFirstPartition) {
  if (!std::filesystem::exists("/usr/sbin/mke2fs") && !std::filesystem::exists("/sbin/mke2fs"))
    GTEST_SKIP() << "mke2fs (e2fsprogs) is not installed";
  test::TempDir dir;
  const auto whole = test::MakeImage(dir / "whole.img", 4 << 20, '\0');
  ASSERT_EQ(std::system(("PATH=$PATH:/usr/sbin:/sbin mke2fs -q -F -t ext2 '" + whole.string() + "' >/dev/null 2>&1").c_str()), 0);
  const auto parted = test::MakeImage(dir / "parted.img", 4 << 20, '\0');
  // The second file system starts 1 MiB into the image and has 2048 blocks, which the case below
  // expects to measure 2 MiB.
  ASSERT_EQ(std::system(("PATH=$PATH:/usr/sbin:/sbin mke2fs -q -F -t ext2 -E offset=1048576 '" + parted.string() +
                         "' 2048 >/dev/null 2>&1").c_str()), 0);
  {
    // One DOS partition: type 0x83 from sector 2048, 4096 sectors.
    std::fstream f(parted, std::ios::in | std::ios::out | std::ios::binary);
    // This is a little-endian MBR entry. Byte 4 is type 0x83, bytes 8 to 11 give start sector
    // 0x800 = 2048 (2048 x 512 = 1 MiB, the offset above), and bytes 12 to 15 give 0x1000 = 4096
    // sectors.
    const char entry[16] = {0, 0, 0, 0, '\x83', 0, 0, 0, 0, 8, 0, 0, 0, 16, 0, 0};
    // The first partition entry is at byte 446, and the 55 AA signature at byte 510 makes the
    // table valid.
    f.seekp(446);
    f.write(entry, 16);
    f.seekp(510);
    f.write("\x55\xAA", 2);
  }
  const auto blank = test::MakeImage(dir / "blank.img", 4 << 20, '\0');
  const struct {
    std::filesystem::path image;
    std::optional<uint64_t> size;
  } cases[] = {{whole, 4 << 20}, {parted, 2 << 20}, {blank, std::nullopt}};
  for (const auto& c : cases) {
    auto device = test::OpenImage(c.image);
    EXPECT_EQ(FileSystemSize(*device), c.size) << c.image;
    const Result<CardFacts> facts = ReadCardFacts(*device);
    ASSERT_TRUE(facts);
    // When no file system is found, the remembered size is 0.
    EXPECT_EQ(facts->RememberedSize(), c.size.value_or(0));
  }
}

}  // namespace
}  // namespace panelcraft
