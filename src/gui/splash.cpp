/*
 * Builds the splash window and paints its picture itself in paintEvent, with two labels at fixed
 * positions over the bottom of it. The window is centred on the primary screen's available area
 * when it is made. SetStatus is fed the start-up job's lines while the UI thread waits in a nested
 * event loop.
 */
#include "gui/splash.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "net/program_version.h"

namespace panelcraft::ui {

// Used by the splash's version label, the main window's title and the --version answer.
QString VersionText() { return QString::fromStdString(OwnVersion().Text); }

// All positions below are fixed pixels inside this 283 x 363 window.
Splash::Splash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("TForm2");
  setFixedSize(283, 363);
  setAccessibleName("Panelcraft");
  Status = new QLabel(this);
  Status->setObjectName("Label1");
  Status->setGeometry(12, 330, 190, 20);
  Version = new QLabel("Ver:" + VersionText(), this);
  Version->setObjectName("Label2");
  Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Version->setGeometry(190, 330, 81, 20);
  // White on the picture's dark ground (a palette: a style sheet would
  // bring up the style-sheet machinery at start-up for two labels).
  QPalette white = palette();
  white.setColor(QPalette::WindowText, Qt::white);
  for (QLabel* label : {Status, Version}) label->setPalette(white);
  // Centres the window by moving it by the gap between the two centres. For a 1920 x 1040
  // available area at the origin, the centre is (959,519) and this rect's is (141,181), so the
  // window moves to (818,338). Without a primary screen it stays where Qt puts it.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

void Splash::SetStatus(const QString& text) {
  Status->setText(text);
  // repaint draws the label at once instead of at a later pass of the event loop, as update would.
  Status->repaint();
}

void Splash::paintEvent(QPaintEvent*) {
  // The picture: a display module drawn on a blue ground, with the name.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient ground(0, 0, 0, height());
  ground.setColorAt(0, QColor("#1d3f66"));
  ground.setColorAt(1, QColor("#0b1a2b"));
  p.fillRect(rect(), ground);
  const QRectF module(46, 70, 191, 140);
  p.setPen(QPen(QColor("#8fb3d9"), 2));
  p.setBrush(QColor("#263238"));
  p.drawRoundedRect(module, 8, 8);
  // The glass is inset 12 pixels at the top and sides and 22 at the bottom. The module at (46,70)
  // of 191 x 140 gives (58,82) of 167 x 106.
  const QRectF screen = module.adjusted(12, 12, -12, -22);
  QLinearGradient glass(screen.topLeft(), screen.bottomRight());
  glass.setColorAt(0, QColor("#4fc3f7"));
  glass.setColorAt(1, QColor("#7e57c2"));
  p.setPen(Qt::NoPen);
  p.setBrush(glass);
  p.drawRect(screen);
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(screen.topLeft() + QPointF(14, 20), screen.topLeft() + QPointF(90, 20));
  p.drawRect(QRectF(screen.left() + 14, screen.top() + 34, 60, 34));
  p.drawEllipse(QPointF(screen.right() - 36, screen.top() + 52), 20, 20);
  QFont title = font();
  title.setPointSizeF(20);
  title.setBold(true);
  p.setFont(title);
  p.setPen(Qt::white);
  // The name's band (y 232 to 272) lies between the module, which ends at y 210, and the labels at
  // y 330.
  p.drawText(QRectF(0, 232, width(), 40), Qt::AlignCenter, "Panelcraft");
  QFont line = font();
  line.setPointSizeF(10);
  p.setFont(line);
  p.setPen(QColor("#b3cde8"));
  p.drawText(QRectF(0, 270, width(), 24), Qt::AlignCenter, tr("串口屏设计工具"));
}

}  // namespace panelcraft::ui
