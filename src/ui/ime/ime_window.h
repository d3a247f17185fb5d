// The input-method window ("输入法码表配置", short name "pymb"): the key
// layout text, the code table text, the error list of the last build, and
// the buttons to build "pymb.bin", to put back the default texts and to
// download the ready 320 x 240 layout with its keyboard pictures.
//
// The texts are the workspace's "srf.ini" and "srf.mb" (or the built-in
// ones): read when the window is first shown for a project, written back
// when the table is built, when the window is left and at the program's
// end, always into the project they were read from.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "ime/pymb.h"

namespace panelcraft {
class Tglobal;
struct KeyboardDownloadReport;
}

namespace panelcraft::ui {

class Workbench;

class ImeWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ImeWindow(Workbench& bench, QWidget* parent = nullptr);
  ~ImeWindow() override;

  QPlainTextEdit* Layout = nullptr;  // Memo1 "按键配置文本："
  QPlainTextEdit* Codes = nullptr;   // Memo2 "码表文本："
  QPlainTextEdit* Errors = nullptr;  // Memo3 "错误语句："
  QPushButton* Build = nullptr;      // Button1 "生成码表文件"
  QPushButton* Download = nullptr;   // Button2 "下载(320X240)配置文本及图片资源"
  QPushButton* Defaults = nullptr;   // the default texts back in the editors
  QPushButton* Stop = nullptr;       // ends a download
  QLabel* State = nullptr;

  // Reads the texts of the open project's workspace into the editors.
  void LoadTexts();
  // Writes the editors' texts back (while their project is still open).
  void SaveTexts();
  void BuildTable();
  void PutDefaults();
  void StartDownload();

 signals:
  void DownloadFinished(bool ok);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void DownloadDone(const KeyboardDownloadReport& report);
  Workbench& bench_;
  // The context, used also while the main window is being destroyed.
  Tglobal& g_;
  ImeTableBuilder builder_;  // the key map lasts from one build to the next
  bool loaded_ = false;
  std::filesystem::path loadedFor_;  // the project the texts belong to
};

}  // namespace panelcraft::ui
