// The SD card tools' start window ("SD(TF)卡工具", short name "sdstart"): the
// way to the SD picture window and to the card writer, the ROM upgrade data
// (made only while a display is connected, on the main window's job
// runner), and the two status lines of the card's data files.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

namespace panelcraft::ui {

class Workbench;

class SdStartWindow : public QWidget {
  Q_OBJECT
 public:
  explicit SdStartWindow(Workbench& bench, QWidget* parent = nullptr);

  QPushButton* Pictures = nullptr;  // Button1 "生成SD卡所需要的图片信息"
  QPushButton* Rom = nullptr;       // Button3 "生成SD卡Flush升级数据"
  QPushButton* Writer = nullptr;    // Button2 "初始化SD卡及数据写入"
  QLabel* PictureState = nullptr;   // the picture data's status line
  QLabel* RomState = nullptr;       // the ROM upgrade data's status line
  QProgressBar* Progress = nullptr;

  void UpdateStatus();
  // "生成SD卡Flush升级数据".
  void MakeRomData();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Workbench& bench_;
};

}  // namespace panelcraft::ui
