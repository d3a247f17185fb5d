// The designer's pickers: colour number ("选择颜色"), picture ("请选择图片") and
// character or page ("选择字符或页面"). Each is a modal dialog that keeps the
// one rule of its PickerChoice: Cancel unless a choice was clicked in this
// showing.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pages/pickers.h"
#include "sim/surface.h"

class QListWidget;

namespace panelcraft {
class PictureLibrary;
}

namespace panelcraft::ui {

class PickerDialog : public QDialog {
  Q_OBJECT
 public:
  using QDialog::QDialog;
  const PickerChoice& Choice() const { return choice_; }
  // A choice clicked: the value is kept and the dialog closes with OK.
  void Pick(int32_t value);

 protected:
  void showEvent(QShowEvent* event) override;
  // Run at every showing, after the result was reset.
  virtual void Fill() {}

 private:
  PickerChoice choice_;
};

class ColourPicker : public PickerDialog {
  Q_OBJECT
 public:
  // The swatches show `palette` as it stands when the picker is shown.
  ColourPicker(const std::array<SurfaceColour, 64>& palette, QWidget* parent = nullptr);

 protected:
  void Fill() override;

 private:
  const std::array<SurfaceColour, 64>& palette_;
};

class PicturePicker : public PickerDialog {
  Q_OBJECT
 public:
  // Picture n is the library's n-th tile, in the order it stands; the
  // library is refreshed when it holds no tiles.
  PicturePicker(PictureLibrary& library, QWidget* parent = nullptr);
  // "刷新": the tiles made anew from the library.
  void RefreshTiles();
  QListWidget* Tiles() const { return tiles_; }

 protected:
  void Fill() override { RefreshTiles(); }

 private:
  PictureLibrary& library_;
  QListWidget* tiles_ = nullptr;
};

class CharacterPagePicker : public PickerDialog {
  Q_OBJECT
 public:
  // `pageCaptions`: the console's 128 captions (number, ":", name), GBK.
  CharacterPagePicker(std::function<std::vector<std::string>()> pageCaptions, QWidget* parent = nullptr);

 protected:
  void Fill() override;

 private:
  std::function<std::vector<std::string>()> captions_;
  QListWidget* pages_ = nullptr;
};

}  // namespace panelcraft::ui
