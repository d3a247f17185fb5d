// Upload: the upload window's ("sync") transfer without its widgets. It asks
// the display for the check values of a range of 4096-byte sectors
// (";RCPG("), compares them with the image's, erases sectors that are blank
// in the image (";EMEM(") and sends the others that differ as four encoded
// 1024-byte blocks each (";BUP(").
//
// Run is the run step of a job: it blocks until the upload ends, uses only
// its input (an image snapshot), the link, a sink and a stop flag, and
// returns a report that the caller applies. The notifications below are
// called on the job's thread with copies of what changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/job.h"

namespace panelcraft {

class DeviceLink;
class Trom;

// The four buttons of the upload window.
enum class UploadButton {
  Sync,      // "开始同步": every sector but sector 0
  Fonts,     // "上传24~64点阵小字库"
  Pages,     // "上传页面信息"
  Pictures,  // "上传图形信息"
};

struct UploadInput {
  std::shared_ptr<const Trom> Image;  // the built image with the display's facts
  UploadButton Button = UploadButton::Sync;
  bool Force = false;  // "强制覆盖": send every sector of the range
};

class Upload {
 public:
  static constexpr uint32_t SectorBytes = 4096;
  static constexpr uint32_t PagesPerSector = 16;  // 256-byte pages
  static constexpr uint32_t TableSize = 8192;     // entries of the sector tables
  static constexpr uint32_t GridCells = 4096;     // 64 x 64
  static constexpr int64_t ChecksumTimeoutMs = 12000;
  static constexpr int64_t StatementTimeoutMs = 1000;
  static constexpr int64_t BlockTimeoutMs = 3000;
  static constexpr int64_t EraseTimeoutMs = 3000;
  static constexpr int64_t AgainPauseMs = 300;
  // Consecutive "OKOK" answers for one sector before the upload gives up.
  static constexpr int ResendLimit = 20;

  // Cell states of the sector grid.
  enum CellState : uint8_t { Outside = 0, Same = 1, Differs = 2, Done = 3 };

  // Counts of the sectors of the last range.
  struct Progress {
    uint32_t Total = 0;
    uint32_t Sent = 0;
    uint32_t Erased = 0;
    uint32_t Skipped = 0;  // same as on the display
  };
  // What the window shows besides the grid.
  struct View {
    std::string Status;  // Label13 (GBK)
    bool StopEnabled = false;
    Progress Counts;
  };
  // Done: every range ran to its end. Stopped: the stop flag ended it
  // (without a message of its own). Failed: the line gave up (the reason
  // among Messages). Messages are to show in order.
  struct Report : JobReport {
    bool LinkLost = false;  // the display stopped answering; the port is closed
    Progress Counts;        // of the last range
    // Sectors sent although the display reported them equal, because with an
    // old firmware their check value cannot tell them from erased flash.
    uint32_t SentForZeroCheck = 0;
  };

  explicit Upload(DeviceLink& link);
  DeviceLink& Link() { return link_; }

  // Tables kept from one upload to the next, indexed by sector; only the
  // job's thread uses them while a run lasts.
  std::vector<uint32_t> DeviceChecksums;
  std::vector<uint32_t> LocalChecksums;
  std::vector<uint8_t> SectorStates;
  bool HeaderSectorSent = false;  // sector 1 (the font header) was sent

  // Notifications, on the job's thread.
  std::function<void(const View&)> Changed;
  // Grid cells from `first` on changed to the given states.
  std::function<void(uint32_t first, const std::vector<uint8_t>& cells)> CellsChanged;

  Report Run(const UploadInput& input, JobSink& sink, const StopFlag& stop);
  // The upload of pages firstPage .. firstPage + pageCount - 1 of `image`,
  // in whole sectors: what each button does for each of its ranges.
  Report RunRange(const Trom& image, int32_t firstPage, int32_t pageCount, bool force, JobSink& sink,
                  const StopFlag& stop);

  // Fills DeviceChecksums from a check value reply; sectors beyond the
  // tables are passed over. False when the reply is malformed.
  bool ParseChecksumReply(std::string_view text);

 private:
  struct Session;
  bool UploadRange(Session& s, int32_t firstPage, int32_t pageCount);
  Report Finish(Session& s, bool done);
  bool SendSector(Session& s, uint32_t sector, bool& again);
  void CompareAllSectors(const Trom& image);
  void DrawSectorGrid(uint32_t first, uint32_t last);
  void SetCell(uint32_t sector, CellState state);
  void Notify(const Session& s);
  bool NoReply(Session& s);

  DeviceLink& link_;
};

}  // namespace panelcraft
