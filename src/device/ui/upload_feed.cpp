/*
 * Merges the upload's reports under one mutex until the UI thread takes them. Cells are copied
 * into a full grid and widen one dirty range. Take moves out the latest view, the changed cells
 * and the lines, then resets the range.
 */
#include "device/ui/upload_feed.h"

#include <algorithm>

namespace panelcraft::ui {

void UploadFeed::PutView(const Upload::View& view) {
  std::lock_guard lock(mutex_);
  view_ = view;
}

void UploadFeed::PutCells(uint32_t first, const std::vector<uint8_t>& cells) {
  if (first >= Upload::GridCells || cells.empty()) return;
  // Clips to the grid: with first 4090 and 10 cells, last is 4095 and 6 cells are copied.
  const uint32_t last = std::min<uint32_t>(Upload::GridCells - 1, first + static_cast<uint32_t>(cells.size()) - 1);
  std::lock_guard lock(mutex_);
  std::copy(cells.begin(), cells.begin() + (last - first + 1), cells_.begin() + first);
  dirtyFirst_ = std::min(dirtyFirst_, first);
  dirtyLast_ = std::max(dirtyLast_, last);
}

void UploadFeed::PutLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_.push_back(line);
}

UploadFeed::Batch UploadFeed::Take() {
  Batch batch;
  std::lock_guard lock(mutex_);
  batch.View = std::move(view_);
  view_.reset();
  if (dirtyFirst_ <= dirtyLast_) {
    batch.FirstCell = dirtyFirst_;
    batch.Cells.assign(cells_.begin() + dirtyFirst_, cells_.begin() + dirtyLast_ + 1);
    // Restores the empty range (first > last).
    dirtyFirst_ = Upload::GridCells;
    dirtyLast_ = 0;
  }
  batch.Lines.swap(lines_);
  return batch;
}

}  // namespace panelcraft::ui
