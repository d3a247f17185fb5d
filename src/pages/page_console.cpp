/*
 * Backs the console page that edits the numbered pages kept in the store, the page list and the
 * ROM image. Choosing a page loads its text and name and sets CurrentPageNumber, which StorePage
 * needs before it will save; storing checks the text against the page's slot limit and writes all
 * three places through PutPage. Old per-page files named like Page1.str can be imported the same
 * way, with every refused file listed in the report. The rest builds the byte texts sent to the
 * display and keeps ReceiveLog, to which both sent lines and received bytes are appended and which
 * is cut back when it grows past LogLimit.
 */
#include "pages/page_console.h"

#include <system_error>

#include "base/files.h"
#include "base/text.h"
#include "device/receive_buffer.h"
#include "flash/rom.h"
#include "pages/page_list.h"
#include "pages/statement_lines.h"
#include "store/hash_table.h"
#include "base/msg.h"

namespace panelcraft {

namespace {

// What page n's slot holds before its statements.
std::string SlotPrefix(int n, int32_t baudIndex) { return Trom::SlotPrefix(n - 1, baudIndex); }

// An old page file holds three short lines; anything far larger is not one.
constexpr int64_t kOldPageFileLimit = 1 << 20;

// Lowers only ASCII capitals, so GBK bytes compare unchanged.
char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

}  // namespace

// The slot keeps one byte back and holds the page's prefix, which depends on the page and baud
// index. A longer prefix leaves fewer bytes for statements.
int32_t PageByteLimit(int n, int32_t baudIndex) {
  return static_cast<int32_t>(Trom::PageSlotSize - 1 - SlotPrefix(n, baudIndex).size());
}

PageConsole::PageConsole(PageConsoleHost host) : h_(std::move(host)) {
  EditorText = Gbk("DS12(0,0,'串口命令发送区，可以在此书写LMX命令，发送到屏',15);");
}

// Rebuilds the page list from the store and routes received bytes to this console.
void PageConsole::FormShow() {
  h_.Pages.RebuildPageList(h_.Store);
  h_.Route = ReceiveTarget::Console;
}

// The index is 0-based, pages are numbered from 1, and an index out of range leaves the current
// page as it was.
void PageConsole::ChoosePage(int index) {
  if (index < 0 || index >= PageList::PageCount) return;
  const int n = index + 1;
  CurrentPageNumber = n;
  NumberLabel = std::to_string(n);
  EditorText = FormatStatementLines(h_.Pages.PageContent(n));
  NameField = h_.Pages.PageName(n);
}

// An empty result means the text fits. A text that alone reaches the slot size gets the general
// message, before the page's own limit is checked.
std::string PageConsole::LimitMessage(int n, std::string_view plain) const {
  if (plain.size() >= Trom::PageSlotSize) return Msg::tr("保存失败!语句超过1024字节,请减少!");
  const int32_t limit = PageByteLimit(n, h_.BaudIndex);
  if (static_cast<int64_t>(plain.size()) <= limit) return std::string();
  return Msg::tr("保存失败!波特率不是115200时第1页的存储区还要存放波特率设置\"") + SlotPrefix(n, h_.BaudIndex) +
         Msg::tr("\",第1页的语句不能超过") + std::to_string(limit) + Msg::tr("字节,请减少!");
}

// The store and the list keep the line breaks; the ROM gets the text without them.
void PageConsole::PutPage(int n, std::string_view name, std::string_view content) {
  h_.Store.Put(PageContentKey(n), content);
  h_.Pages.SetPage(n, name, content);
  h_.Rom.WritePage(n - 1, WithoutLineBreaks(content), h_.BaudIndex);
  h_.Store.Put(PageNameKey(n), name);
}

// The limit is measured without line breaks because that is what PutPage writes to the ROM.
Status PageConsole::StorePage() {
  if (CurrentPageNumber == 0)
    return Status::Failure(
        Msg::tr("您没有预先点击批界面序号按钮,已确定修改的批界面编号,当前语句属于临时使用,无法存储!"));
  const int n = CurrentPageNumber;
  const std::string message = LimitMessage(n, WithoutLineBreaks(EditorText));
  if (!message.empty()) return Status::Failure(message);
  PutPage(n, NameField, EditorText);
  if (h_.Refresh) h_.Refresh();
  return Status::Success();
}

std::string PageConsole::ImportQuestion() {
  return Msg::tr("导入老版本批界面数据将清除现在正在设计的所有批界面数据,请确定是否继续导入老版本数据!");
}

PageConsole::ImportReport PageConsole::ImportOldPages(const std::optional<std::filesystem::path>& page1File) {
  ImportReport report;
  const std::string fileName = page1File ? TextFromPath(page1File->filename()) : std::string();
  // Without a chosen file nothing is imported, but RebuildImage still runs.
  if (page1File && !EqualsIgnoringCase(fileName, "page1.str")) {
    // Every page's file name is made from this one: any other name would
    // import the same file into every page.
    report.Skipped.push_back(Msg::tr("所选文件不是Page1.str: ") + TextFromPath(*page1File));
  } else if (page1File) {
    for (int n = 1; n < PageList::PageCount; ++n) {
      // Same case as the chosen file: "Page1.str" gives "Page7.str".
      const std::string name = fileName.substr(0, 4) + std::to_string(n) + fileName.substr(5);
      const std::filesystem::path file = page1File->parent_path() / PathFromText(name);
      std::error_code ec;
      // Missing page files are passed over without a report line.
      if (!std::filesystem::is_regular_file(file, ec)) continue;
      std::vector<std::string> lines;
      // The size is checked before reading, so a large file is never loaded.
      if (FileSizeOrMinusOne(file) > kOldPageFileLimit) {
        report.Skipped.push_back(name + Msg::tr(": 文件太大,不是老版本批界面数据,没有导入"));
        continue;
      }
      try {
        lines = SplitLines(ReadFileBytes(file));
      } catch (const FileError& e) {
        report.Skipped.push_back(e.what());
        continue;
      }
      // Only the second line (the name) and the third line (the statements) are used.
      if (lines.size() < 3) {
        report.Skipped.push_back(name + Msg::tr(": 少于三行,没有语句,第") + std::to_string(n) + Msg::tr("页没有导入"));
        continue;
      }
      // In the file, "|R" and "|A" stand for the CR and LF bytes of the page text.
      const std::string content = ReplaceAll(ReplaceAll(lines[2], "|R", "\r"), "|A", "\n");
      const std::string plain = WithoutLineBreaks(content);
      if (static_cast<int64_t>(plain.size()) > PageByteLimit(n, h_.BaudIndex)) {
        report.Skipped.push_back(name + Msg::tr(": 语句有") + std::to_string(plain.size()) + Msg::tr("字节,超过第") +
                                 std::to_string(n) + Msg::tr("页的") + std::to_string(PageByteLimit(n, h_.BaudIndex)) +
                                 Msg::tr("字节,没有导入"));
        continue;
      }
      PutPage(n, lines[1], content);
      report.Imported.push_back(n);
    }
  }
  // Pages imported before a refused one stay imported; the report fails with every reason joined
  // on CRLF lines.
  if (!report.Skipped.empty()) {
    std::string message = Msg::tr("以下老版本批界面数据没有导入:");
    for (const std::string& line : report.Skipped) message += "\r\n" + line;
    report.Fail(message);
    report.Messages.push_back(std::move(message));
  }
  if (h_.RebuildImage) h_.RebuildImage();
  return report;
}

// Line breaks are removed and one CR ends the command.
std::string PageConsole::EditorSendText() const { return WithoutLineBreaks(EditorText) + "\r"; }

std::string PageConsole::ToolSendText(Tool tool) const {
  switch (tool) {
    case Tool::ClearScreen:
      return "CLS(0);\r";
    case Tool::Brightest:
      return "SEBL(100);\r";
    case Tool::TouchCalibration:
      // Touch calibration sends the display's resolution from the ROM settings.
      return "TPST(" + std::to_string(h_.Rom.ScreenWidth) + "," + std::to_string(h_.Rom.ScreenHeight) + ");\r";
    case Tool::TouchDrawTest:
      return Gbk("CLS(0);DS12(0,0,'请使用触摸笔在屏幕上绘图',2);TPOW(1);TPN(2);\r");
    case Tool::TouchInfo:
      return "CLS(0);SNF(0,0);INF;\r";
    case Tool::SdPicture:
      return "PIC(0,0,1024);\r";
    case Tool::Terminal:
      return "TERM;\r";
  }
  // Only reached for a value outside the listed tools; it yields nothing to send.
  return std::string();
}

Status PageConsole::SendStatementText(const std::string& text) {
  // An oversized text is still sent after the warning; only a missing display refuses the send.
  if (h_.Link == LinkState::NoDisplay) return Status::Failure(Msg::tr("请先连接串口液晶屏再发送指令!"));
  if (text.size() > DisplayBufferBytes && Warn) Warn(Msg::tr("命令已经超出串口屏缓冲区，后面的指令可能无法正确执行!"));
  AddLogLine("send:" + text + "#13#10");
  // The receive buffer is cleared before sending so that it holds only the reply to this text.
  h_.Received.Clear();
  if (SendBytes) SendBytes(text);
  return Status::Success();
}

// Starts a new line first if the log does not already end at one, so a logged line never joins
// received bytes.
void PageConsole::AddLogLine(std::string_view line) {
  if (!ReceiveLog.empty() && ReceiveLog.back() != '\n' && ReceiveLog.back() != '\r') ReceiveLog += "\r\n";
  ReceiveLog += line;
  ReceiveLog += "\r\n";
}

// Past LogLimit only the last three lines are kept, each ended with CRLF.
void PageConsole::AppendReceived(std::string_view bytes) {
  ReceiveLog += bytes;
  if (ReceiveLog.size() <= LogLimit) return;
  const std::vector<std::string> lines = SplitLines(ReceiveLog);
  std::string kept;
  for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) kept += lines[i] + "\r\n";
  // Fewer than three lines can still be too long: keep the end that fits.
  if (kept.size() > LogLimit) kept.erase(0, kept.size() - LogLimit);
  ReceiveLog = std::move(kept);
}

}  // namespace panelcraft
