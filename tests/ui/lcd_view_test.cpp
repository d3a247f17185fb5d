// The LCD view paints a surface pixel for pixel, enlarged by whole factors
// and centred, and says its size to assistive technology.
#include <QtTest>

#include "sim/surface.h"
#include "ui/lcd_view.h"

using namespace panelcraft;
using namespace panelcraft::ui;

class LcdViewTest : public QObject {
  Q_OBJECT
 private slots:
  void paintsTheSurfaceEnlargedByWholeFactors() {
    Surface surface(40, 30);
    surface.FillRect(0, 0, 39, 29, {0, 0, 255});
    surface.SetPixel(0, 0, {255, 0, 0});
    surface.SetPixel(39, 29, {0, 255, 0});
    LcdView view;
    view.resize(130, 100);  // room for 3x (120 x 90), not 4x
    view.SetSurface(&surface);
    QCOMPARE(view.Zoom(), 3);
    QCOMPARE(view.ScreenRect(), QRect(5, 5, 120, 90));
    QCOMPARE(view.accessibleDescription(), QString("40 x 30"));
    const QImage shot = view.grab().toImage();
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(255, 0, 0));
    QCOMPARE(QColor(shot.pixel(7, 7)), QColor(255, 0, 0));      // the enlarged pixel
    QCOMPARE(QColor(shot.pixel(8, 8)), QColor(0, 0, 255));
    QCOMPARE(QColor(shot.pixel(124, 94)), QColor(0, 255, 0));   // the last pixel's last dot
    QCOMPARE(QColor(shot.pixel(2, 2)), QColor(128, 128, 128));  // the ground

    // A change is painted on the next repaint; a smaller view falls to 1x.
    surface.SetPixel(0, 0, {255, 255, 255});
    view.Changed();
    view.resize(20, 20);
    QCOMPARE(view.Zoom(), 1);
    QCOMPARE(QColor(view.grab().toImage().pixel(view.ScreenRect().topLeft())), QColor(255, 255, 255));
  }
};

QTEST_MAIN(LcdViewTest)
#include "lcd_view_test.moc"
