// The wizard's steps with a fake device table: "开始", arrivals (new card,
// known drives, a drive reinserted elsewhere, a prepared card, a card with a
// file system), removal, and a job's result after a removal.
#include <gtest/gtest.h>

#include "base/text.h"
#include "sdcard/card_fixtures.h"
#include "sdcard/sd_wizard.h"

namespace panelcraft {
namespace {

class SdWizardTest : public ::testing::Test {
 protected:
  // The fake serves as both the device table and the card access; before Start the table holds a
  // fixed disk and a removable stick.
  SdWizardTest() : wizard(system, system) {
    wizard.Logged = [this](const std::string& line) { log.push_back(line); };
    system.DiskList = {test::Disk("/dev/sda", 0, false, "fixed"), test::Disk("/dev/sdb", 16, true, "stick")};
  }
  // A card image put into the table at `node`.
  void Insert(const std::string& node, const std::string& key, const std::string& sector0 = "",
              size_t bytes = 65536) {
    auto image = test::MakeImage(dir / (key + ".img"), bytes, '\0');
    // Inside this block `bytes` names the file's contents and hides the size parameter, which the
    // disk added below uses again.
    if (!sector0.empty()) {
      std::string bytes = test::ReadFile(image);
      bytes.replace(0, sector0.size(), sector0);
      test::WriteFile(image, bytes);
    }
    system.DiskList.push_back(test::Disk(node, 32, true, key, bytes));
    // Without this entry Open fails with "no image", which is how an unreadable card is made.
    system.Images[node] = image;
  }
  // True when the wizard logged exactly this line.
  bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

