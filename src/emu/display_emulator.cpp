/*
 * Emulates the display end of the serial protocol. Feed gathers bytes into carriage-return-ended
 * lines and splits them into statements. Statement answers queries and upload steps itself and
 * hands every other statement to the virtual display through Draw. A ";BUP(" switches Feed into
 * data mode, where the next 1024 bytes form a block that Block descrambles, checks and writes into
 * flash_. The virtual display draws from the same flash_, so each write or erase sets
 * flashChanged_. Upload answers pass through Answer and Roll, which inject the configured faults
 * from one seeded generator.
 */
#include "emu/display_emulator.h"

#include <cstdio>
#include <cstring>

#include "base/text.h"
#include "device/device_info.h"

namespace panelcraft::emu {

namespace {

// Line rates a ";USET(" selects by index, 0 through 7.
constexpr int32_t kRates[] = {2400, 4800, 9600, 19200, 38400, 57600, 115200, 256000};

std::string Hex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

Result<Faults> NotAFault(std::string_view item) {
  return Result<Faults>::Failure("\"" + std::string(item) +
                                 "\" is not a fault (lost, okok, corrupt, stall, hangup, max or seed with its value)");
}

// Accepts only a text that strtod reads to its end and that lies within 0..1; the negated range
// test also turns away NaN. "0.5" gives 0.5, while "0.5x" or "" give nothing.
std::optional<double> Rate(std::string_view text) {
  std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  if (copy.empty() || *end != '\0' || !(value >= 0 && value <= 1)) return std::nullopt;
  return value;
}

// A zero from IntOrZero counts only when the text is exactly "0", so "abc" is refused rather than
// read as zero; negatives are refused too.
std::optional<int64_t> Count(std::string_view text) {
  const int32_t value = IntOrZero(text);
  if (value < 0 || (value == 0 && text != "0")) return std::nullopt;
  return value;
}

}  // namespace

// Items are read left to right, so a later item overrides an earlier one with the same key; an
// empty text gives the defaults. An empty item, as between two commas, has no '=' and fails.
Result<Faults> ParseFaults(std::string_view text) {
  Faults faults;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (comma != std::string_view::npos && text.empty()) return Result<Faults>::Failure("a comma ends the fault list");
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) return NotAFault(item);
    const std::string_view key = item.substr(0, equals);
    std::string_view value = item.substr(equals + 1);
    std::optional<double> rate;
    std::optional<int64_t> count;
    if (key == "stall") {
      // "stall=0.1:1500" sets StallMs to 1500, then value is cut to "0.1" so the shared rate
      // branch below reads it.
      const size_t colon = value.find(':');
      if (colon != std::string_view::npos) {
        if (!(count = Count(value.substr(colon + 1)))) return NotAFault(item);
        faults.StallMs = *count;
        value = value.substr(0, colon);
      }
    }
    if (key == "lost" || key == "okok" || key == "corrupt" || key == "stall") {
      if (!(rate = Rate(value))) return NotAFault(item);
      (key == "lost"      ? faults.Lost
       : key == "okok"    ? faults.Again
       : key == "corrupt" ? faults.Corrupt
                          : faults.Stall) = *rate;
    } else if (key == "hangup" || key == "max" || key == "seed") {
      if (!(count = Count(value))) return NotAFault(item);
      if (key == "hangup")
        faults.HangupAfter = *count;
      else if (key == "max")
        faults.Max = *count;
      else
        faults.Seed = static_cast<uint32_t>(*count);
    } else {
      return NotAFault(item);
    }
  }
  return faults;
}

// view_ holds a reference to flash_ and a callback into FlashPage, so its pictures and pages
// always come from this emulator's flash.
DisplayEmulator::DisplayEmulator(const Options& options)
    : options_(options),
      view_(std::make_unique<DisplayView>(
          flash_, [this](int n) { return FlashPage(n); }, options.Width, options.Height)),
      baud_(options.Baud),
      random_(options.InjectedFaults.Seed) {
  // The facts a host reads from the information line, read the host's way.
  ParseDeviceInfo(InfoLine(), flash_);
}

