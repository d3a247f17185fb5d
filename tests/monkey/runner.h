// The whole desktop program in one process, in a scratch home, offline
// but for a loopback download server, with an emulated display on a
// pseudo-terminal among its ports; every dialog the program would show
// modally answered by the action's own random choice. Perform runs one
// action; Check says what is wrong afterwards (empty: nothing).
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "monkey/actions.h"

#include "app/global.h"
#include "app/link_jobs.h"
#include "device/device_link.h"
#include "device/serial/qt_serial_transport.h"
#include "gui/main_window.h"
#include "loopback_server.h"
#include "ui/qt_messages.h"

namespace panelcraft::monkey {

class Runner {
 public:
  Runner();
  ~Runner();

  ui::MainWindow& Main() { return *main_; }
  int PictureFiles() const { return static_cast<int>(files_.size()); }
  // Runs the action; false when its target is not there (nothing done).
  bool Perform(const Action& action);
  // The windows' state against the core's rules, after the events settle.
  QString Check();
  // Files written outside the scratch folder and the project paths.
  QString WrittenOutside() const;

 private:
  void MakeFiles();
  void StartDisplay();
  void StopDisplay();
  void InstallHooks();
  // A file for a file dialog's answer or a drop, hostile ones among them.
  QString ChooseFile();
  QString PictureFile();
  QString Offer(const QString& path);
  uint32_t Roll(uint32_t n) { return n ? static_cast<uint32_t>(random_() % n) : 0; }

  QTemporaryDir scratch_;
  std::unique_ptr<test::LoopbackServer> server_;
  QProcess display_;
  std::unique_ptr<ui::QtMessages> messages_;
  std::unique_ptr<Tglobal> g_;
  std::unique_ptr<QtSerialTransport> port_;
  std::unique_ptr<SteadyClock> clock_;
  std::unique_ptr<DeviceLink> link_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<ui::MainWindow> main_;
  std::mt19937 random_;
  std::set<QObject*> hooked_;
  QStringList files_;  // files offered to drops and file choices, hostile ones among them
  std::map<QString, qint64> outside_;
};

}  // namespace panelcraft::monkey
