/*
 * Builds a scrolling column of statement categories from the command catalogue, each a checkable
 * CategoryHeader beside a hidden widget of statement buttons. Checking a header emits toggled,
 * which reaches SetExpanded. That switches the header between its wide closed form and its narrow
 * open band, and shows or hides the buttons. Object names carry the catalogue's slot number so
 * SetExpanded can find both widgets by slot, and each button click emits ItemClicked with the
 * statement's full GBK caption.
 */
#include "ui/pages/statement_palette.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "lang/cmd.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

namespace {

// Closed headers shade top to bottom; open bands shade left to right.
QLinearGradient Gradient(const QRect& r, bool downwards) {
  QLinearGradient g(r.topLeft(), downwards ? r.bottomLeft() : r.topRight());
  g.setColorAt(0, QColor(236, 242, 250));
  g.setColorAt(1, QColor(188, 206, 232));
  return g;
}

// A category's header: closed, its caption across with an arrow; open, a
// band with the caption written downwards beside the category's buttons.
class CategoryHeader : public QToolButton {
 public:
  CategoryHeader(const QString& caption, QWidget* parent) : QToolButton(parent), caption_(caption) {
    setCheckable(true);
    setAccessibleName(caption);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  // Closed, the header is 120 wide and one line tall. Open, it is one character wide and one line
  // per character tall, so a four-character caption with 15-pixel lines gives 23×74.
  QSize sizeHint() const override {
    const QFontMetrics m = fontMetrics();
    if (!isChecked()) return QSize(120, m.height() + 10);
    return QSize(m.height() + 8, static_cast<int>(caption_.size()) * (m.height() + 1) + 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Gradient(r, !isChecked()));
    p.setPen(QColor(120, 140, 170));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(palette().buttonText().color());
    if (hasFocus()) p.drawRect(r.adjusted(2, 2, -3, -3));
    if (!isChecked()) {
      p.drawText(r.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, tr("▸ ") + caption_);
      return;
    }
    const int line = fontMetrics().height() + 1;
    int y = 5;
    // When open, the caption is drawn one character per line down the band, starting 5 pixels from
    // the top.
    for (const QChar c : caption_) {
      p.drawText(QRect(0, y, r.width(), line), Qt::AlignHCenter | Qt::AlignTop, QString(c));
      y += line;
    }
  }

 private:
  QString caption_;
};

}  // namespace

StatementPalette::StatementPalette(const Tcmd& cmd, QWidget* parent) : QScrollArea(parent) {
  setObjectName("CBG");
  setAccessibleName(tr("语句"));
  setWidgetResizable(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* inside = new QWidget(this);
  auto* column = new QVBoxLayout(inside);
  column->setContentsMargins(2, 2, 2, 2);
  column->setSpacing(2);
  int shown = 0;
  for (int i = 0; i < Tcmd::CategorySlots; ++i) {
    // Empty categories get no widgets, so their slots have no header for SetExpanded to find.
    if (cmd.CategoryCount(i) == 0) continue;
    auto* category = new QWidget(inside);
    category->setObjectName(QString("category%1").arg(i));
    auto* row = new QHBoxLayout(category);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto* header = new CategoryHeader(FromGbk(cmd.CategoryCaption(i)), category);
    header->setObjectName(QString("header%1").arg(i));
    auto* items = new QWidget(category);
    items->setObjectName(QString("items%1").arg(i));
    auto* buttons = new QVBoxLayout(items);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    for (int k = 0; k < cmd.CategoryCount(i); ++k) {
      const std::string caption = cmd.CategoryItem(i, k);
      const size_t colon = caption.find(':');
      auto* button = new QPushButton(FromGbk(caption), items);
      // The button's object name is the caption after its first colon, or the whole caption if it
      // has no colon.
      button->setObjectName("CBG_" + QString::fromStdString(caption.substr(colon == std::string::npos ? 0 : colon + 1)));
      button->setStyleSheet("text-align: left; padding: 2px 6px;");
      connect(button, &QPushButton::clicked, this, [this, caption] { emit ItemClicked(caption); });
      buttons->addWidget(button);
    }
    row->addWidget(header, 0, Qt::AlignTop);
    row->addWidget(items, 1);
    // This is connected before the initial setChecked below, so opening the first two categories
    // goes through SetExpanded.
    connect(header, &QToolButton::toggled, this, [this, i](bool on) { SetExpanded(i, on); });
    items->setVisible(false);
    column->addWidget(category);
    // Counts only categories actually built, so the first two non-empty ones start open.
    if (shown++ < 2) header->setChecked(true);
  }
  column->addStretch();
  setWidget(inside);
  setMinimumWidth(190);
}

void StatementPalette::SetExpanded(int slot, bool expanded) {
  auto* header = findChild<QToolButton*>(QString("header%1").arg(slot));
  auto* items = findChild<QWidget*>(QString("items%1").arg(slot));
  if (!header || !items) return;
  // When the header's state differs, only its checked state is changed here; the toggled signal
  // calls back with a matching state, and that second pass does the layout work. An unknown slot
  // does nothing.
  if (header->isChecked() != expanded) {
    header->setChecked(expanded);  // comes back here through toggled
    return;
  }
  // Open headers take a fixed width so the band stays narrow; updateGeometry makes the layout
  // re-read the new sizeHint.
  header->setSizePolicy(expanded ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
  header->updateGeometry();
  items->setVisible(expanded);
}

}  // namespace panelcraft::ui
