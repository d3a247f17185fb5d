// The card writer ("SD(TF)卡工具", short name "sdio"): the wizard's four
// steps, the log Memo1, "系统设置:" with cb1 and the notes. It shows the
// SdWizard model and maps events to it; "格式化" and "数据写入" ask once more
// (model, size, path), open the card (unmounting it) and run the card job on
// the main window's job runner. A drive's removal resets the wizard and
// stops a running job.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>
#include <array>
#include <memory>

#include "sdcard/card_discovery.h"
#include "sdcard/sd_wizard.h"

namespace panelcraft::ui {

class DriveNotices;
class Workbench;

class SdIoWindow : public QWidget {
  Q_OBJECT
 public:
  // The system's device table and raw access (udisks2 or direct).
  SdIoWindow(Workbench& bench, DriveNotices& drives, QWidget* parent = nullptr);
  // Another device table and access (tests).
  SdIoWindow(Workbench& bench, DriveNotices& drives, DeviceTable& table, CardAccess& access,
             QWidget* parent = nullptr);

  SdWizard& Wizard() { return wizard_; }

  QPushButton* StartButton = nullptr;   // Button1 "开始"
  QPushButton* FormatButton = nullptr;  // Button3 "格式化"
  QPushButton* WriteButton = nullptr;   // Button4 "数据写入"
  std::array<QLabel*, 4> Marks{};       // ok1..ok4
  std::array<QLabel*, 4> Texts{};       // t1..t4
  QPlainTextEdit* Memo1 = nullptr;
  QCheckBox* Cb1 = nullptr;
  QProgressBar* Progress = nullptr;

  void DriveArrived();
  void DriveRemoved();
  void FormatCard();
  void WriteCard();

 private:
  SdIoWindow(Workbench& bench, DriveNotices& drives, std::unique_ptr<DeviceTable> ownTable,
             std::unique_ptr<CardAccess> ownAccess, DeviceTable* table, CardAccess* access, QWidget* parent);
  void Build();
  QWidget* BuildSteps();
  QWidget* BuildSide();
  void Show();
  void Log(const QString& line);
  void RunJob(CardJob job);

  Workbench& bench_;
  std::unique_ptr<DeviceTable> ownTable_;
  std::unique_ptr<CardAccess> ownAccess_;
  DeviceTable& table_;
  CardAccess& access_;
  SdWizard wizard_;
  bool jobRunning_ = false;
};

}  // namespace panelcraft::ui
