// What the harnesses share: a scratch folder that lives as long as the
// process, and a serial line whose far end answers with bytes of the input.
#pragma once

#include <stdlib.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "device/device_link.h"
#include "device/receive_buffer.h"
#include "device/transport.h"
#include "pictures/jpglist.h"

namespace panelcraft::fuzz {

// A folder below the system's temporary folder, made at the first call and
// removed when the process ends normally.
inline const std::filesystem::path& ScratchRoot() {
  struct Root {
    std::filesystem::path path;
    Root() {
      std::string pattern = (std::filesystem::temp_directory_path() / "panelcraft-fuzz.XXXXXX").string();
      if (!mkdtemp(pattern.data())) abort();
      path = pattern;
    }
    ~Root() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static Root root;
  return root.path;
}

// Empties `folder` (made when missing).
inline void EmptyFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The far end of a serial line on a clock of its own: every write is
// answered by the next reply of a script, delivered in blocks `gap`
// milliseconds apart (or as far apart as the fastest line rate needs); waits jump to the next block or to their deadline, so
// the protocols' timeouts cost no real time. With `noisy` the line keeps
// repeating the script's last block forever, as a line with a fault may.
class ScriptedLine : public Transport, public Clock {
 public:
  struct Reply {
    std::vector<std::string> Blocks;
    int64_t Gap = 1;
  };
  std::deque<Reply> Script;
  bool Noisy = false;
  int64_t Now = 0;
  uint64_t Writes = 0;

  Status Open(const std::string&, int32_t baud) override {
    open_ = true;
    baud_ = baud;
    return {};
  }
  void Close() override { open_ = false; }
  bool IsOpen() const override { return open_; }
  int32_t Baud() const override { return baud_; }
  void SetReadInterval(int32_t) override {}
  void SendBytes(std::string_view bytes) override {
    if (!open_ || bytes.empty()) return;
    ++Writes;
    if (Script.empty()) return;
    Reply reply = std::move(Script.front());
    Script.pop_front();
    int64_t at = Now;
    for (std::string& block : reply.Blocks) {
      at += std::max(reply.Gap, LineMs(block.size()));
      pending_.push_back({at, std::move(block)});
    }
    lastGap_ = std::max<int64_t>(reply.Gap, 1);
  }
  std::vector<std::string> SystemPortNames() override { return {"ttyFUZZ"}; }

  // The time a block takes on the line at its fastest rate (256000 baud, ten
  // bits a byte): no line delivers bytes faster.
  static int64_t LineMs(size_t bytes) { return static_cast<int64_t>((bytes * 10 + 255) / 256); }

  int64_t NowMs() override { return Now; }
  bool WaitUntil(ReceiveBuffer&, const std::function<bool()>& ready, int64_t deadline) override {
    for (;;) {
      if (ready()) return true;
      if (pending_.empty() && Noisy && !lastBlock_.empty())
        pending_.push_back({Now + std::max(lastGap_, LineMs(lastBlock_.size())), lastBlock_});
      if (pending_.empty() || pending_.front().At > deadline) {
        Now = std::max(Now, deadline);
        return ready();
      }
      Pending next = std::move(pending_.front());
      pending_.pop_front();
      Now = std::max(Now, next.At);
      if (next.Bytes.empty()) continue;
      lastBlock_ = next.Bytes;
      if (open_ && Received) Received(next.Bytes.substr(0, ReceiveBlockBytes));
    }
  }

 private:
  struct Pending {
    int64_t At;
    std::string Bytes;
  };
  std::deque<Pending> pending_;
  std::string lastBlock_;
  int64_t lastGap_ = 1;
  bool open_ = false;
  int32_t baud_ = 115200;
};

// A display link over a scripted line: what the line delivers reaches the
// link's receive buffer.
struct ScriptedDevice {
  ScriptedLine Line;
  ReceiveBuffer Buffer;
  std::atomic<ReceiveTarget> Route{ReceiveTarget::BufferOnly};
  DeviceLink Link{Line, Line, Buffer, Route};
  ScriptedDevice() {
    Line.Received = [this](std::string_view block) { Link.Dispatch(block); };
  }
};

// The picture store every input starts from: one for the process, emptied.
inline Tjpglist& EmptyStore() {
  static Tjpglist* store = new Tjpglist;
  store->Unload();
  store->Clear();
  return *store;
}

}  // namespace panelcraft::fuzz
