// The memory bar of the main window's status strip and of the emulator's
// window: 514 x 22 pixels, a black frame and 512 columns, red where the ROM
// image holds data in that column's part of the display's memory, white
// where it is blank.
#pragma once

#include <QWidget>
#include <bitset>

#include "flash/rom.h"

namespace panelcraft::ui {

class MemoryBar : public QWidget {
  Q_OBJECT
 public:
  explicit MemoryBar(QWidget* parent = nullptr);
  void SetColumns(const std::bitset<Trom::MemoryBarColumnCount>& used, int memorySize);
  const std::bitset<Trom::MemoryBarColumnCount>& Columns() const { return used_; }
  QSize sizeHint() const override { return {514, 22}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::bitset<Trom::MemoryBarColumnCount> used_;
};

}  // namespace panelcraft::ui
