/*
 * Implements the real clock's wait loop over the receive buffer, the waits built on it, and the
 * port-name lists. WaitMs is a WaitUntil whose condition never holds, and ReadUntilQuiet repeats
 * WaitMs until a period passes with no block. Port lists come from scanning a link folder,
 * splitting a colon list, then merging and sorting.
 */
#include "device/transport.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "base/files.h"
#include "device/receive_buffer.h"

namespace panelcraft {

namespace {

// Only ASCII letters are folded, so GBK bytes pass through unchanged.
char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  // Compares bytes as unsigned, so bytes above 0x7F sort after ASCII. For "COM10" against "COM2",
  // '1' < '2' decides it, so COM10 comes first.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

}  // namespace

int64_t SteadyClock::NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SteadyClock::WaitUntil(ReceiveBuffer& buffer, const std::function<bool()>& ready, int64_t deadlineMs) {
  using namespace std::chrono;
  const auto deadline = steady_clock::time_point(milliseconds(deadlineMs));
  for (;;) {
    // The generation is read before ready() is checked and handed to WaitForNews, so the wait
    // refers to the buffer state ready() saw.
    const uint64_t seen = buffer.Generation();
    if (ready()) return true;
    const auto now = steady_clock::now();
    if (now >= deadline) return false;
    // The wait is capped at 10 ms so ready() is rechecked at least that often.
    buffer.WaitForNews(seen, std::min(deadline, now + milliseconds(10)));
  }
}

void WaitMs(Clock& clock, ReceiveBuffer& buffer, int64_t ms) {
  clock.WaitUntil(
      buffer, [] { return false; }, clock.NowMs() + ms);
}

std::string ReadUntilQuiet(Clock& clock, ReceiveBuffer& buffer, int64_t periodMs) {
  // With periodMs 3, the loop waits at most 10 periods (about 30 ms) on a line that never falls
  // quiet.
  for (int period = 0; period < MaxQuietPeriods; ++period) {
    buffer.ClearReceivedFlag();
    WaitMs(clock, buffer, periodMs);
    if (!buffer.ReceivedFlag()) break;
  }
  return buffer.Text();
}

std::vector<std::string> LinkFolderPorts(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // Any error ends the scan, so a missing folder gives an empty list.
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (!IsLiveLink(it->path())) continue;
    names.push_back(TextFromPath(it->path()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool IsLiveLink(const std::filesystem::path& link) {
  std::error_code ec;
  // exists follows the link, so a link whose target is gone gives false.
  return std::filesystem::is_symlink(link, ec) && std::filesystem::exists(link, ec);
}

std::vector<std::string> SplitPortNames(std::string_view rest) {
  std::vector<std::string> names;
  // Empty pieces are skipped: "a::b:" gives {"a", "b"}.
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view name = rest.substr(0, colon);
    if (!name.empty()) names.emplace_back(name);
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return names;
}

std::vector<std::string> SortedPortNames(std::vector<std::string> names, const std::vector<std::string>& extraNames) {
  names.insert(names.end(), extraNames.begin(), extraNames.end());
  std::stable_sort(names.begin(), names.end(), LessIgnoringCase);
  // unique compares exactly, so names that differ only in case both stay.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace panelcraft
