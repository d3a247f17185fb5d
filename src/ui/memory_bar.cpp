/*
 * SetColumns stores the column bits, rewrites the accessible description with the share in use and
 * schedules a repaint; paintEvent draws the frame and one vertical line per column from those
 * bits.
 */
#include "ui/memory_bar.h"

#include <QAccessible>
#include <QPainter>

namespace panelcraft::ui {

MemoryBar::MemoryBar(QWidget* parent) : QWidget(parent) {
  setObjectName("romimg");
  setFixedSize(514, 22);
  setAccessibleName(tr("存储器占用"));
}

void MemoryBar::SetColumns(const std::bitset<Trom::MemoryBarColumnCount>& used, int memorySize) {
  used_ = used;
  // Screen readers read the share of the memory in use.
  const int percent = static_cast<int>(used.count() * 100 / used.size());
  // The share is a truncated whole percent: 129 of 512 columns set gives 12900 / 512 = 25.
  setAccessibleDescription(tr("%1M 中已用约 %2%").arg(memorySize).arg(percent));
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
  update();
}

void MemoryBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setPen(Qt::black);
  p.drawRect(0, 0, 513, 21);
  for (int i = 0; i < Trom::MemoryBarColumnCount; ++i) {
    p.setPen(used_[static_cast<size_t>(i)] ? QColor(255, 0, 0) : QColor(Qt::white));
    p.drawLine(i + 1, 2, i + 1, 19);
  }
}

}  // namespace panelcraft::ui