// Pages are numbered from 1: page n's slot begins PageSlots + (n - 1) * PageSlotSize bytes into
// the image. The text ends at the first zero byte or at the slot's end, and an out-of-range n
// gives an empty string.
std::string DisplayEmulator::FlashPage(int n) const {
  if (n < 1 || n > static_cast<int>(Trom::PageCount)) return std::string();
  const char* slot =
      reinterpret_cast<const char*>(flash_.Image.data()) + Trom::PageSlots + (n - 1) * Trom::PageSlotSize;
  return std::string(slot, strnlen(slot, Trom::PageSlotSize));
}

void DisplayEmulator::Draw(const std::string& statement) {
  // A write or erase may have changed the font data, so the header is read again before the first
  // statement drawn afterwards.
  if (flashChanged_) {
    view_->Cmd.Display.ReloadFontHeader();
    flashChanged_ = false;
  }
  view_->Cmd.RunStatement(statement);
  drew_ = true;
  if (StatementRun) StatementRun(statement);
}

void DisplayEmulator::PowerCycle() {
  view_ = std::make_unique<DisplayView>(
      flash_, [this](int n) { return FlashPage(n); }, options_.Width, options_.Height);
  flashChanged_ = false;
  line_.clear();
  dataMode_ = false;
  data_.clear();
  baud_ = options_.Baud;
}

void DisplayEmulator::EraseFlash() {
  std::fill_n(flash_.Image.begin(), FlashBytes(), uint8_t{0xFF});
  flashChanged_ = true;
}

std::string DisplayEmulator::InfoLine() const {
  const char* code = options_.MemoryMb == 2   ? "14"
                     : options_.MemoryMb == 4 ? "15"
                     : options_.MemoryMb == 8 ? "16"
                                              : "17";
  char size[32];
  std::snprintf(size, sizeof size, "LCD%03dX%03d", options_.Width, options_.Height);
  return "SN:" + options_.Serial + " TP:R " + size + " BL:100 V" + options_.Firmware + " SD:0 EF40" + code + "\r\n";
}

bool DisplayEmulator::Roll(double rate) {
  // A zero rate never draws from random_, so a fault that is off does not shift the numbers the
  // other faults get.
  if (rate <= 0) return false;
  const Faults& f = options_.InjectedFaults;
  if (f.Max >= 0 && Counts.Faults >= f.Max) return false;
  if (std::uniform_real_distribution<double>(0, 1)(random_) >= rate) return false;
  ++Counts.Faults;
  return true;
}

void DisplayEmulator::Answer(std::string text, std::vector<Reply>& out) {
  const Faults& f = options_.InjectedFaults;
  // A lost answer returns before the stall is rolled, so only an answer that is sent can be late.
  if (Roll(f.Lost)) return;
  out.push_back({std::move(text), Roll(f.Stall) ? f.StallMs : 0});
}

std::vector<DisplayEmulator::Reply> DisplayEmulator::Feed(std::string_view bytes, int64_t nowMs) {
  std::vector<Reply> out;
  if (hungUp_) return out;
  // A block that stops arriving for DataGapMs or more is dropped, and the bytes are read as
  // statement text again.
  if (dataMode_ && nowMs - lastByteMs_ >= DataGapMs) {
    dataMode_ = false;
    data_.clear();
  }
  lastByteMs_ = nowMs;
  for (size_t i = 0; i < bytes.size() && !hungUp_; ++i) {
    if (dataMode_) {
      // Takes at most what fills the block to 1024 bytes; the loop's own increment supplies the
      // missing one, so i lands just past the taken bytes.
      const size_t take = std::min(bytes.size() - i, 1024 - data_.size());
      data_.append(bytes.substr(i, take));
      i += take - 1;
      if (data_.size() == 1024) Block(out);
      continue;
    }
    if (bytes[i] != '\r') {
      if (line_.size() < 65536) line_ += bytes[i];
      continue;
    }
    std::string line;
    line.swap(line_);
    drew_ = false;
    // The appended ";" ends the last statement. Once a ";BUP(" switches to data mode, the rest of
    // this line's statements are skipped, and the bytes after the '\r' in this call become block
    // data.
    SplitStatementList(line + ";", [&](const std::string& statement) {
      if (!dataMode_) Statement(statement, out);
    });
    if (drew_ && ScreenChanged) ScreenChanged();
  }
  return out;
}

