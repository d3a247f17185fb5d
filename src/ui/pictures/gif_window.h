// The GIF strip window ("gif2jpg", short name "gif"): choose a GIF and see
// it play, make its strip (all frames side by side), save the strip into
// the picture folder (asking before a file is replaced), and look at the
// picture library.
#pragma once

#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

namespace panelcraft::ui {

class Workbench;

class GifWindow : public QWidget {
  Q_OBJECT
 public:
  explicit GifWindow(Workbench& bench, QWidget* parent = nullptr);

  QPushButton* Choose = nullptr;   // Button1 "第一步：选择需要转换的GIF文件"
  QPushButton* Convert = nullptr;  // Button2 "第二步：转换"
  QPushButton* Save = nullptr;     // Button3 "第三步：存入图片目录"
  QPushButton* ShowLibrary = nullptr;  // Button4 "查看图片"
  QLabel* Animation = nullptr;     // Image1: the chosen GIF, playing
  QLabel* Strip = nullptr;         // Image2: the strip

  // The open dialog; tests answer here. Empty: cancelled.
  std::function<QString()> ChooseGif;

  void Pick();
  // Loads a GIF as the chosen one; false when it cannot be played.
  bool Load(const QString& file);
  void MakeStrip();
  void SaveStrip();
  // The file the strip is saved as.
  std::filesystem::path Target() const;
  const std::string& StripJpeg() const { return jpeg_; }

 signals:
  void StripMade();

 private:
  void UpdateButtons();
  Workbench& bench_;
  QMovie* movie_ = nullptr;
  std::filesystem::path gif_;
  std::string jpeg_;      // the strip as saved
  bool making_ = false;
};

}  // namespace panelcraft::ui
