/*
 * Paints the surface it points to, scaled by a whole-number zoom and centred on a grey ground, and
 * keeps the accessible description as "width x height". The view reads the pixels only when it
 * paints, so Changed has to be called after the surface changes.
 */
#include "ui/lcd_view.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "sim/surface.h"

namespace panelcraft::ui {

LcdView::LcdView(QWidget* parent) : QWidget(parent) {
  setAccessibleName("LCD");
  // paintEvent fills the whole rect itself, so Qt skips erasing the background.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LcdView::SetSurface(const Surface* surface) {
  surface_ = surface;
  Changed();
}

void LcdView::Changed() {
  const QString size = surface_ ? QString("%1 x %2").arg(surface_->Width()).arg(surface_->Height()) : QString();
  // The accessibility event is sent only when the text changes, for example from empty to "320 x
  // 240".
  if (accessibleDescription() != size) {
    setAccessibleDescription(size);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
  }
  update();
}

int LcdView::Zoom() const {
  if (!surface_ || surface_->Width() <= 0 || surface_->Height() <= 0) return 1;
  // Takes the largest whole factor that fits both ways, and at least 1. A 320 x 240 surface gets
  // zoom 1 in a 336 x 256 view and zoom 2 in a 700 x 500 view.
  return std::max(1, std::min(width() / surface_->Width(), height() / surface_->Height()));
}

QRect LcdView::ScreenRect() const {
  if (!surface_) return {};
  const QSize size(surface_->Width() * Zoom(), surface_->Height() * Zoom());
  // Centred; a surface larger than the view starts at its top left corner.
  return QRect(QPoint(std::max(0, (width() - size.width()) / 2), std::max(0, (height() - size.height()) / 2)), size);
}

QSize LcdView::sizeHint() const {
  // Asks for 16 pixels around the unzoomed surface; with no surface the hint is 336 x 256.
  return surface_ ? QSize(surface_->Width() + 16, surface_->Height() + 16) : QSize(336, 256);
}

void LcdView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(128, 128, 128));
  if (!surface_ || surface_->Pixels().empty()) return;
  // The surface's pixels are 0x00RRGGBB words: RGB32 reads them as they are.
  const QImage image(reinterpret_cast<const uchar*>(surface_->Pixels().data()), surface_->Width(),
                     surface_->Height(), surface_->Width() * 4, QImage::Format_RGB32);
  // drawImage scales the unzoomed image into the zoomed, centred rect.
  p.drawImage(ScreenRect(), image);
}

}  // namespace panelcraft::ui
