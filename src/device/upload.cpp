#include "device/upload.h"

#include <algorithm>

#include "base/text.h"
#include "device/device_link.h"
#include "device/receive_buffer.h"
#include "flash/rom.h"
#include "device/transport.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

constexpr std::string_view kChecksumEnd = "|=OK";
constexpr std::string_view kWritten = "W OK";
constexpr std::string_view kAgain = "OKOK";
constexpr size_t kLongestAnswer = 6;
constexpr int kFillerRepeats = 10;

// "NOPA" 30 times and CR: after "OKOK" it completes whatever block the
// display may still be waiting for.
std::string Filler() {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "NOPA";
  return text + "\r";
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// Reads hexadecimal digits at `at`, keeping the low 32 bits; returns the
// value and advances `at` past the digits.
uint32_t ReadHex(std::string_view text, size_t& at) {
  uint32_t value = 0;
  for (int d; at < text.size() && (d = HexDigit(text[at])) >= 0; ++at) value = value << 4 | static_cast<uint32_t>(d);
  return value;
}

}  // namespace

// One run: its input, where it reports, and how it ends.
struct Upload::Session {
  const Trom& image;
  bool force;
  JobSink& sink;
  const StopFlag& stop;
  Report report;
  View view;
  bool aborted = false;  // the run ends for a reason of its own (link lost, line too bad)
  bool Stopped() const { return aborted || stop; }
  // A plain XOR check value is 0 for erased flash as well.
  bool OldFirmware() const { return image.FirmwareVersion <= Trom::LastXorFirmware; }
};

Upload::Upload(DeviceLink& link)
    : DeviceChecksums(TableSize, 0), LocalChecksums(TableSize, 0), SectorStates(TableSize, Outside), link_(link) {}

void Upload::Notify(const Session& s) {
  if (Changed) Changed(s.view);
}

void Upload::SetCell(uint32_t sector, CellState state) {
  if (sector < GridCells && CellsChanged) CellsChanged(sector, {static_cast<uint8_t>(state)});
}

bool Upload::NoReply(Session& s) {
  s.report.Fail(Msg::tr("您的串口无法收到回复数据,请检查连接或者在连接界面增大延时值，然后重新连接串口再次上传!"));
  s.report.Messages.push_back(s.report.Reason);
  link_.Disconnect();
  s.report.LinkLost = true;
  s.aborted = true;
  return false;
}

Upload::Report Upload::Run(const UploadInput& input, JobSink& sink, const StopFlag& stop) {
  const Trom& image = *input.Image;
  Session s{image, input.Force, sink, stop, {}, {}, false};
  const auto& region = image.RegionTable;
  bool done = false;
  switch (input.Button) {
    case UploadButton::Sync:
      HeaderSectorSent = false;
      done = UploadRange(s, 16, image.MemorySize * 4096 - 16);
      break;
    case UploadButton::Fonts:
      done = UploadRange(s, region[1], region[2] - region[1]) && !s.Stopped() &&
             UploadRange(s, region[6], region[7] - region[6]);
      break;
    case UploadButton::Pages:
      done = UploadRange(s, region[7], region[8] - region[7]);
      break;
    case UploadButton::Pictures:
      done = UploadRange(s, region[2], region[3] - region[2]) && !s.Stopped() &&
             UploadRange(s, region[8], static_cast<int32_t>(image.PictureEnd / 256) - region[8]);
      break;
  }
  return Finish(s, done);
}

Upload::Report Upload::RunRange(const Trom& image, int32_t firstPage, int32_t pageCount, bool force, JobSink& sink,
                                const StopFlag& stop) {
  Session s{image, force, sink, stop, {}, {}, false};
  const bool done = UploadRange(s, firstPage, pageCount);
  return Finish(s, done);
}

