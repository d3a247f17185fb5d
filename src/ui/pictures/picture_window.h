// The picture windows: the project's picture library ("pic", the folder
// "temp/pic") and the SD card's ("sdpic", the folder "sd/pic"), in three
// steps: open the folder and refresh, arrange the tiles by dragging, tidy
// the file names and generate the picture data. Loading the folder runs on
// a worker of the window's own; generation goes through the main window's
// job runner with progress and a stop button. A drag renames the files
// after the new order (as the command line's "move" does), so the order
// lasts. Files dropped from elsewhere are copied into the folder.
#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>

#include "pictures/picture_library.h"
#include "ui/job_runner.h"

namespace panelcraft::ui {

class Workbench;
class TileList;

class PictureWindow : public QWidget {
  Q_OBJECT
 public:
  // `kind` chooses the folder, the texts and where generation returns to.
  PictureWindow(Workbench& bench, PictureLibraryKind kind, QWidget* parent = nullptr);
  ~PictureWindow() override;

  TileList* Tiles = nullptr;          // bgp
  QPushButton* OpenFolder = nullptr;  // Button1 "打开目录"
  QPushButton* Refresh = nullptr;     // Button4 "刷新图片" / "刷新"
  QPushButton* Tidy = nullptr;        // Button2 "文件名整理"
  QPushButton* Generate = nullptr;    // Button3 "生成"
  QPushButton* Stop = nullptr;
  QProgressBar* Progress = nullptr;   // pb1
  QLabel* State = nullptr;            // what the list holds or is doing

  const PictureLibrary& Library() const { return *library_; }
  // Loads the folder again (on the window's worker); the list follows when
  // it is done. A refresh asked for while one runs runs after it.
  void RefreshList();
  bool Loading() const { return loading_; }
  // Moves a tile: the order generation uses and the picture numbers change,
  // the files keep their names until TidyFileNames.
  void MoveTile(int from, int to);
  void TidyFileNames();
  void GeneratePictureData();
  void ImportFiles(const QStringList& paths);
  // Opens the folder in the system's file manager; tests replace it.
  std::function<void(const QString& folder)> ShowFolder;

 signals:
  void Loaded();

 protected:
  // A project window shown after another project was opened loads anew.
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  std::unique_ptr<PictureLibrary> MakeLibrary() const;
  void ShowTiles();
  void ShowMessages(const PictureReport& report);
  void UpdateButtons();

  Workbench& bench_;
  const PictureLibraryKind kind_;
  std::shared_ptr<PictureLibrary> library_;
  std::filesystem::path loadedFor_;  // the project open at the last refresh
  JobRunner loader_;
  bool loading_ = false;
  bool again_ = false;
  bool generating_ = false;
};

}  // namespace panelcraft::ui
