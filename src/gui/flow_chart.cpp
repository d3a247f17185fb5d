/*
 * Lays out the design flow as a grid of step buttons between two rounded end labels, and paints
 * the joining lines itself. The constructor adds each button through AddStep, which files it in
 * steps_ under its name, and only then reads steps_ back into rows_, which paintEvent walks from
 * top to bottom. A name read with operator[] before AddStep has added it would put a null pointer
 * into rows_. paintEvent joins each pair of neighbouring rows through a horizontal bus halfway
 * between them.
 */
#include "gui/flow_chart.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace panelcraft::ui {

namespace {

// "开始" and "完成": rounded boxes that are drawn, not pressed.
QLabel* EndBox(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignCenter);
  label->setMinimumSize(96, 30);
  label->setStyleSheet("QLabel { border: 2px solid #2f5d8a; border-radius: 15px; background: #e8f0f8; }");
  return label;
}

// Draws the shaft, then a triangle filled in the pen's colour. Its tip sits on `to` and its base
// corners lie 9 pixels above the tip, so the head only points downwards, which is how every line
// from paintEvent runs.
void Arrow(QPainter& p, QPointF from, QPointF to) {
  p.drawLine(from, to);
  const QPointF tip = to;
  QPainterPath head;
  head.moveTo(tip);
  head.lineTo(tip + QPointF(-5, -9));
  head.lineTo(tip + QPointF(5, -9));
  head.closeSubpath();
  p.fillPath(head, p.pen().color());
}

}  // namespace

FlowChart::FlowChart(QWidget* parent) : QWidget(parent) {
  setAccessibleName(tr("设计流程"));
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(28);
  grid->setVerticalSpacing(30);
  begin_ = EndBox(tr("开始"), this);
  end_ = EndBox(tr("完成"), this);
  grid->addWidget(begin_, 0, 0, 1, 3, Qt::AlignHCenter);
  grid->addWidget(AddStep("A1", tr("打开/创建一个工程")), 1, 0, 1, 3, Qt::AlignHCenter);
  // B1 and B2 share one widget of their own so that the pair is centred as a whole over the three
  // grid columns.
  auto* choose = new QWidget(this);
  auto* chooseRow = new QHBoxLayout(choose);
  chooseRow->setContentsMargins(0, 0, 0, 0);
  chooseRow->setSpacing(28);
  chooseRow->addWidget(AddStep("B1", tr("串口连接屏获取参数")));
  chooseRow->addWidget(AddStep("B2", tr("手工设置参数")));
  grid->addWidget(choose, 2, 0, 1, 3, Qt::AlignHCenter);
  grid->addWidget(AddStep("C1", tr("设置工程项目的基本参数")), 3, 0);
  grid->addWidget(AddStep("C2", tr("设置本项目所使用的字体")), 3, 1);
  grid->addWidget(AddStep("C3", tr("设置本项目所使用的图片")), 3, 2);
  grid->addWidget(AddStep("C4", tr("编辑批界面/命令发送")), 4, 0);
  grid->addWidget(AddStep("C5", tr("界面模拟设计")), 4, 1);
  grid->addWidget(AddStep("C6", tr("生成C代码")), 4, 2);
  grid->addWidget(AddStep("D1", tr("将数据上传到串口屏")), 5, 0, 1, 3, Qt::AlignHCenter);
  grid->addWidget(end_, 6, 0, 1, 3, Qt::AlignHCenter);
  rows_ = {{begin_},
           {steps_["A1"]},
           {steps_["B1"], steps_["B2"]},
           {steps_["C1"], steps_["C2"], steps_["C3"]},
           {steps_["C4"], steps_["C5"], steps_["C6"]},
           {steps_["D1"]},
           {end_}};
}

QPushButton* FlowChart::AddStep(const char* name, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setMinimumHeight(32);
  steps_[name] = button;
  return button;
}

void FlowChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor("#2f5d8a"), 1.6));
  // Between two rows: down from each box of the upper row to a bus halfway,
  // along the bus, and down into each box of the lower row.
  auto place = [this](QWidget* w) { return QRectF(w->mapTo(this, QPoint(0, 0)), QSizeF(w->size())); };
  for (size_t r = 0; r + 1 < rows_.size(); ++r) {
    const auto& upper = rows_[r];
    const auto& lower = rows_[r + 1];
    // The starting values lose to any real box: bottom starts at 0 for max, top at the widget's
    // height for min, left at the width and right at 0.
    qreal bottom = 0, top = height();
    qreal left = width(), right = 0;
    for (QWidget* w : upper) bottom = std::max(bottom, place(w).bottom());
    for (QWidget* w : lower) top = std::min(top, place(w).top());
    // For example, an upper row ending at y 60 and a lower row starting at y 100 put the bus at y
    // 80.
    const qreal bus = (bottom + top) / 2;
    for (QWidget* w : upper) {
      const QRectF box = place(w);
      p.drawLine(QPointF(box.center().x(), box.bottom()), QPointF(box.center().x(), bus));
      left = std::min(left, box.center().x());
      right = std::max(right, box.center().x());
    }
    for (QWidget* w : lower) {
      const QRectF box = place(w);
      Arrow(p, QPointF(box.center().x(), bus), QPointF(box.center().x(), box.top() - 1));
      left = std::min(left, box.center().x());
      right = std::max(right, box.center().x());
    }
    // left and right span the box centres of both rows. With one centred box above and one below
    // they are equal, so no bus is drawn and the two vertical lines meet.
    if (right > left) p.drawLine(QPointF(left, bus), QPointF(right, bus));
  }
}

}  // namespace panelcraft::ui
