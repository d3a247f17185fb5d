// The designer's picture on screen: the designer's surface drawn at a whole
// zoom of 1 to 4 (nearest neighbour) centred in a medium grey panel. Mouse
// positions are mapped back to display pixels before they reach the
// designer, so statements keep display coordinates at every zoom. While a
// frame is dragged only the pixels the designer reports as changed are
// painted again.
#pragma once

#include <QWidget>
#include <vector>

#include "pages/designer_box.h"

namespace panelcraft {
class Designer;
}

namespace panelcraft::ui {

class DesignerCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int MaxZoom = 4;

  explicit DesignerCanvas(Designer& designer, QWidget* parent = nullptr);

  int Zoom() const { return zoom_; }
  void SetZoom(int zoom);
  // Where the picture lies in the widget.
  QRect PictureRect() const;
  // The display pixel under a widget position (may lie outside the picture).
  QPoint ToDisplay(QPointF position) const;
  // The designer's picture changed: these pixels, or all of it.
  void PictureChanged(const std::vector<PixelRect>& rects);
  // Whether the statement field has the focus (a click then leaves it).
  std::function<bool()> StatementFieldFocused;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return minimumSize(); }
  // The widget is at least as large as the picture at its zoom.
  void FitSize();

 signals:
  void ZoomChanged(int zoom);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Pointer(FrameHit hit);
  void Describe();
  Designer& d_;
  int zoom_ = 1;
  bool dragged_ = false;  // the button went down and a drag began since
  bool pressed_ = false;  // the button went down and has not moved yet
  QPoint pressAt_;        // where, in display pixels
};

}  // namespace panelcraft::ui