  test::TempDir dir;
  test::FakeSystem system;
  SdWizard wizard;
  std::vector<std::string> log;
};

TEST_F(SdWizardTest, StartKnowsTheDrivesPresentAndTakesOnlyANewOne) {
  EXPECT_TRUE(wizard.StartEnabled);
  EXPECT_FALSE(wizard.FormatVisible || wizard.WriteVisible);
  ASSERT_TRUE(wizard.Arrival());  // not scanning yet: nothing happens
  EXPECT_FALSE(wizard.Card);

  wizard.Start();
  EXPECT_TRUE(wizard.Ok[0]);
  EXPECT_FALSE(wizard.StartEnabled);
  EXPECT_EQ(wizard.T2, Gbk("插入Lumetra的TF卡,等待系统识别..."));
  // Start logs the removable drives already present; the fixed disk is left out.
  EXPECT_EQ(log, std::vector<std::string>{"/dev/sdb"});  // the removable drive present

  // The stick present at "开始" reinserted on another node is not the card.
  system.DiskList[1].Disk.Path = "/dev/sdc";
  // The stick keeps its key while its node changes, and is still not taken as the card.
  ASSERT_TRUE(wizard.Arrival());
  EXPECT_FALSE(wizard.Card);

  // An all-zero image has no header and no file system, so it is reported as RAW.
  Insert("/dev/sdd", "card");
  ASSERT_TRUE(wizard.Arrival());
  ASSERT_TRUE(wizard.Card);
  EXPECT_EQ(wizard.Card->Disk.Path, "/dev/sdd");
  EXPECT_TRUE(Logged(Gbk("发现TF卡:") + "/dev/sdd (Model card)"));
  EXPECT_TRUE(Logged(Gbk("未格式化的盘(RAW)    ")));
  EXPECT_EQ(wizard.T2, Gbk("发现TF卡....."));
  EXPECT_EQ(wizard.T3, Gbk("需要格式化,请点击按钮格式化!"));
  // Without a header the size is unknown and CardSize stays 0.
  EXPECT_EQ(wizard.CardSize, 0u);
  EXPECT_TRUE(wizard.FormatVisible);
  EXPECT_FALSE(wizard.WriteVisible);
  EXPECT_NE(wizard.Question(CardJobKind::Format).find("/dev/sdd"), std::string::npos);
  EXPECT_NE(wizard.Question(CardJobKind::Format).find("Model card"), std::string::npos);
}

TEST_F(SdWizardTest, APreparedCardIsRecognisedFromSectorZero) {
  wizard.Start();
  Insert("/dev/sdc", "prepared", std::string("\x89\xA9\x8A\xD9\x15\xCD\x5B\x07", 8));  // 123456789
  ASSERT_TRUE(wizard.Arrival());
  EXPECT_EQ(wizard.CardSize, 123456789u);
  EXPECT_EQ(wizard.T2, Gbk("发现LMX盘,大小:123456789字节"));
  EXPECT_TRUE(Logged(Gbk("LMX盘大小：123456789")));
  EXPECT_EQ(wizard.T3, Gbk("不需要格式化"));
  EXPECT_FALSE(wizard.FormatVisible);
  EXPECT_TRUE(wizard.WriteVisible);
  // "格式化" would write the size remembered from the header.
  EXPECT_EQ(wizard.PlanFormat().CardSize, 123456789u);
}

TEST_F(SdWizardTest, ACardWithAFileSystemNeedsFormattingAndKeepsItsSize) {
  if (!std::filesystem::exists("/usr/sbin/mke2fs") && !std::filesystem::exists("/sbin/mke2fs"))
    GTEST_SKIP() << "mke2fs (e2fsprogs) is not installed";
  wizard.Start();
  // A 1 MiB image gives mke2fs room for an ext2 file system.
  Insert("/dev/sdc", "ext2", "", 1 << 20);
  const std::string image = system.Images["/dev/sdc"].string();
  ASSERT_EQ(std::system(("PATH=$PATH:/usr/sbin:/sbin mke2fs -q -F -t ext2 '" + image + "' >/dev/null 2>&1").c_str()), 0);
  ASSERT_TRUE(wizard.Arrival());
  // CardSize is the disk's 1048576 bytes; the log writes the same size grouped by commas.
  EXPECT_EQ(wizard.CardSize, 1048576u);
  EXPECT_TRUE(Logged(Gbk("大小：1,048,576")));
  EXPECT_TRUE(Logged(Gbk("类型：标准U盘或SD卡")));
  EXPECT_EQ(wizard.T2, Gbk("发现带有文件系统的TF卡(大小:1048576字节),需要格式化"));
  EXPECT_TRUE(wizard.FormatVisible);
  EXPECT_FALSE(wizard.WriteVisible);
  EXPECT_EQ(wizard.PlanFormat().CardSize, 1048576u);
}

TEST_F(SdWizardTest, RemovalResetsAndAnOlderJobNoLongerChangesTheState) {
  wizard.Start();
  Insert("/dev/sdc", "card");
  ASSERT_TRUE(wizard.Arrival());
  // The session is taken before the removal, so the report below belongs to an older session.
  const uint64_t session = wizard.Session();
  wizard.WriteStarted();
  EXPECT_FALSE(wizard.WriteEnabled);
  // Removal undoes Start and WriteStarted: buttons, texts and step marks return to their first
  // values.
  wizard.Removal();
  EXPECT_TRUE(wizard.StartEnabled);
  EXPECT_FALSE(wizard.Scanning || wizard.Card || wizard.FormatVisible || wizard.WriteVisible);
  EXPECT_TRUE(wizard.WriteEnabled);
  EXPECT_TRUE(wizard.T2.empty() && wizard.T3.empty() && wizard.T4.empty());
  EXPECT_EQ(wizard.Ok, (std::array<bool, 4>{}));
  CardReport done;
  done.StepText = Gbk("格式化LMX盘:0字节");
  // A result from the older session leaves the reset state as it is.
  wizard.FormatDone(done, session);
  EXPECT_TRUE(wizard.T3.empty());
  EXPECT_FALSE(wizard.WriteVisible);
  // Not scanning after the reset: the card coming back is not taken.
  ASSERT_TRUE(wizard.Arrival());
  EXPECT_FALSE(wizard.Card);
}

TEST_F(SdWizardTest, AnUnreadableCardIsReported) {
  wizard.Start();
  // This disk has no image in the fake, so opening it fails and Arrival returns a failure naming
  // the node.
  system.DiskList.push_back(test::Disk("/dev/sdc", 32, true, "no image"));
  const Status s = wizard.Arrival();
  EXPECT_FALSE(s);
  EXPECT_NE(s.Message().find("/dev/sdc"), std::string::npos);
  EXPECT_FALSE(wizard.FormatVisible || wizard.WriteVisible);
}

}  // namespace
}  // namespace panelcraft
