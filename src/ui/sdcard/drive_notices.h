// Drive arrival and removal on the UI thread: the udev monitor's descriptor
// watched by the event loop. The main window owns one and the card writer's
// window listens to it.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include "sdcard/drive_monitor.h"

namespace panelcraft::ui {

class DriveNotices : public QObject {
  Q_OBJECT
 public:
  explicit DriveNotices(QObject* parent = nullptr);

 signals:
  void Arrived();
  void Removed();

 private:
  void Drain();
  DriveMonitor monitor_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace panelcraft::ui
