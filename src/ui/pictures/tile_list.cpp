/*
 * Draws the picture tiles in a grid whose column count follows the widget's width, and turns mouse
 * drags, Ctrl+arrow keys and file drops into signals; it never reorders tiles_ itself. SetTiles
 * replaces the whole list, and all geometry is derived from Count(), TileSize, Gap and width(). A
 * press records pressed_ and pressPoint_, moving past the drag distance sets dragging_ and
 * target_, and the release emits TileMoved. The movable_ flag, set by the window, gates drags,
 * Ctrl moves and drops.
 */
#include "ui/pictures/tile_list.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace panelcraft::ui {

namespace {

QStringList LocalFiles(const QMimeData* mime) {
  QStringList files;
  // A null mime or one without URLs gives an empty list, which every caller treats as "not a file
  // drop".
  if (!mime || !mime->hasUrls()) return files;
  for (const QUrl& url : mime->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

}  // namespace

TileList::TileList(QWidget* parent) : QWidget(parent) {
  setObjectName("bgp");
  setAccessibleName(tr("图片列表"));
  // StrongFocus lets the arrow keys reach keyPressEvent after a click or Tab.
  setFocusPolicy(Qt::StrongFocus);
  setAcceptDrops(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  Describe();
}

void TileList::SetTiles(std::vector<Tile> tiles) {
  tiles_ = std::move(tiles);
  // The current index survives a reload but is clamped: a current of 7 with a new list of 5 gives
  // 4, and any empty list gives -1.
  current_ = tiles_.empty() ? -1 : std::clamp(current_, 0, Count() - 1);
  // The old drag indices would point at other tiles in the new list, so a drag in progress is
  // dropped.
  pressed_ = target_ = -1;
  dragging_ = false;
  updateGeometry();
  // The minimum height makes the enclosing scroll area scroll instead of squeezing the rows.
  setMinimumHeight(heightForWidth(width()));
  Describe();
  update();
}

// Width 700 gives (700-8)/168 = 4 columns; a width narrower than one tile still gives 1.
int TileList::Columns(int width) const { return std::max(1, (width - Gap) / (TileSize + Gap)); }

int TileList::heightForWidth(int width) const {
  // Rows are rounded up: 9 tiles in 4 columns give 3 rows, so the height is 8+3*168 = 512. An
  // empty list still reserves one row (176).
  const int rows = (Count() + Columns(width) - 1) / Columns(width);
  return Gap + std::max(rows, 1) * (TileSize + Gap);
}

// Hints at four columns: 4*168+8 = 680 pixels wide.
QSize TileList::sizeHint() const { return {4 * (TileSize + Gap) + Gap, heightForWidth(4 * (TileSize + Gap) + Gap)}; }

QRect TileList::TileRect(int index) const {
  const int columns = Columns(width());
  // Tiles are placed row by row: with 4 columns, index 5 lands in column 1, row 1, at (176, 176).
  return {Gap + index % columns * (TileSize + Gap), Gap + index / columns * (TileSize + Gap), TileSize, TileSize};
}

int TileList::IndexAt(const QPoint& point) const {
  // A linear scan; points in the gaps between tiles hit nothing and give -1.
  for (int i = 0; i < Count(); ++i)
    if (TileRect(i).contains(point)) return i;
  return -1;
}

void TileList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setMinimumHeight(heightForWidth(width()));
}

void TileList::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  for (int i = 0; i < Count(); ++i) {
    const Tile& tile = tiles_[static_cast<size_t>(i)];
    const QRect r = TileRect(i);
    p.fillRect(r, Qt::white);
    if (!tile.Thumbnail.isNull()) {
      const QSize size = tile.Thumbnail.size();
      p.drawImage(r.x() + (TileSize - size.width()) / 2, r.y() + (TileSize - size.height()) / 2, tile.Thumbnail);
    } else {
      // A file that did not decode: a red cross and the reason.
      p.setPen(QPen(QColor(200, 40, 40), 3));
      // The cross is inset 40 pixels from each corner, leaving room under it for the reason text.
      p.drawLine(r.topLeft() + QPoint(40, 40), r.bottomRight() - QPoint(40, 40));
      p.drawLine(r.topRight() + QPoint(-40, 40), r.bottomLeft() + QPoint(40, -40));
      p.setPen(QColor(160, 20, 20));
      p.drawText(r.adjusted(6, TileSize - 52, -6, -4), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap,
                 tr("无法读取: ") + tile.Problem);
    }
    // A thumbnail that decoded but has a Problem gets a "已损坏" mark in its corner instead of the
    // cross.
    if (!tile.Thumbnail.isNull() && !tile.Problem.isEmpty()) {
      p.setPen(QColor(200, 120, 0));
      p.drawText(r.adjusted(4, 0, -4, -4), Qt::AlignRight | Qt::AlignBottom, tr("已损坏"));
    }
    // The caption on a light band so that it reads on any picture.
    const QRect band(r.x(), r.y(), r.width(), fontMetrics().height() + 2);
    p.fillRect(band, QColor(255, 255, 255, 200));
    p.setPen(Qt::black);
    p.drawText(band.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(tile.Caption, Qt::ElideRight, band.width() - 6));
    // The highlighted frame marks the current tile only while the list has focus.
    p.setPen(QPen(i == current_ && hasFocus() ? palette().highlight().color() : QColor(180, 180, 180),
                  i == current_ && hasFocus() ? 2 : 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
  if (dragging_ && target_ >= 0) {
    const QRect r = TileRect(target_);
    // The bar goes after the target when the tile moves forward and before it when it moves back,
    // which is where the dragged tile will end up.
    const int x = target_ > pressed_ ? r.right() + Gap / 2 : r.left() - Gap / 2;
    p.setPen(QPen(palette().highlight().color(), 4));
    p.drawLine(x, r.top(), x, r.bottom());
  }
}

void TileList::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // A press on a gap gives -1, which blocks any drag and leaves the current tile unchanged.
  pressed_ = IndexAt(event->position().toPoint());
  pressPoint_ = event->position().toPoint();
  dragging_ = false;
  if (pressed_ >= 0) SetCurrent(pressed_);
}

void TileList::mouseMoveEvent(QMouseEvent* event) {
  if (pressed_ < 0 || !movable_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint at = event->position().toPoint();
  // Movement shorter than the platform's drag distance still counts as a click.
  if (!dragging_ && (at - pressPoint_).manhattanLength() < QApplication::startDragDistance()) return;
  dragging_ = true;
  setCursor(Qt::ClosedHandCursor);
  const int over = IndexAt(at);
  // Over a gap, the last target is kept, so the indicator does not flicker.
  if (over >= 0) target_ = over;
  update();
}

void TileList::mouseReleaseEvent(QMouseEvent* event) {
  const int over = IndexAt(event->position().toPoint());
  // Releasing over a gap falls back to the last target shown.
  const int from = pressed_, to = over >= 0 ? over : target_;
  const bool moved = dragging_ && movable_ && from >= 0 && to >= 0 && to != from;
  // The drag state is cleared before TileMoved is emitted, so a handler that calls SetTiles starts
  // from a clean state.
  pressed_ = target_ = -1;
  dragging_ = false;
  unsetCursor();
  update();
  if (moved) {
    // The current tile follows the moved picture to its new place.
    SetCurrent(to);
    emit TileMoved(from, to);
  }
}

void TileList::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  switch (event->key()) {
    case Qt::Key_Left: step = -1; break;
    case Qt::Key_Right: step = 1; break;
    // Up and Down step by a whole row of the current width.
    case Qt::Key_Up: step = -Columns(width()); break;
    case Qt::Key_Down: step = Columns(width()); break;
    default: QWidget::keyPressEvent(event); return;
  }
  if (current_ < 0) return;
  // Steps are clamped: with 10 tiles in 4 columns, Down from 7 gives 9, and Right on the last tile
  // does nothing.
  const int next = std::clamp(current_ + step, 0, Count() - 1);
  if (next == current_) return;
  // Ctrl turns the step into a move of the current tile, reported like a finished drag.
  if (event->modifiers() & Qt::ControlModifier) {
    if (!movable_) return;
    const int from = current_;
    SetCurrent(next);
    emit TileMoved(from, next);
    return;
  }
  SetCurrent(next);
}

void TileList::SetCurrent(int index) {
  current_ = index;
  Describe();
  update();
}

void TileList::Describe() {
  QString text = tr("%1 幅图片").arg(Count());
  if (current_ >= 0 && current_ < Count()) text += tr(", 当前: ") + tiles_[static_cast<size_t>(current_)].Caption;
  text += tr("; Ctrl+方向键移动当前图片");
  setAccessibleDescription(text);
}

void TileList::dragEnterEvent(QDragEnterEvent* event) {
  // The drop is accepted only for local files, and only while moving is allowed.
  if (movable_ && !LocalFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TileList::dropEvent(QDropEvent* event) {
  if (Drop(event->mimeData())) event->acceptProposedAction();
}

// Separate from dropEvent so that mime data can be fed in without an event; it returns whether the
// files were taken.
bool TileList::Drop(const QMimeData* mime) {
  const QStringList files = LocalFiles(mime);
  if (!movable_ || files.isEmpty()) return false;
  emit FilesDropped(files);
  return true;
}

}  // namespace panelcraft::ui