void DisplayEmulator::Statement(const std::string& statement, std::vector<Reply>& out) {
  const std::string name = StatementName(statement);
  Tcmd& cmd = view_->Cmd;
  cmd.BeginReading(statement, ArgumentStart(name));
  const uint32_t flashBytes = FlashBytes();
  if (name == "INF") {
    out.push_back({InfoLine(), 0});
  } else if (name == "USET") {
    const int32_t index = cmd.ReadNumber();
    out.push_back({"OK\r\n", 0});
    // The "OK" is queued before the rate changes; an index outside 0..7 is answered but keeps the
    // rate.
    if (index >= 0 && index < 8) baud_ = kRates[index];
  } else if (name == "RCPG") {
    const int64_t first = cmd.ReadNumber();
    const int64_t count = cmd.ReadNumber();
    std::string reply = "RCPG=";
    // Lists 4096-byte sectors from first, count of them, stopping at the flash's end; first 0 and
    // count 2 give "RCPG=0,<sum>|1,<sum>|=OK\r\n" with each sum in hex.
    for (int64_t s = first; s < first + count && s * 4096 < flashBytes; ++s)
      reply += Hex(static_cast<uint32_t>(s)) + "," + Hex(flash_.BlockChecksum(static_cast<uint32_t>(s))) + "|";
    out.push_back({reply + "=OK\r\n", 0});
  } else if (name == "BUP") {
    dataPage_ = cmd.ReadNumber();
    dataSum_ = cmd.ReadNumber();
    dataMode_ = true;
    data_.clear();
    Answer("OK\r\n", out);
  } else if (name == "EMEM") {
    const int64_t sector = cmd.ReadNumber();
    // A sector past the end is not erased, yet the erase is still counted and answered.
    if (sector * 4096 + 4096 <= flashBytes)
      std::fill_n(flash_.Image.begin() + static_cast<ptrdiff_t>(sector * 4096), 4096, uint8_t{0xFF});
    flashChanged_ = true;
    ++Counts.Erased;
    Answer("OK\r\n", out);
  } else if (name == "SEND") {
    cmd.ReadText();
    out.push_back({cmd.LastText, 0});
  } else {
    // A name without a catalogue entry draws nothing, as on the display.
    const bool known = !cmd.SyntaxLine(name).empty();
    Draw(statement);
    if (StatementTaken) StatementTaken(statement, known ? Taken::Drawn : Taken::Ignored);
    return;
  }
  if (StatementTaken) StatementTaken(statement, Taken::Answered);
}

void DisplayEmulator::Block(std::vector<Reply>& out) {
  dataMode_ = false;
  const Faults& f = options_.InjectedFaults;
  ++Counts.Blocks;
  // Blocks is counted before the test, so hangup=40 takes 40 blocks and the line drops on the
  // 41st, which gets no answer.
  if (f.HangupAfter >= 0 && Counts.Blocks > f.HangupAfter) {
    hungUp_ = true;
    return;
  }
  std::string block;
  block.swap(data_);
  // The change hits the raw bytes before descrambling, so the check below sees it.
  if (Roll(f.Corrupt)) block[std::uniform_int_distribution<size_t>(0, 1023)(random_)] ^= 0x5A;
  // Byte j is XORed with j & 0xFF; for example, byte 300 is XORed with 44.
  for (size_t j = 0; j < block.size(); ++j) block[j] = static_cast<char>(block[j] ^ (j & 0xFF));
  // The check value is the sum of the last two descrambled bytes, 0..510, compared with the second
  // number ";BUP(" gave.
  const int sum = static_cast<uint8_t>(block[1022]) + static_cast<uint8_t>(block[1023]);
  if (sum != dataSum_ || Roll(f.Again)) {
    if (BlockTaken) BlockTaken(false);
    Answer("OKOK", out);
    return;
  }
  // Pages are 256 bytes, so page 4 gives address 1024. A block that would run past the flash's end
  // is not written, yet is still answered "W OK".
  const int64_t address = static_cast<int64_t>(dataPage_) * 256;
  if (address + 1024 <= FlashBytes()) {
    std::copy(block.begin(), block.end(), flash_.Image.begin() + static_cast<ptrdiff_t>(address));
    ++Counts.Written;
    flashChanged_ = true;
  }
  if (BlockTaken) BlockTaken(true);
  Answer("W OK", out);
}

}  // namespace panelcraft::emu