Upload::Report Upload::Finish(Session& s, bool done) {
  s.report.Counts = s.view.Counts;
  if (!done) {
    // A run ends early for a reason of its own (already failed) or a stop.
    if (s.report.Ok()) s.report.Stop();
    return std::move(s.report);
  }
  std::string message = HeaderSectorSent ? Msg::tr("上传完成! 您修改了串口屏的内存分区配置，需要重启(断电)配置才能生效！")
                                         : Msg::tr("上传完成!");
  if (s.report.SentForZeroCheck > 0) {
    const std::string note = Msg::tr("固件V5.55及以下的校验值无法区分空白扇区,已重新发送") +
                             std::to_string(s.report.SentForZeroCheck) + Msg::tr("个校验值为0的扇区");
    s.sink.Log(note);
    message += "\r\n" + note;
  }
  s.report.Messages.push_back(message);
  s.view.StopEnabled = false;
  s.view.Status.clear();
  Notify(s);
  return std::move(s.report);
}

bool Upload::UploadRange(Session& s, int32_t firstPage, int32_t pageCount) {
  ReceiveBuffer& buffer = link_.Buffer;
  Clock& time = link_.Time;
  s.view.StopEnabled = true;
  s.view.Status = Msg::tr("正在获取信息....");
  Notify(s);
  // Whole sectors, within the image.
  const int64_t first = std::clamp<int64_t>(firstPage / static_cast<int32_t>(PagesPerSector), 0, Trom::BlockCount);
  const int64_t count =
      std::clamp<int64_t>(pageCount / static_cast<int32_t>(PagesPerSector), 0, Trom::BlockCount - first);
  s.view.Counts = Progress{static_cast<uint32_t>(count), 0, 0, 0};

  // An empty range (no picture data, say) has nothing to ask for: the
  // display would answer without any entry and never send "|=OK".
  if (count > 0) {
    const std::string q = ";RCPG(" + std::to_string(first) + "," + std::to_string(count) + ");\r";
    s.sink.Log("Send:" + q);
    buffer.Clear();
    link_.SendBytes(q);
    const int64_t start = time.NowMs();
    size_t searched = 0;  // a noisy line can send a long reply: scan each byte once
    time.WaitUntil(
        buffer, [&] { return s.Stopped() || buffer.Contains(kChecksumEnd, searched); }, start + ChecksumTimeoutMs);
    if (s.Stopped() || buffer.Empty()) {
      // The window's status and stop button go back before anything else.
      s.view.Status.clear();
      s.view.StopEnabled = false;
      Notify(s);
      if (s.Stopped()) return false;
    }
    s.sink.Log("msec:" + std::to_string(time.NowMs() - start));
    const std::string reply = buffer.Text();
    if (reply.empty()) return NoReply(s);
    s.sink.Log("rec:" + reply);
    if (!ParseChecksumReply(reply)) s.report.Messages.push_back(Msg::tr("数据接收错误!"));
    CompareAllSectors(s.image);
    s.view.Status = Msg::tr("上传中......");
    Notify(s);
    DrawSectorGrid(static_cast<uint32_t>(first), static_cast<uint32_t>(first + count - 1));
  }

  for (int64_t i = 0; i < count; ++i) {
    const auto sector = static_cast<uint32_t>(first + i);
    if (s.Stopped()) return false;
    const uint32_t local = s.image.BlockChecksum(sector);
    const bool blank = s.image.IsBlockEmpty(sector);
    // With an old firmware a check value of 0 may be erased flash: such a
    // sector is sent unless it is blank in the image too.
    const bool zeroCheck = s.OldFirmware() && local == 0 && !blank;
    if (local == DeviceChecksums[sector] && !s.force && !zeroCheck) {
      ++s.view.Counts.Skipped;
    } else if (blank) {
      const std::string e = ";EMEM(" + std::to_string(sector) + ");\r";
      s.sink.Log("Send:" + e);
      buffer.Clear();
      link_.SendBytes(e);
      if (!time.WaitUntil(buffer, [&] { return !buffer.Empty(); }, time.NowMs() + EraseTimeoutMs)) return NoReply(s);
      s.sink.Log(buffer.Text());
      ++s.view.Counts.Erased;
    } else {
      int resends = 0;
      for (;;) {
        bool again = false;
        if (SendSector(s, sector, again) || s.Stopped()) break;
        if (again && ++resends >= ResendLimit) {
          // A line that garbles every try would otherwise resend forever.
          s.report.Fail(Msg::Fill(Msg::tr("第%1扇区连续%2次校验错误,传输中止,请检查连接或者增大延时值后再次上传!"),
                                  {std::to_string(sector), std::to_string(ResendLimit)}));
          s.report.Messages.push_back(s.report.Reason);
          s.aborted = true;
          break;
        }
      }
      if (s.Stopped()) return false;
      ++s.view.Counts.Sent;
      if (zeroCheck && local == DeviceChecksums[sector] && !s.force) ++s.report.SentForZeroCheck;
    }
    SetCell(sector, Done);
    s.sink.Progress(s.view.Counts.Sent + s.view.Counts.Erased + s.view.Counts.Skipped, s.view.Counts.Total);
    Notify(s);
  }
  return true;
}

