// The upload window's sector grid: 64 x 64 cells, one per 4096-byte sector
// of the display's memory (sector s in column s mod 64, row s div 64), each
// an 8 x 8 square whose inner 6 x 6 pixels show the sector's state. Only the
// cells that change are repainted. Assistive technology reads it as a chart
// whose description counts the cells by state.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

namespace panelcraft::ui {

class SectorGrid : public QWidget {
  Q_OBJECT
 public:
  static constexpr int Columns = 64;
  static constexpr int Cells = Columns * Columns;
  static constexpr int CellPixels = 8;

  explicit SectorGrid(QWidget* parent = nullptr);

  // Cells first .. first + states.size() - 1 take the given states (0
  // outside the range, 1 same, 2 differs, 3 done); cells beyond the grid are
  // passed over. Returns how many cells changed.
  int SetCells(uint32_t first, const std::vector<uint8_t>& states);
  uint8_t State(int cell) const { return states_[static_cast<size_t>(cell)]; }
  // Whether the grid has been drawn once (blank until the first upload).
  bool Drawn() const { return drawn_; }
  // Cells per state, for the description.
  std::array<int, 4> Counts() const { return counts_; }
  static QColor StateColour(uint8_t state);

  QSize sizeHint() const override { return {Columns * CellPixels, Columns * CellPixels}; }
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Describe();

  std::array<uint8_t, Cells> states_{};
  std::array<int, 4> counts_{Cells, 0, 0, 0};
  bool drawn_ = false;
};

}  // namespace panelcraft::ui
