// What a running upload reports, gathered on the job's thread and taken by
// the UI thread at its own pace: the latest view (status, stop button,
// counts), the grid cells that changed since the last take (as one dirty
// range over a copy of the grid) and the log lines in order. However fast
// the line runs, the UI thread handles one batch per tick and never falls
// behind.
//
// Threading: the Put... members are called on the job's thread, Take on the
// UI thread; every member locks.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "device/upload.h"

namespace panelcraft::ui {

class UploadFeed {
 public:
  struct Batch {
    std::optional<Upload::View> View;
    uint32_t FirstCell = 0;
    std::vector<uint8_t> Cells;      // from FirstCell on; empty when none changed
    std::vector<std::string> Lines;  // GBK
    bool Empty() const { return !View && Cells.empty() && Lines.empty(); }
  };

  void PutView(const Upload::View& view);
  void PutCells(uint32_t first, const std::vector<uint8_t>& cells);
  void PutLine(const std::string& line);
  Batch Take();

 private:
  std::mutex mutex_;
  std::optional<Upload::View> view_;
  std::array<uint8_t, Upload::GridCells> cells_{};
  uint32_t dirtyFirst_ = Upload::GridCells;  // empty range: first > last
  uint32_t dirtyLast_ = 0;
  std::vector<std::string> lines_;
};

}  // namespace panelcraft::ui
