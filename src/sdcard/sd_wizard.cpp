/*
 * Models the card-writer wizard's state. Start remembers the removable drives present at that
 * moment, Arrival takes the first drive not among them as the card, reads its facts and decides
 * whether it must be formatted or can be written, and the job callbacks update texts and buttons.
 * Every change ends in Notify so the window can redraw. Reset bumps the session counter, so
 * FormatDone and WriteDone from a job started before a reset or removal are ignored, and a
 * successful write resets the whole wizard.
 */
#include "sdcard/sd_wizard.h"

#include "base/text.h"
#include "base/msg.h"

namespace panelcraft {

SdWizard::SdWizard(DeviceTable& table, CardAccess& access) : table_(table), access_(access) { Reset(); }

void SdWizard::Reset() {
  // Incremented before anything else, so a job still running from the old session has its result
  // dropped.
  ++session_;
  Ok = {};
  T2.clear();
  T3.clear();
  T4.clear();
  StartEnabled = true;
  Scanning = false;
  FormatVisible = false;
  WriteVisible = false;
  WriteEnabled = true;
  Card.reset();
  CardSize = 0;
  known_.clear();
  Notify();
}

void SdWizard::Start() {
  Ok[0] = true;
  T2 = Msg::tr("插入Lumetra的TF卡,等待系统识别...");
  StartEnabled = false;
  Scanning = true;
  // A repeated Start forgets drives remembered earlier; only drives present now are known.
  known_.clear();
  for (const DiskInfo& drive : RemovableCards(table_)) {
    known_.insert(drive.Key);
    Log(drive.Disk.Path);
  }
  Notify();
}

Status SdWizard::Arrival() {
  // Outside scanning an arrival changes nothing and is not a failure.
  if (!Scanning) return Status::Success();
  std::optional<DiskInfo> found;
  for (DiskInfo& drive : RemovableCards(table_))
    if (!known_.count(drive.Key)) {
      found = std::move(drive);
      break;
    }
  // The found card's key is never added to known_, so a later arrival examines the first unknown
  // drive again, which may be this same card.
  if (!found) return Status::Success();
  Card = *found;
  Log(Msg::tr("发现TF卡:") + Card->Disk.Path + (Card->Model.empty() ? "" : " (" + Card->Model + ")"));
  auto device = access_.Open(*Card, false);
  // A failure to open is carried into facts, so both failures take the one path below, which keeps
  // Card set but hides both job buttons.
  Result<CardFacts> facts = device ? ReadCardFacts(**device) : Result<CardFacts>(device.Outcome());
  if (!facts) {
    Log(facts.Message());
    T2 = Msg::tr("发现TF卡.....");
    T3.clear();
    FormatVisible = WriteVisible = false;
    Notify();
    return facts.Outcome();
  }
  Ok[1] = true;
  // The shown size comes from the file system when it reports one above zero, otherwise from the
  // prepared size, otherwise it is 0.
  if (facts->FileSystemBytes && *facts->FileSystemBytes > 0) {
    CardSize = *facts->FileSystemBytes;
    Log(Msg::tr("大小：") + GroupedNumber(CardSize));
    Log(Msg::tr("类型：标准U盘或SD卡"));
    T2 = Msg::tr("发现带有文件系统的TF卡(大小:") + std::to_string(CardSize) + Msg::tr("字节),需要格式化");
  } else {
    Log(Msg::tr("未格式化的盘(RAW)    "));
    CardSize = 0;
    T2 = Msg::tr("发现TF卡.....");
    if (facts->PreparedSize) {
      CardSize = *facts->PreparedSize;
      T2 = Msg::tr("发现LMX盘,大小:") + std::to_string(CardSize) + Msg::tr("字节");
      Log(Msg::tr("LMX盘大小：") + std::to_string(CardSize));
    }
  }
  // Whether formatting is offered depends only on PreparedSize: a card with both a file system and
  // a prepared size goes straight to writing.
  if (facts->PreparedSize) {
    Ok[2] = true;
    FormatVisible = false;
    WriteVisible = true;
    T3 = Msg::tr("不需要格式化");
  } else {
    Ok[2] = false;
    FormatVisible = true;
    WriteVisible = false;
    T3 = Msg::tr("需要格式化,请点击按钮格式化!");
  }
  Notify();
  return Status::Success();
}

std::string SdWizard::Question(CardJobKind kind) const {
  if (!Card) return {};
  return CardQuestion(kind, Card->Disk.Path, Card->Model, Card->Size);
}

void SdWizard::WriteStarted() {
  WriteEnabled = false;
  Notify();
}

void SdWizard::WriteProgress(const CardJob& job, uint64_t done) {
  T4 = Msg::tr("数据写入:") + std::to_string(job.AddressAt(done));
  Notify();
}

// Reached through the session number, so a result arriving after a removal is ignored.
void SdWizard::FormatDone(const CardReport& report, uint64_t session) {
  if (session != session_) return;
  T3 = report.StepText;
  if (report.Ok()) {
    Ok[2] = true;
    WriteVisible = true;
  }
  Notify();
}

void SdWizard::WriteDone(const CardReport& report, uint64_t session) {
  if (session != session_) return;
  // A successful write resets everything, ready for the next card; a failure shows the step text
  // and enables writing again.
  if (report.Ok()) {
    Reset();
    return;
  }
  T4 = report.StepText;
  WriteEnabled = true;
  Notify();
}

std::string CardQuestion(CardJobKind kind, const std::string& path, const std::string& model, uint64_t size) {
  const std::string what = kind == CardJobKind::Format ? Msg::tr("格式化") : Msg::tr("数据写入");
  return what + Msg::tr("将改写此设备上的数据,原有内容会丢失:\n") + path + (model.empty() ? "" : "  " + model) + "\n" +
         Msg::tr("容量:") + GroupedNumber(size) + Msg::tr("字节\n是否继续?");
}

}  // namespace panelcraft