bool Upload::SendSector(Session& s, uint32_t sector, bool& again) {
  ReceiveBuffer& buffer = link_.Buffer;
  Clock& time = link_.Time;
  if (sector >= Trom::BlockCount) return true;
  if (sector == 1) HeaderSectorSent = true;
  for (uint32_t k = 0; k < 4; ++k) {
    const uint32_t page = sector * PagesPerSector + k * 4;
    const uint8_t* block = s.image.Image.data() + static_cast<size_t>(page) * 256;
    const int sum = block[1022] + block[1023];
    buffer.Clear();
    link_.SendBytes(";BUP(" + std::to_string(page) + "," + std::to_string(sum) + ");\r");
    std::string encoded(1024, '\0');
    for (size_t j = 0; j < encoded.size(); ++j) encoded[j] = static_cast<char>(block[j] ^ (j & 0xFF));
    if (!time.WaitUntil(buffer, [&] { return !buffer.Empty(); }, time.NowMs() + StatementTimeoutMs))
      return NoReply(s);
    buffer.Clear();
    link_.SendBytes(encoded);
    enum { None, Again, Written } answer = None;
    time.WaitUntil(
        buffer,
        [&] {
          if (s.Stopped()) return true;
          const std::string text = buffer.Text();
          if (text.find(kAgain) != std::string::npos)
            answer = Again;
          else if (text.find(kWritten) != std::string::npos)
            answer = Written;
          else
            return text.size() > kLongestAnswer;
          return true;
        },
        time.NowMs() + BlockTimeoutMs);
    if (s.Stopped()) return true;
    if (answer == None) return NoReply(s);
    if (answer == Again) {
      const std::string filler = Filler();
      for (int i = 0; i < kFillerRepeats; ++i) link_.SendBytes(filler);
      WaitMs(time, buffer, AgainPauseMs);
      again = true;
      return false;
    }
  }
  return true;
}

bool Upload::ParseChecksumReply(std::string_view text) {
  const size_t equals = text.find('=');
  size_t p = equals == std::string_view::npos ? 0 : equals + 1;
  for (;;) {
    const uint32_t n = ReadHex(text, p);
    ++p;  // the separator, whatever it is
    const uint32_t v = ReadHex(text, p);
    if (p >= text.size() || text[p] != '|') return false;
    ++p;
    // A reply may name sectors the tables do not have: those are passed over.
    if (n < TableSize) DeviceChecksums[n] = v;
    if (p < text.size() && text[p] == '=') return true;
  }
}

void Upload::CompareAllSectors(const Trom& image) {
  const uint32_t sectors = static_cast<uint32_t>(std::clamp(image.MemorySize, 1, 16)) * 256;
  for (uint32_t s = 0; s < sectors; ++s) {
    LocalChecksums[s] = image.BlockChecksum(s);
    SectorStates[s] = static_cast<uint8_t>(LocalChecksums[s] == DeviceChecksums[s] ? Same : Differs);
  }
}

void Upload::DrawSectorGrid(uint32_t first, uint32_t last) {
  if (!CellsChanged) return;
  std::vector<uint8_t> cells(GridCells);
  for (uint32_t c = 0; c < GridCells; ++c)
    cells[c] = c < first || c > last ? static_cast<uint8_t>(Outside) : SectorStates[c];
  CellsChanged(0, cells);
}

}  // namespace panelcraft
