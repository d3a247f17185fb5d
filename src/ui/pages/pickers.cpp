/*
 * Builds the designer's three modal pickers on a shared PickerDialog base. Each showing first
 * resets the dialog's PickerChoice and sets the result to Rejected, then runs the subclass's Fill
 * to bring its content up to date. A click on a swatch, tile, character, control or page item
 * calls Pick with that item's value, which records it and accepts the dialog. The colour picker
 * repaints swatches that read the palette by reference, the picture picker draws its tiles from
 * the picture library, and the character-page picker asks its caption callback for the page list
 * at each showing.
 */
#include "ui/pages/pickers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "pictures/picture_library.h"
#include "ui/gbk.h"

namespace panelcraft::ui {

namespace {

// A label that wraps, used for the pickers' explanatory notes.
QLabel* Note(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

// A colour-number button: the number, and a swatch of the palette colour.
class SwatchButton : public QPushButton {
 public:
  // The colour is held by reference into the palette array, so each repaint reads the palette's
  // current value rather than the one at construction; the palette must outlive the button.
  SwatchButton(int index, const SurfaceColour& colour, QWidget* parent)
      : QPushButton(parent), index_(index), colour_(colour) {
    setObjectName(QString("bg%1").arg(index));
    setFixedSize(64, 32);
    setAccessibleName(tr("颜色号 %1").arg(index));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRect r = rect();
    // The focused swatch takes the highlight background so keyboard focus shows.
    p.fillRect(r, hasFocus() ? palette().highlight() : palette().button());
    p.setPen(palette().buttonText().color());
    // The number sits in a 15-pixel column at the left; the swatch fills from x 16 to one pixel
    // short of the right edge, inset 6 pixels top and bottom, so on the 64×32 button it covers x
    // 16..62, y 6..25.
    p.drawText(QRect(r.left() + 1, r.top() + 8, 15, 16), Qt::AlignLeft | Qt::AlignTop, QString::number(index_));
    p.fillRect(QRect(QPoint(r.left() + 16, r.top() + 6), QPoint(r.right() - 1, r.bottom() - 6)),
               QColor(colour_.Red, colour_.Green, colour_.Blue));
  }

 private:
  int index_;
  const SurfaceColour& colour_;
};

}  // namespace

// Order matters: the choice is reset and the result set to Rejected before Fill runs and before
// the base class shows the dialog, so closing it without a click reports Cancel even if an earlier
// showing ended with OK.
void PickerDialog::showEvent(QShowEvent* event) {
  choice_.Shown();
  setResult(QDialog::Rejected);
  Fill();
  QDialog::showEvent(event);
}

// The value is stored before accept() so a caller reading Choice() after the dialog returns sees
// it.
void PickerDialog::Pick(int32_t value) {
  choice_.Choose(value);
  accept();
}

// ---- Colour numbers ---------------------------------------------------------------

ColourPicker::ColourPicker(const std::array<SurfaceColour, 64>& palette, QWidget* parent)
    : PickerDialog(parent), palette_(palette) {
  setObjectName("Tselcolorform");
  setWindowTitle(tr("选择颜色"));
  auto* column = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  // 64 swatches in an 8-column grid: number i goes to row i/8, column i%8, so 19 lands at row 2,
  // column 3. A click picks the colour number i itself, not an RGB value.
  for (int i = 0; i < 64; ++i) {
    auto* button = new SwatchButton(i, palette_[static_cast<size_t>(i)], this);
    connect(button, &QPushButton::clicked, this, [this, i] { Pick(i); });
    grid->addWidget(button, i / 8, i % 8);
  }
  column->addLayout(grid);
  column->addWidget(Note(tr("注意:"), this));
  column->addWidget(Note(tr("64个快捷颜色号对应的颜色,受SCC语句执行而改变,因此请选择对应的颜色号;"), this));
  column->addWidget(Note(tr("颜色号对应的颜色受SCC语句执行顺序而变,因此当前颜色未必是实际颜色!"), this));
  // The dialog is fixed to its layout's size, so it cannot be resized.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Repainting is enough: the push buttons here are SwatchButtons that read their colour by
// reference, so an update shows the palette as it stands now.
void ColourPicker::Fill() {
  for (QWidget* w : findChildren<QPushButton*>()) w->update();
}

// ---- Pictures --------------------------------------------------------------------------

PicturePicker::PicturePicker(PictureLibrary& library, QWidget* parent) : PickerDialog(parent), library_(library) {
  setObjectName("Tselpicform");
  setWindowTitle(tr("请选择图片"));
  auto* column = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(
      Note(tr("说明:选择图形是使用的pic目录下的图片文件,不是编译的ROM图形数据,因此只有编译生成图形点阵后,才会统一!"), this),
      1);
  auto* refresh = new QPushButton(tr("刷新"), this);
  refresh->setObjectName("Button1");
  // A manual refresh rebuilds the tiles; the library itself is reloaded only when it holds no
  // tiles (see RefreshTiles).
  connect(refresh, &QPushButton::clicked, this, [this] { RefreshTiles(); });
  bar->addWidget(refresh);
  column->addLayout(bar);
  tiles_ = new QListWidget(this);
  tiles_->setObjectName("bgp");
  tiles_->setViewMode(QListView::IconMode);
  tiles_->setIconSize(QSize(160, 160));
  tiles_->setGridSize(QSize(170, 170));
  tiles_->setResizeMode(QListView::Adjust);
  tiles_->setMovement(QListView::Static);
  tiles_->setAccessibleName(tr("图片"));
  // Both a click and an activation (double-click or Enter) pick the tile's stored picture number.
  connect(tiles_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Pick(item->data(Qt::UserRole).toInt()); });
  connect(tiles_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Pick(item->data(Qt::UserRole).toInt()); });
  column->addWidget(tiles_, 1);
  resize(720, 520);
}

void PicturePicker::RefreshTiles() {
  // Reloads the list only when it is empty; the result is discarded, so a failed reload just
  // leaves zero tiles.
  if (library_.Tiles.empty()) (void)library_.RefreshList();
  tiles_->clear();
  const int32_t count = static_cast<int32_t>(library_.Tiles.size());
  // Picture numbers are 1-based: number n shows library tile n-1 and is what Pick returns.
  for (int32_t n = 1; n <= count; ++n) {
    // The tile: the thumbnail of picture n centred, its number and file
    // name at the top left.
    // Made at the screen's resolution, so its text is sharp at 2x.
    const qreal ratio = tiles_->devicePixelRatioF();
    // The pixmap has 160×ratio physical pixels but is painted in 160×160 logical coordinates.
    QPixmap tile(QSize(160, 160) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::white);
    QPainter p(&tile);
    const int32_t slot = library_.Tiles[static_cast<size_t>(n - 1)].Slot;
    // A tile whose slot lies outside the thumbnail store, or whose thumbnail is empty, stays a
    // white square with only its text.
    if (slot >= 0 && static_cast<size_t>(slot) < library_.Store.Thumbnails.size()) {
      const Bitmap& thumb = library_.Store.Thumbnails[static_cast<size_t>(slot)];
      if (thumb.Width > 0 && thumb.Height > 0) {
        // QImage wraps the thumbnail's RGB bytes without copying, assuming rows of exactly Width*3
        // bytes; it is used only within this iteration. A 120×90 thumbnail is drawn at (20, 35) to
        // centre it.
        const QImage image(thumb.Rgb.data(), thumb.Width, thumb.Height, thumb.Width * 3, QImage::Format_RGB888);
        p.drawImage(QPoint((160 - thumb.Width) / 2, (160 - thumb.Height) / 2), image);
      }
    }
    p.setPen(Qt::black);
    p.drawText(QRect(2, 2, 156, 16), Qt::AlignLeft | Qt::AlignTop, FromGbk(PictureTileText(n)));
    p.end();
    auto* item = new QListWidgetItem(QIcon(tile), QString::number(n), tiles_);
    // The picture number goes in UserRole, where the click handlers read it.
    item->setData(Qt::UserRole, n);
    item->setToolTip(QString("%1.jpg").arg(n));
  }
}

// ---- Characters and pages ------------------------------------------------------------------

CharacterPagePicker::CharacterPagePicker(std::function<std::vector<std::string>()> pageCaptions, QWidget* parent)
    : PickerDialog(parent), captions_(std::move(pageCaptions)) {
  setObjectName("Tselascform");
  setWindowTitle(tr("选择字符或页面"));
  auto* row = new QHBoxLayout(this);

  auto* characters = new QGroupBox(tr("选择字符："), this);
  auto* left = new QVBoxLayout(characters);
  left->addWidget(Note(tr("点击触摸按钮后，累加下列字符进输入缓冲区："), characters));
  auto* grid = new QGridLayout;
  grid->setSpacing(2);
  // One button for each character code from FirstCharacter to LastCharacter, 12 per row: the k-th
  // goes to row k/12, column k%12.
  for (int code = keycodes::FirstCharacter; code <= keycodes::LastCharacter; ++code) {
    const int k = code - keycodes::FirstCharacter;
    // A lone '&' in a button label marks a mnemonic in Qt, so it is doubled to display literally.
    auto* button = new QPushButton(code == '&' ? QString("&&") : QString(QChar(code)), characters);
    button->setObjectName(QString("asc%1").arg(code));
    button->setFixedSize(28, 26);
    button->setAccessibleName(code == ' ' ? tr("空格") : QString(QChar(code)));
    connect(button, &QPushButton::clicked, this, [this, code] { Pick(code); });
    grid->addWidget(button, k / 12, k % 12);
  }
  left->addLayout(grid);
  left->addWidget(Note(tr("也可以是下面三个控制符："), characters));
  auto* controls = new QHBoxLayout;
  const std::pair<QString, int32_t> control[] = {
      {tr("退格(Back)"), keycodes::Backspace}, {tr("清除(CE)"), keycodes::Clear}, {tr("输入完成(CR)"), keycodes::InputFinished}};
  int number = 1;
  // The three control codes get buttons named Button1 to Button3, in this order.
  for (const auto& [caption, code] : control) {
    auto* button = new QPushButton(caption, characters);
    button->setObjectName(QString("Button%1").arg(number++));
    // The structured binding is copied into the capture explicitly, since binding names cannot be
    // captured directly before C++20.
    connect(button, &QPushButton::clicked, this, [this, code = code] { Pick(code); });
    controls->addWidget(button);
  }
  left->addLayout(controls);
  left->addStretch();
  row->addWidget(characters);

  auto* pages = new QGroupBox(tr("选择页面："), this);
  auto* right = new QVBoxLayout(pages);
  right->addWidget(Note(tr("点击触摸按钮后，跳转到指定页面："), pages));
  pages_ = new QListWidget(pages);
  pages_->setObjectName("psel");
  pages_->setAccessibleName(tr("选择页面"));
  connect(pages_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { Pick(item->data(Qt::UserRole).toInt()); });
  connect(pages_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Pick(item->data(Qt::UserRole).toInt()); });
  right->addWidget(pages_, 1);
  row->addWidget(pages, 1);
  resize(720, 460);
}

void CharacterPagePicker::Fill() {
  pages_->clear();
  // Captions are fetched at every showing; with no callback set, the list stays empty. Item i
  // picks FirstPage + i, so the third caption gives FirstPage + 2.
  const std::vector<std::string> captions = captions_ ? captions_() : std::vector<std::string>{};
  for (size_t i = 0; i < captions.size(); ++i) {
    auto* item = new QListWidgetItem(FromGbk(captions[i]), pages_);
    item->setData(Qt::UserRole, keycodes::FirstPage + static_cast<int>(i));
  }
}

}  // namespace panelcraft::ui
