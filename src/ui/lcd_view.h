// The LCD view: paints a virtual display's surface, centred on a grey
// ground, enlarged by the largest whole factor that fits (pixels stay
// square and sharp). The view reads the surface when it paints; whoever
// changes the surface calls Changed() on the UI thread.
#pragma once

#include <QWidget>

namespace panelcraft {
class Surface;
}

namespace panelcraft::ui {

class LcdView : public QWidget {
  Q_OBJECT
 public:
  explicit LcdView(QWidget* parent = nullptr);
  // The surface to show (not owned); nullptr shows the ground only.
  void SetSurface(const Surface* surface);
  // The surface changed: repaint, and tell assistive technology its size.
  void Changed();
  // The whole-number factor the surface is drawn at for the view's size.
  int Zoom() const;
  // Where the surface lies in the view.
  QRect ScreenRect() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Surface* surface_ = nullptr;
};

}  // namespace panelcraft::ui
