/*
 * Draws the sector grid and keeps its per-state counts. SetCells updates states and counts and
 * repaints only runs of changed cells; on the first call it repaints everything. paintEvent fills
 * only the cells inside the area to repaint. Describe rebuilds the accessible description from the
 * counts after each change, and a factory installed once presents the widget as a chart.
 */
#include "ui/device/sector_grid.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace panelcraft::ui {

namespace {

// The grid as assistive technology sees it: a chart.
class GridAccessible : public QAccessibleWidget {
 public:
  explicit GridAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Chart) {}
};

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
  // The factory is asked about every accessible object; it matches this widget by its meta-object
  // class name and declines all others.
  if (className == QLatin1String("panelcraft::ui::SectorGrid") && object && object->isWidgetType())
    return new GridAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

QRect CellRect(int cell) {
  const int x = cell % SectorGrid::Columns * SectorGrid::CellPixels;
  const int y = cell / SectorGrid::Columns * SectorGrid::CellPixels;
  // The one-pixel margin leaves a background border around each cell: cell 65 is column 1, row 1,
  // and is drawn at (9, 9) with size 6 x 6.
  return QRect(x + 1, y + 1, SectorGrid::CellPixels - 2, SectorGrid::CellPixels - 2);
}

}  // namespace

SectorGrid::SectorGrid(QWidget* parent) : QWidget(parent) {
  // The function-local static installs the factory once per process, when the first grid is made.
  static const bool installed = [] {
    QAccessible::installFactory(GridFactory);
    return true;
  }();
  (void)installed;
  setObjectName("Image1");
  setAccessibleName(tr("扇区图"));
  setFixedSize(sizeHint());
  // Opaque painting is allowed because paintEvent first fills its whole area with the base colour.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Describe();
}

QColor SectorGrid::StateColour(uint8_t state) {
  switch (state) {
    case 1:
      return QColor(0, 128, 128);
    case 2:
      return QColor(255, 255, 0);
    case 3:
      return QColor(128, 255, 0);
    default:
      return QColor(192, 192, 192);
  }
}

int SectorGrid::SetCells(uint32_t first, const std::vector<uint8_t>& states) {
  int changed = 0;
  // States past the last cell are dropped: first 4090 with 10 states touches only cells 4090 to
  // 4095.
  const size_t end = std::min<size_t>(Cells, static_cast<size_t>(first) + states.size());
  // A run of changed cells within one row is repainted as one rectangle.
  int runStart = -1;
  auto flushRun = [&](int endCell) {
    if (runStart >= 0) update(CellRect(runStart).united(CellRect(endCell - 1)));
    runStart = -1;
  };
  for (size_t c = first; c < end; ++c) {
    const int cell = static_cast<int>(c);
    // States above 3 are clamped to 3, so each index into counts_ stays within its four slots.
    const uint8_t state = std::min<uint8_t>(states[c - first], 3);
    // A new row ends the run, because one rectangle across a row break would cover both rows in
    // full.
    if (cell % Columns == 0) flushRun(cell);
    if (state == states_[c]) {
      flushRun(cell);
      continue;
    }
    --counts_[states_[c]];
    ++counts_[state];
    states_[c] = state;
    ++changed;
    if (runStart < 0) runStart = cell;
  }
  flushRun(static_cast<int>(end));
  // A first beyond the grid does not count as the first drawing.
  if (!drawn_ && first < Cells) {
    // The first drawing fills the blank grid.
    drawn_ = true;
    update();
    Describe();
  } else if (changed > 0) {
    Describe();
  }
  return changed;
}

void SectorGrid::Describe() {
  // Sent or skipped (done), unchanged, still to send.
  const QString text = drawn_ ? tr("已处理 %1, 相同 %2, 待发送 %3, 范围外 %4")
                                    .arg(counts_[3])
                                    .arg(counts_[1])
                                    .arg(counts_[2])
                                    .arg(counts_[0])
                              : tr("尚未上传");
  setAccessibleDescription(text);
  QAccessibleEvent event(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&event);
}

void SectorGrid::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect area = event->rect();
  p.fillRect(area, palette().color(QPalette::Base));
  if (!drawn_) return;
  const int firstColumn = std::max(0, area.left() / CellPixels);
  const int lastColumn = std::min(Columns - 1, area.right() / CellPixels);
  const int firstRow = std::max(0, area.top() / CellPixels);
  // Rows are capped with Columns as well, since the grid is square.
  const int lastRow = std::min(Columns - 1, area.bottom() / CellPixels);
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column) {
      const int cell = row * Columns + column;
      p.fillRect(CellRect(cell), StateColour(states_[static_cast<size_t>(cell)]));
    }
}

}  // namespace panelcraft::ui
