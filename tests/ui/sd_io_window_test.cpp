// The card writer's window on the offscreen platform, with a fake device
// table whose disks are image files: "开始", a card's arrival, "格式化" and
// "数据写入" after the question, and a removal that stops a running write.
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/global.h"
#include "base/text.h"
#include "sdcard/card_fixtures.h"
#include "ui/sdcard/drive_notices.h"
#include "ui/sdcard/sd_io_window.h"
#include "ui/gbk.h"
#include "ui/qt_messages.h"
#include "ui/workbench_fixture.h"

using namespace panelcraft;
using namespace panelcraft::ui;
namespace fs = std::filesystem;

// Each slot starts from a fresh temporary home, fixture and fake device table, so no card image or
// answer carries over from one test to the next.
class SdIoWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<test::WorkbenchFixture> f_;
  std::unique_ptr<DriveNotices> drives_;
  test::FakeSystem system_;
  SdIoWindow* sd_ = nullptr;
  // The message hook sorts each text by kind: questions go to asked_, plain notices to shown_,
  // both converted from GBK so they compare with the QString literals.
  QStringList shown_, asked_;
  bool answer_ = false;

  fs::path Home() const { return ToPath(dir_->path()); }
  fs::path Image() const { return Home() / "card.img"; }
  std::string Card() const { return test::ReadFile(Image()); }
  // Polls the workbench's job runner for up to 20 seconds; format and write run as jobs, so their
  // results are only seen after this returns.
  void WaitForJob() { QTRY_VERIFY_WITH_TIMEOUT(!f_->Bench().Jobs.Busy(), 20000); }

  // "开始", then the card arrives: a raw image at /dev/sdc.
  void StartAndInsert(size_t bytes) {
    sd_->StartButton->click();
    // The disk entry and its image must exist before Arrived is emitted, because the window reads
    // the device table when it handles the notice.
    system_.DiskList.push_back(test::Disk("/dev/sdc", 32, true, "card", bytes));
    system_.Images["/dev/sdc"] = test::MakeImage(Image(), bytes);
    emit drives_->Arrived();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    shown_.clear();
    asked_.clear();
    answer_ = false;
    f_ = std::make_unique<test::WorkbenchFixture>(Home());
    f_->Messages.Answer = [this](const std::string& text, bool question) {
      (question ? asked_ : shown_) << FromGbk(text);
      // A plain notice always returns false; a question returns answer_, so the first format click
      // is declined and the second, after answer_ is set, goes ahead.
      return question && answer_;
    };
    drives_ = std::make_unique<DriveNotices>();
    system_ = test::FakeSystem();
    system_.DiskList = {test::Disk("/dev/sda", 0, false, "fixed"), test::Disk("/dev/sdb", 16, true, "stick")};
    sd_ = f_->Add<SdIoWindow>("sdio", *drives_, system_, system_);
    f_->Area.show();
  }
  void cleanup() {
    // The fixture goes first because the window it owns was given *drives_ and system_ by
    // reference.
    f_.reset();
    drives_.reset();
    dir_.reset();
  }

  void formatAndWriteACard() {
    QCOMPARE(sd_->Memo1->toPlainText(), QString("Memo1"));
    QCOMPARE(sd_->Texts[0]->text(), QString("请拔下所有USB存储设备，包含Lumetra的TF卡，然后点击开始按钮"));
    QVERIFY(sd_->FormatButton->isHidden() && sd_->WriteButton->isHidden());
    StartAndInsert(1 << 20);
    QCOMPARE(sd_->Marks[0]->text(), QString("OK"));
    QVERIFY(!sd_->StartButton->isEnabled());
    QVERIFY(sd_->Memo1->toPlainText().contains("/dev/sdb"));
    QVERIFY(sd_->Memo1->toPlainText().contains("发现TF卡:/dev/sdc"));
    QCOMPARE(sd_->Texts[1]->text(), QString("发现TF卡....."));
    QCOMPARE(sd_->Texts[2]->text(), QString("需要格式化,请点击按钮格式化!"));
    QVERIFY(!sd_->FormatButton->isHidden());

    // Declined: asked with the path, model and size; nothing written.
    sd_->FormatButton->click();
    QCOMPARE(asked_.size(), 1);
    // StartAndInsert(1 << 20) makes a 1,048,576-byte card, which is the size the question must
    // name.
    QVERIFY(asked_[0].contains("/dev/sdc") && asked_[0].contains("Model card") && asked_[0].contains("1,048,576"));
    QCOMPARE(Card(), std::string(1 << 20, '\xAB'));

    answer_ = true;
    sd_->FormatButton->click();
    WaitForJob();
    QCOMPARE(Card().substr(0, 8), std::string("\x89\xA9\x8A\xD9\0\0\0\0", 8));
    QCOMPARE(shown_.last(), QString("格式化完成!"));
    QCOMPARE(sd_->Texts[2]->text(), QString("格式化LMX盘:0字节"));
    QVERIFY(!sd_->WriteButton->isHidden());

    test::WriteFile(Home() / "sd" / "pic.sbin", std::string(700, '\x11'));
    test::WriteFile(Home() / "sd" / "rom.sbin", std::string(600, '\x22'));
    sd_->Cb1->setChecked(true);
    sd_->WriteButton->click();
    WaitForJob();
    QCOMPARE(shown_.last(), QString("写入完成,请拔下tf卡!"));
    const std::string card = Card();
    // The files are packed in 1024-byte blocks: pic.sbin starts at 8192, and its 700 bytes are
    // padded with 324 bytes of 0xFF up to 9216, where rom.sbin begins.
    QCOMPARE(card.substr(16, 5), std::string("\x00\x24\x00\x00\x05", 5));
    QCOMPARE(card.substr(8192, 700), std::string(700, '\x11'));
    QCOMPARE(card.substr(8892, 324), std::string(324, '\xFF'));
    QCOMPARE(card.substr(9216, 600), std::string(600, '\x22'));
    QVERIFY(sd_->Progress->value() == 100);
    // The wizard starts over.
    QVERIFY(sd_->StartButton->isEnabled());
    QVERIFY(sd_->Marks[0]->text().isEmpty());
  }

  void aRefusedCardIsLeftAlone() {
    answer_ = true;
    StartAndInsert(1 << 20);
    // Flipped after the arrival, so the window still offers "格式化" but the job sees a fixed disk
    // when it opens the device.
    system_.DiskList.back().Removable = false;  // what the system says when the job opens it
    sd_->FormatButton->click();
    WaitForJob();
    QVERIFY(shown_.last().contains("/dev/sdc") && shown_.last().contains("not a removable drive"));
    QCOMPARE(sd_->Texts[2]->text(), QString("格式化失败"));
    QCOMPARE(Card(), std::string(1 << 20, '\xAB'));
  }

  void removalStopsARunningWrite() {
    answer_ = true;
    // An 80 MiB card and a 64 MiB file keep the write running long enough for Removed to arrive
    // while the job is busy.
    StartAndInsert(80 << 20);
    sd_->FormatButton->click();
    WaitForJob();
    test::WriteFile(Home() / "sd" / "pic.sbin", std::string(64 << 20, '\x33'));
    sd_->WriteButton->click();
    QVERIFY(f_->Bench().Jobs.Busy());
    QVERIFY(!sd_->WriteButton->isEnabled());
    emit drives_->Removed();
    QVERIFY(sd_->StartButton->isEnabled());
    WaitForJob();
    QVERIFY(shown_.last().contains("写入已停止"));
    // The stopped job's result leaves the reset wizard alone; the header is
    // still the one "格式化" wrote.
    QVERIFY(sd_->StartButton->isEnabled() && sd_->WriteButton->isHidden());
    QVERIFY(sd_->Texts[3]->text().isEmpty());
    // Bytes 8 to 11 are still 0xFF as the format left them, so the stopped write changed nothing
    // in the header area.
    QCOMPARE(Card().substr(0, 12), std::string("\x89\xA9\x8A\xD9\0\0\0\0\xFF\xFF\xFF\xFF", 12));
  }
};

QTEST_MAIN(SdIoWindowTest)
#include "sd_io_window_test.moc"
