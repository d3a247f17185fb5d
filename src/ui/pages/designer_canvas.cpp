#include "ui/pages/designer_canvas.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "pages/designer.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

DesignerCanvas::DesignerCanvas(Designer& designer, QWidget* parent) : QWidget(parent), d_(designer) {
  setObjectName("LCD");
  setAccessibleName("LCD");
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void DesignerCanvas::SetZoom(int zoom) {
  zoom = std::clamp(zoom, 1, MaxZoom);
  if (zoom == zoom_) return;
  zoom_ = zoom;
  FitSize();
  update();
  Describe();
  emit ZoomChanged(zoom_);
}

QRect DesignerCanvas::PictureRect() const {
  const QSize size(d_.Picture().Width() * zoom_, d_.Picture().Height() * zoom_);
  // Centred, never left of or above the panel's corner.
  return QRect(QPoint(std::max(0, (width() - size.width()) / 2), std::max(0, (height() - size.height()) / 2)), size);
}

QPoint DesignerCanvas::ToDisplay(QPointF position) const {
  // At a fractional scale factor the pointer sits between logical pixels
  // (2.7 is a device pixel inside display pixel 2): the pixel is the one
  // the position falls in, never the nearest.
  const QPointF at = (position - QPointF(PictureRect().topLeft())) / zoom_;
  return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

QSize DesignerCanvas::sizeHint() const {
  return QSize(d_.Picture().Width() * zoom_ + 16, d_.Picture().Height() * zoom_ + 16).expandedTo(QSize(336, 256));
}

void DesignerCanvas::FitSize() {
  // At least the picture: a panel too small for it scrolls.
  const QSize size(d_.Picture().Width() * zoom_, d_.Picture().Height() * zoom_);
  if (minimumSize() != size) setMinimumSize(size);
  updateGeometry();
}

void DesignerCanvas::PictureChanged(const std::vector<PixelRect>& rects) {
  if (minimumSize() != QSize(d_.Picture().Width() * zoom_, d_.Picture().Height() * zoom_)) FitSize();
  const QRect picture = PictureRect();
  for (const PixelRect& r : rects) {
    if (r.Empty()) continue;
    update(QRect(picture.left() + r.Left * zoom_, picture.top() + r.Top * zoom_, (r.Right - r.Left) * zoom_,
                 (r.Bottom - r.Top) * zoom_));
  }
  Describe();
}

void DesignerCanvas::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const QRect dirty = event->rect();
  const QRect picture = PictureRect();
  const QColor grey(128, 128, 128);
  // The panel around the picture.
  for (const QRect& r : (QRegion(dirty) - QRegion(picture))) p.fillRect(r, grey);
  const Surface& s = d_.Picture();
  if (s.Pixels().empty()) return;
  const QRect exposed = dirty & picture;
  if (exposed.isEmpty()) return;
  // Only the display pixels under the exposed part are drawn; each is a
  // zoom x zoom block (no smoothing).
  const int left = (exposed.left() - picture.left()) / zoom_, top = (exposed.top() - picture.top()) / zoom_;
  const int right = std::min(s.Width(), (exposed.right() - picture.left()) / zoom_ + 1);
  const int bottom = std::min(s.Height(), (exposed.bottom() - picture.top()) / zoom_ + 1);
  const QImage image(reinterpret_cast<const uchar*>(s.Pixels().data()), s.Width(), s.Height(), s.Width() * 4,
                     QImage::Format_RGB32);
  const QRect source(left, top, right - left, bottom - top);
  const QRect target(picture.left() + left * zoom_, picture.top() + top * zoom_, source.width() * zoom_,
                     source.height() * zoom_);
  p.drawImage(target, image, source);
}

void DesignerCanvas::Pointer(FrameHit hit) {
  switch (hit) {
    case FrameHit::Inside:
      setCursor(Qt::PointingHandCursor);
      break;
    case FrameHit::RightEdge:
      setCursor(Qt::SizeHorCursor);
      break;
    case FrameHit::BottomEdge:
      setCursor(Qt::SizeVerCursor);
      break;
    case FrameHit::None:
      setCursor(Qt::ArrowCursor);
      break;
  }
}

void DesignerCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = ToDisplay(event->position());
  const bool down = event->buttons() & Qt::LeftButton;
  if (down && pressed_ && !d_.Dragging()) {
    // The drag takes hold where the button went down, so a quick first move
    // off a frame's edge still grabs that edge.
    d_.MouseMove(pressAt_.x(), pressAt_.y(), true);
  }
  pressed_ = false;
  Pointer(d_.MouseMove(at.x(), at.y(), down));
  if (down && d_.Dragging()) dragged_ = true;
}

void DesignerCanvas::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  dragged_ = false;
  if (event->button() != Qt::LeftButton) return;
  // The box under the pointer as it is now: a press may come without a move.
  const QPoint at = ToDisplay(event->position());
  if (!d_.Dragging()) Pointer(d_.MouseMove(at.x(), at.y(), false));
  pressed_ = true;
  pressAt_ = at;
}

void DesignerCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  const QPoint at = ToDisplay(event->position());
  if (d_.Dragging()) {
    // The first move with the button up ends the drag at the last position
    // seen; the release is that move.
    Pointer(d_.MouseMove(at.x(), at.y(), false));
  } else if (!dragged_) {
    d_.Click(StatementFieldFocused && StatementFieldFocused());
  }
  dragged_ = false;
}

void DesignerCanvas::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  switch (event->key()) {
    case Qt::Key_Left:
      d_.Nudge(-step, 0);
      break;
    case Qt::Key_Right:
      d_.Nudge(step, 0);
      break;
    case Qt::Key_Up:
      d_.Nudge(0, -step);
      break;
    case Qt::Key_Down:
      d_.Nudge(0, step);
      break;
    default:
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void DesignerCanvas::Describe() {
  QString text = QString("%1 x %2, %3x").arg(d_.Picture().Width()).arg(d_.Picture().Height()).arg(zoom_);
  if (d_.MarkedIndex() >= 0 && d_.MarkedIndex() < d_.ItemCount())
    text += ", " + FromGbk(d_.Items()[static_cast<size_t>(d_.MarkedIndex())]).left(60);
  if (accessibleDescription() == text) return;
  setAccessibleDescription(text);
  QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

}  // namespace panelcraft::ui
